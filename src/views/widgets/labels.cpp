/*
 * Builds the plain-text QLabel variants that cards use, plus ElidedLabel, which paints its own
 * lines. Each factory goes through setLook, which forces plain text and sets pixel size and weight
 * on the label's font and WindowText in its palette. ElidedLabel leaves QLabel's painting aside:
 * it takes at most m_maxLines lines for its content width from wrappedLines, sizes its
 * height-for-width from how many lines that gives, and draws them one by one.
 */
#include "views/widgets/labels.h"

#include "views/base/icons.h"
#include "views/widgets/text_lines.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace labels {

namespace {

void setColour(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

void setNamedLook(QLabel *label, int pixelSize, QFont::Weight weight, const QColor &colour, const QString &objectName)
{
    labels::setLook(label, pixelSize, weight, colour);
    // An empty name leaves whatever object name the label already had.
    if (!objectName.isEmpty())
        label->setObjectName(objectName);
}

} // namespace

void setLook(QLabel *label, int pixelSize, QFont::Weight weight, const QColor &colour)
{
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    // A pixelSize of 0 or less keeps the size the label's font already has.
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    font.setWeight(weight);
    label->setFont(font);
    setColour(label, colour);
}

QLabel *text(const QString &text, int pixelSize, QFont::Weight weight, const QColor &colour, QWidget *parent,
             const QString &objectName)
{
    auto *label = new QLabel(text, parent);
    setNamedLook(label, pixelSize, weight, colour, objectName);
    return label;
}

ElidedLabel *elided(const QString &text, int maxLines, int pixelSize, QFont::Weight weight, const QColor &colour,
                    QWidget *parent, const QString &objectName)
{
    auto *label = new ElidedLabel(text, maxLines, parent);
    setNamedLook(label, pixelSize, weight, colour, objectName);
    return label;
}

QLabel *wrapped(const QString &text, int pixelSize, QFont::Weight weight, const QColor &colour, QWidget *parent,
                const QString &objectName)
{
    auto *label = new QLabel(text, parent);
    setNamedLook(label, pixelSize, weight, colour, objectName);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QLabel *glyph(char16_t icon, int size, const QColor &colour, QWidget *parent)
{
    QLabel *label = icons::iconLabel(icon, colour, size, parent);
    // The square is 2 pixels larger than the glyph size each way, e.g. 18 by 18 for a 16-pixel
    // glyph.
    label->setFixedSize(size + 2, size + 2);
    return label;
}

QFont fontOf(int pixelSize, int weight, qreal letterSpacing)
{
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    // Zero leaves the font's own spacing as it is rather than setting an absolute spacing of 0.
    if (letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    // When both roles already have the colour, setPalette is skipped, and with it the palette
    // change it would trigger.
    if (palette.color(QPalette::WindowText) == colour && palette.color(QPalette::ButtonText) == colour)
        return;
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

} // namespace labels

ElidedLabel::ElidedLabel(const QString &text, int maxLines, QWidget *parent)
    : QLabel(text, parent), m_maxLines(std::max(1, maxLines))
{
    setTextFormat(Qt::PlainText);
    // It can narrow down to nothing (minimumSizeHint()): the text gives way, not the row.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Only a label that may wrap asks for height-for-width; a one-line label keeps the height from
    // minimumSizeHint().
    policy.setHeightForWidth(m_maxLines > 1);
    setSizePolicy(policy);
}

QStringList ElidedLabel::linesFor(int width) const
{
    // A width of 0 or less yields no lines, so a label narrowed to nothing paints nothing.
    return width > 0 ? wrappedLines(text(), font(), width, m_maxLines) : QStringList();
}

QStringList ElidedLabel::shownLines() const
{
    return linesFor(contentsRect().width());
}

int ElidedLabel::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    // At least one line is counted even when there are none (empty text): 1 times lineSpacing plus
    // the top and bottom margins.
    const int lines = std::max<qsizetype>(1, linesFor(width - margins.left() - margins.right()).size());
    return lines * fontMetrics().lineSpacing() + margins.top() + margins.bottom();
}

QSize ElidedLabel::sizeHint() const
{
    const QMargins margins = contentsMargins();
    // The preferred width is the whole text on one line; a multi-line label then asks its height
    // for that width.
    const int width = fontMetrics().horizontalAdvance(text()) + margins.left() + margins.right();
    return QSize(width, hasHeightForWidth() ? heightForWidth(width) : minimumSizeHint().height());
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QMargins margins = contentsMargins();
    // A width of 0 lets a layout squeeze the label entirely while it keeps one line's height.
    return QSize(0, fontMetrics().lineSpacing() + margins.top() + margins.bottom());
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    const QRect area = contentsRect();
    const int lineHeight = fontMetrics().lineSpacing();
    const QStringList lines = linesFor(area.width());
    // One line sits in the middle of its height, several from the top.
    int top = lines.size() == 1 ? area.top() + (area.height() - lineHeight) / 2 : area.top();
    for (const QString &line : lines) {
        painter.drawText(QRect(area.left(), top, area.width(), lineHeight),
                         (alignment() & Qt::AlignHorizontal_Mask).toInt() | Qt::AlignVCenter, line);
        top += lineHeight;
    }
}
