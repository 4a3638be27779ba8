#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>
#include <utility>

class QLabel;
class QStackedLayout;
class ProgressSpinner;

// The three-branch view of a watched asynchronous value: a centred spinner while it loads, the error text, or
// the screen's own content built from the data.
class AsyncValueView final : public QWidget
{
    Q_OBJECT
public:
    enum class Branch { Loading, Error, Data };

    struct Style
    {
        QColor spinnerColour; // invalid: the toolkit's default (the theme's primary)
        QString errorPrefix; // put before the error text
        std::optional<QColor> errorColour; // none: the default text colour

        // Indigo spinner, "Erreur : ", default colour: most screens.
        static Style standard();
        // Orange spinner, "Erreur: ": the account, category and purchase-entry screens.
        static Style orange();
        // The toolkit's default spinner colour, "Erreur : ": the product list.
        static Style defaultSpinner();
        // Indigo spinner, "Erreur : " in red: the order list, the order file and the catalogue list.
        static Style redError();
    };

    explicit AsyncValueView(const Style &style = Style::standard(), QWidget *parent = nullptr);

    void showLoading();
    void showError(const QString &text);
    // Shows `content` (the view takes it); the previous content is deleted later.
    void showData(QWidget *content);

    // Chooses the branch from `value`, a holder's state (loading, an error text, or the data); `build` makes the
    // content from the data (`const T &` → QWidget *).
    template<typename State, typename Build>
    void render(const State &value, Build &&build)
    {
        if (value.isLoading())
            showLoading();
        else if (value.hasError())
            showError(value.errorText());
        else
            showData(std::forward<Build>(build)(*value.value()));
    }

    // Renders from the holder's state now and again at every `changed()` of the holder.
    template<typename Holder, typename Build>
    void follow(Holder &holder, Build build)
    {
        QPointer<Holder> source(&holder);
        auto renderNow = [this, source, build] {
            if (source)
                render(source->state(), build);
        };
        connect(&holder, &Holder::changed, this, renderNow);
        renderNow();
    }

    Branch branch() const { return m_branch; }
    // The text of the error branch as shown (prefix included).
    QString shownErrorText() const;
    QWidget *content() const { return m_content; }
    ProgressSpinner *spinner() const { return m_spinner; }
    QLabel *errorLabel() const { return m_error; }

private:
    void discardContent();

    Style m_style;
    QStackedLayout *m_layout;
    QWidget *m_loadingPage;
    ProgressSpinner *m_spinner;
    QLabel *m_error;
    QPointer<QWidget> m_content;
    Branch m_branch = Branch::Loading;
};
