/*
 * Builds the two message styles of the screens, a plain outcome bar and a titled warning pinned
 * near the top of the window, and hands them to a message area to show, along with small helpers
 * for a window's width and for section titles.
 */
#include "views/base/constants.h"

#include "views/base/theme.h"

#include <QLabel>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace constants {

SnackBarMessage simpleSnackBar(const QString &text, const QColor &textColour, const QColor &backgroundColour)
{
    SnackBarMessage message;
    message.text = text;
    message.textColour = textColour;
    message.backgroundColour = backgroundColour;
    message.cornerRadius = 10;
    message.margins = QMargins(20, 5, 20, 10);
    return message;
}

void simpleSnackBarMethod(const QString &text, const QColor &textColour, const QColor &backgroundColour)
{
    // With no root message area the message is dropped.
    if (MessageArea *area = MessageArea::root())
        area->show(simpleSnackBar(text, textColour, backgroundColour));
}

SnackBarMessage warningSnackBar(const QWidget *context, const QString &text)
{
    // A null context counts as a window 0 high.
    const int windowHeight = context ? context->window()->height() : 0;
    SnackBarMessage message;
    message.title = u"Important"_s;
    message.titlePixelSize = 16;
    message.text = text;
    message.textWeight = QFont::Light;
    message.textColour = colours::white;
    message.backgroundColour = colours::black;
    message.cornerRadius = 12;
    // The large bottom margin lifts the warning to the top: in a window 800 high it is 570; in one
    // 200 high it stays 0.
    message.margins = QMargins(10, 0, 10, qMax(0, windowHeight - 230));
    message.closeButton = true;
    message.closeButtonColour = colours::amber;
    message.dismissUpwards = true;
    return message;
}

void snackBarMethod(QWidget *context, const QString &text)
{
    // Warnings queue with every other message, in the root window's area.
    MessageArea *area = MessageArea::root();
    // The area found from `context` is used only when there is no root area; with neither, nothing
    // is shown.
    if (!area && context)
        area = MessageArea::of(context);
    if (area)
        area->show(warningSnackBar(context, text));
}

int screenWidth(const QWidget *context)
{
    // A null context gives 0.
    return context ? context->window()->width() : 0;
}

QLabel *buildSectionTitle(const QString &title, QWidget *parent)
{
    auto *label = new QLabel(title, parent);
    QFont font = label->font();
    font.setPixelSize(16);
    font.setWeight(QFont::Bold);
    label->setFont(font);
    label->setContentsMargins(0, 8, 0, 8);
    return label;
}

} // namespace constants
