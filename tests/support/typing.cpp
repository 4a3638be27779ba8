#include "typing.h"

#include <QTest>
#include <QWidget>

namespace testsupport {
namespace {

// The key a keyboard would report for the character; characters without a key of their own come as "unknown",
// which text fields accept by their text alone.
Qt::Key keyFor(char32_t character)
{
    if (character >= U'a' && character <= U'z')
        return Qt::Key(Qt::Key_A + int(character - U'a'));
    if ((character >= U'A' && character <= U'Z') || (character >= U'0' && character <= U'9')
        || (character >= 0x20 && character < 0x7F))
        return Qt::Key(character);
    return Qt::Key_unknown;
}

} // namespace

void typeText(QWidget *widget, const QString &text)
{
    const QList<uint> characters = text.toUcs4();
    for (uint code : characters) {
        const char32_t character = code;
        QTest::sendKeyEvent(QTest::Click, widget, keyFor(character), QString::fromUcs4(&character, 1), Qt::NoModifier);
    }
}

void retype(QWidget *field, const QString &text)
{
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    if (!text.isEmpty())
        typeText(field, text);
}

} // namespace testsupport
