/*
 * Builds the frame shared by the product and category lists, lets the bar's title shrink to fit,
 * and makes plain text areas that grow with their text. fitTitle installs a TitleFitter, an event
 * filter owned by the title label, which recomputes the font size on every resize. growingTextEdit
 * resizes its edit whenever the text or the document layout changes.
 */
#include "views/product/product_page.h"

#include "views/base/icons.h"
#include "views/base/theme.h"
#include "views/widgets/app_bar.h"
#include "views/widgets/page_frame.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace product_page {
namespace {

// Sets the label's font to the largest size up to `fullSize` at which its text fits its width.
class TitleFitter final : public QObject
{
public:
    // The fitter is parented to its label, so it is destroyed with the label.
    TitleFitter(QLabel *label, int fullSize) : QObject(label), m_label(label), m_fullSize(fullSize) { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_label && event->type() == QEvent::Resize)
            fit();
        return QObject::eventFilter(watched, event);
    }

private:
    void fit()
    {
        QFont font = m_label->font();
        font.setPixelSize(m_fullSize);
        const int room = m_label->contentsRect().width();
        const int needed = QFontMetrics(font).horizontalAdvance(m_label->text());
        // The size scales by room over needed: a full size of 20 with 150 px of room and 200 px
        // needed gives 15. The needed > 0 check keeps the division safe.
        if (needed > room && needed > 0)
            font.setPixelSize(qMax(1, m_fullSize * room / needed));
        // Setting the font again is skipped when nothing changed, which avoids a needless
        // relayout.
        if (font != m_label->font())
            m_label->setFont(font);
    }

    QLabel *m_label;
    int m_fullSize;
};

} // namespace

Frame build(QWidget *page, const QString &title, const QString &actionText, const QString &actionName)
{
    const page_frame::BarPage frame = page_frame::barPage(page, title, colours::white);
    AppBar *bar = frame.bar;
    bar->titleLabel()->setAlignment(Qt::AlignCenter);
    bar->titleLabel()->setTextFormat(Qt::PlainText);

    QPushButton *action = page_frame::textButton(icons::add, actionText, colours::indigo, actionName, bar, 20);
    bar->addActionWidget(action);
    return {bar, action, frame.column};
}

void fitTitle(AppBar *bar)
{
    QLabel *title = bar->titleLabel();
    // The title gives way to the arrow and the action, then shrinks.
    title->setMinimumWidth(1);
    // An Ignored horizontal policy lets the layout give the title less width than its text needs.
    title->setSizePolicy(QSizePolicy::Ignored, title->sizePolicy().verticalPolicy());
    // The title's current pixel size is the largest size it may take.
    title->installEventFilter(new TitleFitter(title, title->font().pixelSize()));
}

QPlainTextEdit *growingTextEdit(QWidget *parent, const QString &hint, const QString &name, int maxLines,
                                const QString &styleSheet)
{
    auto *edit = new QPlainTextEdit(parent);
    edit->setObjectName(name + u"PlainTextEdit"_s);
    edit->setPlaceholderText(hint);
    edit->setAccessibleName(hint);
    edit->setTabChangesFocus(true);
    edit->setStyleSheet(styleSheet);
    const auto fit = [edit, maxLines] {
        // The plain-text layout measures the document in lines.
        const int lines = std::clamp(int(edit->document()->size().height()), 1, maxLines);
        const int lineHeight = std::max(QFontMetrics(edit->font()).lineSpacing(), 20);
        edit->setFixedHeight(lines * lineHeight + 30);
    };
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, fit);
    // Refitting also on documentSizeChanged catches reflows from a width change, not only edits.
    QObject::connect(edit->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, edit, fit);
    // The first fit gives an empty edit its one-line height right away.
    fit();
    return edit;
}

} // namespace product_page
