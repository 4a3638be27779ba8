#include "views/widgets/labels.h"

#include "views/icons.h"

#include <QLabel>

namespace labels {
namespace {

void setColour(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

QLabel *text(const QString &text, int pixelSize, QFont::Weight weight, const QColor &colour, QWidget *parent,
             const QString &objectName)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    label->setFont(font);
    setColour(label, colour);
    if (!objectName.isEmpty())
        label->setObjectName(objectName);
    return label;
}

QLabel *wrapped(const QString &text, int pixelSize, QFont::Weight weight, const QColor &colour, QWidget *parent,
                const QString &objectName)
{
    QLabel *label = labels::text(text, pixelSize, weight, colour, parent, objectName);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QLabel *glyph(char16_t icon, int size, const QColor &colour, QWidget *parent)
{
    QLabel *label = icons::iconLabel(icon, colour, size, parent);
    label->setFixedSize(size + 2, size + 2);
    return label;
}

} // namespace labels
