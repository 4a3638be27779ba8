#pragma once

#include <QString>

class AppBar;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The frame of the product list and the category list: a white page under a white bar with the back arrow, the
// title in the middle and, at the right, a text action made of an indigo plus and a word.
namespace product_page {

struct Frame
{
    AppBar *bar;
    QPushButton *action; // named `actionName`
    QVBoxLayout *column; // under the bar, without margins
};

Frame build(QWidget *page, const QString &title, const QString &actionText, const QString &actionName);

// Lets the bar's title shrink its font to fit the bar's width when it is too long for it.
void fitTitle(AppBar *bar);

// A text area (objectName `<name>PlainTextEdit`, placeholder and accessible name `hint`) in the style `styleSheet`,
// one line high when empty and growing with its text up to `maxLines` lines, beyond which it scrolls. Tab leaves it.
QPlainTextEdit *growingTextEdit(QWidget *parent, const QString &hint, const QString &name, int maxLines,
                                const QString &styleSheet);

} // namespace product_page
