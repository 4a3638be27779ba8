#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <functional>

class AppBar;
class Navigator;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class QWidget;

// The pieces the pages are built of: a page under its app bar, the list pages' (customers, orders) bar with its
// refresh button, the frame of a record's file, a page's scrolling area.
namespace page_frame {

// A flat text button with `icon` before `text`, both in `colour`, named `name`; the icon `iconSize` pixels wide, or
// as the style has it for 0.
QPushButton *textButton(char16_t icon, const QString &text, const QColor &colour, const QString &name, QWidget *parent,
                        int iconSize = 0);

// A pushed page: `page` painted in `background` and laid out as one column without margins or spacing, topped by
// an app bar titled `title` with the back arrow. The column is for what goes under the bar.
struct BarPage
{
    AppBar *bar;
    QVBoxLayout *column;
};
BarPage barPage(QWidget *page, const QString &title, const QColor &background);

// The frame of a record's file (a customer's, an employee's): a barPage() in the light grey of the list pages, the
// title in bold and, at the right, the indigo "Modifier" text button named `editName`.
struct FilePage
{
    AppBar *bar;
    QPushButton *edit;
    QVBoxLayout *column;
};
FilePage filePage(QWidget *page, const QString &title, const QString &editName);

// The size and weight of the app bar's title.
struct TitleFont
{
    int pixelSize;
    QFont::Weight weight;
};

// The indigo "Actualiser" icon button (objectName "refreshToolButton"), its glyph `iconSize` pixels wide.
QToolButton *refreshButton(QWidget *parent, int iconSize = 24);

// Paints `page` in the light grey of the list pages and lays it out as one column without margins or spacing,
// topped by an app bar titled `title` in `titleFont`: the back arrow first when `backArrow`, and at the right a
// refreshButton() that calls `refresh`. Returns the column, for what goes under the bar.
QVBoxLayout *build(QWidget *page, const QString &title, TitleFont titleFont, bool backArrow,
                   std::function<void()> refresh);

// A white strip across the page, e.g. under the app bar for the search field.
QWidget *whiteStrip(QWidget *parent);

// The navigator of `screen` when the screen is its current page or lies on it (a tab of the frame); nullptr while
// another page covers it or it is leaving, when a tap on it must do nothing.
Navigator *navigatorShowing(QWidget *screen);

// A page's scrolling area without frame, transparent so that the page's background shows through, that takes no
// focus itself (tabbing through its fields scrolls them into view); its widget() is the content, named
// `contentName`.
QScrollArea *scrollArea(const QString &objectName, const QString &contentName, QWidget *parent = nullptr);

// How far `content`, when it is a scroll area, is scrolled down; 0 otherwise.
int scrolledOf(QWidget *content);
// Scrolls `content`, when it is a scroll area, back down to `scrolled` once its layout is done.
void restoreScroll(QWidget *content, int scrolled);

} // namespace page_frame
