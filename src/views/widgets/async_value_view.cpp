/*
 * Shows one of three pages in a stacked layout: a loading page with a centred spinner, an error
 * label, or a content widget added when data arrives. showLoading, showError and showData record
 * m_branch and switch the current page, and each one drops the previous content widget through
 * discardContent. The Style factories fix only the spinner colour, the error prefix and the
 * optional error colour.
 */
#include "views/widgets/async_value_view.h"

#include "views/base/theme.h"
#include "views/widgets/progress_spinner.h"

#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

AsyncValueView::Style AsyncValueView::Style::standard()
{
    return Style{colours::indigo, u"Erreur : "_s, std::nullopt};
}

AsyncValueView::Style AsyncValueView::Style::orange()
{
    return Style{colours::orange, u"Erreur: "_s, std::nullopt};
}

AsyncValueView::Style AsyncValueView::Style::defaultSpinner()
{
    return Style{QColor(), u"Erreur : "_s, std::nullopt};
}

AsyncValueView::Style AsyncValueView::Style::redError()
{
    return Style{colours::indigo, u"Erreur : "_s, colours::red};
}

AsyncValueView::AsyncValueView(const Style &style, QWidget *parent)
    : QWidget(parent), m_style(style), m_layout(new QStackedLayout(this)), m_loadingPage(new QWidget(this)),
      m_spinner(new ProgressSpinner(style.spinnerColour, m_loadingPage)), m_error(new QLabel(this))
{
    setObjectName(u"asyncValueView"_s);
    auto *centred = new QVBoxLayout(m_loadingPage);
    centred->addWidget(m_spinner, 0, Qt::AlignCenter);

    m_error->setObjectName(u"errorLabel"_s);
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setWordWrap(true);
    m_error->setTextFormat(Qt::PlainText);
    // Read, not edited: it can be selected and copied with the mouse, and takes neither the focus nor a text cursor.
    m_error->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_error->setFocusPolicy(Qt::NoFocus);
    m_error->setMargin(16);
    // The palette is touched only when errorColour is set; otherwise the label keeps the text
    // colour it inherits.
    if (style.errorColour) {
        QPalette palette = m_error->palette();
        palette.setColor(QPalette::WindowText, *style.errorColour);
        m_error->setPalette(palette);
    }

    m_layout->addWidget(m_loadingPage);
    m_layout->addWidget(m_error);
    m_layout->setCurrentWidget(m_loadingPage);
}

void AsyncValueView::showLoading()
{
    m_branch = Branch::Loading;
    m_layout->setCurrentWidget(m_loadingPage);
    discardContent();
}

void AsyncValueView::showError(const QString &text)
{
    m_branch = Branch::Error;
    // Example: with Style::standard() and the text "timeout", the label reads "Erreur : timeout".
    m_error->setText(m_style.errorPrefix + text);
    m_layout->setCurrentWidget(m_error);
    discardContent();
}

void AsyncValueView::showData(QWidget *content)
{
    m_branch = Branch::Data;
    // A null content still counts as data: an empty widget is made, so the Data branch always has
    // a page to show.
    if (!content)
        content = new QWidget(this);
    // Passing the widget already shown keeps it; discarding it here would delete the very widget
    // about to be shown.
    if (content == m_content)
        return;
    discardContent();
    m_content = content;
    m_layout->addWidget(content);
    m_layout->setCurrentWidget(content);
}

void AsyncValueView::discardContent()
{
    if (QWidget *previous = m_content) {
        // Cleared first, so m_content never points at a widget that is on its way out.
        m_content.clear();
        m_layout->removeWidget(previous);
        // Hidden at once, since the actual deletion only happens later from the event loop.
        previous->hide();
        // Later: the old content may be running the very handler that asked for this.
        previous->deleteLater();
    }
}

QString AsyncValueView::shownErrorText() const
{
    // Empty outside the Error branch, even though the label keeps its last text.
    return m_branch == Branch::Error ? m_error->text() : QString();
}
