#pragma once

#include "models/catalogue_model.h"
#include "models/catalogue_model_category.h"
#include "views/widgets/bottom_sheet.h"
#include "views/widgets/form_page.h"
#include "views/widgets/outcome.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class QWidget;

// What the catalogue screens share: their bar buttons, the catalogue form sheet, the category box, the reading of
// prices and difficulties.
namespace catalogue_kit {

// An icon button of a bar (tooltip and accessible name `tip`), the glyph in `colour`.
QToolButton *iconAction(char16_t icon, const QString &tip, const QColor &colour, const QString &objectName,
                        QWidget *parent);
// A flat text button with a leading icon, text and icon in `colour`.
QPushButton *textAction(char16_t icon, const QString &text, const QColor &colour, const QString &objectName,
                        QWidget *parent);
// A filled multi-line field of `lines` lines.
QPlainTextEdit *multilineField(const QString &hint, int lines, const QString &objectName, QWidget *parent);
// Paints `widget`'s background white.
void paintWhite(QWidget *widget);
// A record's text as a button shows it ("&" kept as typed).
QString buttonText(const QString &text);

// The sheet that creates a catalogue or edits it: its title, "Nom du catalogue" (required), a description, and
// the button that a spinner replaces while the request runs.
struct CatalogueForm
{
    QPointer<BottomSheet> sheet;
    form_page::Field name;
    QPlainTextEdit *description = nullptr;
    form_page::SaveButton save;

    // "Nom requis" under an empty name (blanks pass); true when the form may be sent.
    bool validate() const;
    // How a save of the form lands: the catalogue list reloads, and `busy` and the spinner end.
    Outcome::Landing landing(bool &busy);
};
CatalogueForm catalogueForm(QWidget *context, const QString &title, const QString &descriptionHint,
                            const QString &buttonText, std::function<void()> submit);

// The names of the model's categories, an absent name counting as empty, the empty ones left out.
QStringList categoryNames(const CatalogueModel &model);
// The ids of the categories, an absent id counting 0; with `dropZeros` the zeros are left out.
QList<int> categoryIds(const QList<CatalogueModelCategory> &categories, bool dropZeros);

// The difficulty as the model file shows it: "easy" "Facile" in green, "medium" "Intermédiaire" in orange, "hard"
// "Avancé" in red, any other code as it stands, in grey.
struct Difficulty
{
    QString label;
    QColor colour;
};
Difficulty shownDifficulty(const QString &code);
// The four levels the entry form offers, in order, and the codes sent for them.
const QList<std::pair<QString, QString>> &difficultyChoices();

// A price typed by the user: trimmed, read as a decimal with a point; empty, unreadable or not finite counts 0.
double typedPrice(const QString &text);

// The box of the chosen categories: "Choisir les catégories" with a tag icon while none is chosen, else one chip
// per category with a button that removes it; a tap anywhere else on the box opens the picker. Under it, while
// none is chosen, the red hint "Veuillez sélectionner au moins une catégorie".
struct CategoryBoxActions
{
    std::function<void()> choose;
    std::function<void(int index)> remove;
};
QWidget *categoryBox(const QList<CatalogueModelCategory> &categories, const CategoryBoxActions &actions,
                     QWidget *parent);

// The categories chosen for a model, with their categoryBox(), kept by the page that shows them (the model entry,
// the model file's sheet): a chip's button removes its category, a tap elsewhere on the box opens the picker,
// "Choisir les catégories", on the very list, and the box is drawn again at each change. ids() are what a save
// sends: after a pick or set(), the ids of the categories without the zeros; after a removal, the ids of those
// left, zeros kept.
class CategoryChoice
{
public:
    // `page` is the page the picker is opened from; the choice lives as long as it.
    explicit CategoryChoice(QWidget *page);

    const QList<CatalogueModelCategory> &categories() const { return *m_categories; }
    const QList<int> &ids() const { return m_ids; }

    // Chooses `categories` and draws the box again.
    void set(const QList<CatalogueModelCategory> &categories);
    // Draws the box in `holder`, its widgets children of `parent`, and again at each change for as long as `parent`
    // stands.
    void showIn(QVBoxLayout *holder, QWidget *parent);

private:
    void redraw();
    QCoro::Task<void> pick();
    void remove(int index);

    QWidget *m_page;
    std::shared_ptr<QList<CatalogueModelCategory>> m_categories;
    QList<int> m_ids;
    QVBoxLayout *m_holder = nullptr;
    QPointer<QWidget> m_parent;
    QPointer<QWidget> m_box;
};

// A picture read from a local file, covering the widget with rounded corners, and a red button at its top right
// that asks for its removal.
class LocalPictureView final : public QWidget
{
    Q_OBJECT
public:
    LocalPictureView(const QString &path, QWidget *parent = nullptr);
    QString path() const { return m_path; }
    QToolButton *removeButton() const { return m_remove; }

Q_SIGNALS:
    void removeRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_path;
    QImage m_image;
    QToolButton *m_remove;
};

} // namespace catalogue_kit
