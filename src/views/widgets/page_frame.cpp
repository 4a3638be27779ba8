#include "views/widgets/page_frame.h"

#include "views/icons.h"
#include "views/theme.h"
#include "views/widgets/app_bar.h"
#include "views/widgets/button_text.h"
#include "views/widgets/card_access.h"
#include "views/widgets/empty_view.h"
#include "views/widgets/navigator.h"

#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace page_frame {
namespace {

const QColor pageBackground = colours::pageBackground;

} // namespace

QPushButton *textButton(char16_t icon, const QString &text, const QColor &colour, const QString &name, QWidget *parent,
                        int iconSize)
{
    auto *button = new QPushButton(icons::icon(icon, colour), button_text::asTyped(text), parent);
    button->setObjectName(name);
    button->setProperty("role", u"text"_s);
    button->setAccessibleName(text);
    button->setCursor(Qt::PointingHandCursor);
    if (iconSize > 0)
        button->setIconSize(QSize(iconSize, iconSize));
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, colour);
    button->setPalette(palette);
    return button;
}

BarPage barPage(QWidget *page, const QString &title, const QColor &background)
{
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, background);
    page->setPalette(palette);

    auto *bar = new AppBar(title, page);
    bar->addBackButton();
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);
    return {bar, column};
}

FilePage filePage(QWidget *page, const QString &title, const QString &editName)
{
    const BarPage frame = barPage(page, title, pageBackground);
    QFont titleFont = frame.bar->titleLabel()->font();
    titleFont.setBold(true);
    frame.bar->titleLabel()->setFont(titleFont);
    QPushButton *edit = textButton(icons::edit, u"Modifier"_s, colours::indigo, editName, frame.bar);
    frame.bar->addActionWidget(edit);
    return {frame.bar, edit, frame.column};
}

QToolButton *refreshButton(QWidget *parent, int iconSize)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(u"refreshToolButton"_s);
    button->setProperty("role", u"icon"_s);
    button->setIcon(icons::icon(icons::refresh, colours::indigo));
    button->setIconSize(QSize(iconSize, iconSize));
    button->setToolTip(u"Actualiser"_s);
    button->setAccessibleName(u"Actualiser"_s);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QVBoxLayout *build(QWidget *page, const QString &title, TitleFont titleFont, bool backArrow,
                   std::function<void()> refresh)
{
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, pageBackground);
    page->setPalette(palette);

    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *bar = new AppBar(title, page);
    QFont font = bar->titleLabel()->font();
    font.setPixelSize(titleFont.pixelSize);
    font.setWeight(titleFont.weight);
    bar->titleLabel()->setFont(font);
    if (backArrow)
        bar->addBackButton();
    QToolButton *reload = refreshButton(bar);
    QObject::connect(reload, &QToolButton::clicked, page, std::move(refresh));
    bar->addActionWidget(reload);
    column->addWidget(bar);
    return column;
}

QWidget *whiteStrip(QWidget *parent)
{
    auto *strip = new QWidget(parent);
    strip->setAutoFillBackground(true);
    QPalette palette = strip->palette();
    palette.setColor(QPalette::Window, colours::white);
    strip->setPalette(palette);
    return strip;
}

namespace {

// Lays its rows out once shown: a list is laid out again each time it is placed in a widget, as a page is built,
// and a list of 10,000 rows takes half a millisecond each time.
class CardListView final : public QListView
{
public:
    void doItemsLayout() override
    {
        if (!isVisible()) {
            m_layoutWaits = true;
            return;
        }
        m_layoutWaits = false;
        QListView::doItemsLayout();
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QListView::showEvent(event);
        if (m_layoutWaits) {
            scheduleDelayedItemsLayout();
            executeDelayedItemsLayout();
        }
    }

private:
    bool m_layoutWaits = false;
};

} // namespace

QListView *cardList(const QString &objectName, const QString &accessibleName)
{
    auto *list = new CardListView();
    list->setObjectName(objectName);
    list->setAccessibleName(accessibleName);
    list->setFrameShape(QFrame::NoFrame);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setResizeMode(QListView::Adjust);
    // In one pass: a list laid out in batches shows none of its rows until the last batch is laid out.
    list->setLayoutMode(QListView::SinglePass);
    return list;
}

CardListArea cardListArea(const QString &prefix, const QString &accessibleName, QAbstractItemModel *model,
                          QAbstractItemDelegate *delegate, char16_t emptyIcon, RefreshArea::Handler reload)
{
    auto *stack = new QStackedWidget();
    stack->setObjectName(prefix + u"StackedWidget"_s);

    QListView *list = cardList(prefix + u"ListView"_s, accessibleName);
    // The page's grey between the cards, from the palette: an opaque viewport repaints without the page beneath
    // it, and its cards are kept painted on that grey.
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, pageBackground);
    list->setPalette(palette);
    list->viewport()->setAutoFillBackground(true);
    // The cards' painter before the rows: the list is laid out as soon as it is placed, and the default painter
    // would measure every row's text.
    delegate->setParent(list);
    list->setItemDelegate(delegate);
    list->setModel(model);

    auto *refresh = new RefreshArea(list, colours::indigo);
    refresh->setObjectName(prefix + u"RefreshArea"_s);
    refresh->setHandler(std::move(reload));
    stack->addWidget(refresh);

    auto *empty = new EmptyView(emptyIcon, QString());
    stack->addWidget(empty);
    return {stack, list, refresh, empty};
}

void openOnTap(QListView *list, QObject *context, std::function<void(const QModelIndex &)> open)
{
    // The card's accessible press opens it too, for as long as `context` lives.
    QPointer<QObject> guard(context);
    card_access::install(list, [guard, open](const QModelIndex &index) {
        if (guard)
            open(index);
    });
    QObject::connect(list, &QListView::clicked, context, open);
    QObject::connect(list, &QListView::activated, context, [list, open](const QModelIndex &index) {
        // A style that activates on a single click also reports the click: handle it once.
        if (!list->style()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick, nullptr, list))
            open(index);
    });
}

void CardListArea::showList(bool hasRows, const QString &emptyText) const
{
    if (!stack)
        return;
    if (hasRows) {
        stack->setCurrentWidget(refresh);
        return;
    }
    empty->setText(emptyText);
    stack->setCurrentWidget(empty);
}

Navigator *navigatorShowing(QWidget *screen)
{
    Navigator *navigator = Navigator::of(screen);
    const QWidget *page = navigator ? navigator->currentPage() : nullptr;
    if (!page || (page != screen && !page->isAncestorOf(screen)))
        return nullptr;
    return navigator;
}

QScrollArea *scrollArea(const QString &objectName, const QString &contentName, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(objectName);
    scroll->setProperty("role", u"page"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus);
    auto *content = new QWidget(scroll);
    content->setObjectName(contentName);
    scroll->setWidget(content);
    return scroll;
}

int scrolledOf(QWidget *content)
{
    const auto *scroll = qobject_cast<QScrollArea *>(content);
    return scroll ? scroll->verticalScrollBar()->value() : 0;
}

void restoreScroll(QWidget *content, int scrolled)
{
    auto *scroll = qobject_cast<QScrollArea *>(content);
    if (!scroll || scrolled <= 0)
        return;
    QPointer<QScrollArea> target(scroll);
    QTimer::singleShot(0, scroll, [target, scrolled] {
        if (target)
            target->verticalScrollBar()->setValue(scrolled);
    });
}

} // namespace page_frame
