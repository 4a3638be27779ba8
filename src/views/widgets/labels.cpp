#include "views/widgets/labels.h"

#include "views/base/icons.h"
#include "views/widgets/text_lines.h"

#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QStaticText>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>
#include <utility>

namespace {

// Everything the toolkit's label measures plain text from, and the width it is measured for (-1: none).
struct LabelLook
{
    QString text;
    QFont font;
    int alignment;
    int indent;
    int margin;
    int frameWidth;
    QMargins contents;
    QSize minimum;
    QSize maximum;
    bool wrapped;
    int interaction;
    int width;

    LabelLook(const QLabel &label, int forWidth)
        : text(label.text()), font(label.font()), alignment(int(label.alignment())), indent(label.indent()),
          margin(label.margin()), frameWidth(label.frameWidth()), contents(label.contentsMargins()),
          minimum(label.minimumSize()), maximum(label.maximumSize()), wrapped(label.wordWrap()),
          interaction(int(label.textInteractionFlags())), width(forWidth)
    {
    }

    bool operator==(const LabelLook &other) const
    {
        return width == other.width && alignment == other.alignment && indent == other.indent && margin == other.margin
            && frameWidth == other.frameWidth && contents == other.contents && minimum == other.minimum
            && maximum == other.maximum && wrapped == other.wrapped && interaction == other.interaction
            && text == other.text && font == other.font;
    }
};

size_t qHash(const LabelLook &look, size_t seed = 0)
{
    return qHashMulti(seed, look.text, look.font, look.width, look.alignment, look.indent, look.margin, look.frameWidth,
                      look.contents.left(), look.contents.top(), look.contents.right(), look.contents.bottom(),
                      look.minimum.width(), look.minimum.height(), look.maximum.width(), look.maximum.height(),
                      look.wrapped, look.interaction);
}

// What the toolkit's label measures for a look: its size hint and minimum (for no width), or its height for the
// width.
struct Measures
{
    QSize hint;
    QSize minimum;
    int height = 0;
};

// The toolkit label's measures of `label`'s look for `width` (-1: its size hint and minimum), asked of it the first
// time and kept for the run, within bounds (a run that shows many texts starts again from none).
const Measures &measures(const QLabel &label, int width)
{
    static QHash<LabelLook, Measures> kept;
    label.ensurePolished(); // the look measured is the one shown
    LabelLook look(label, width);
    if (const auto found = kept.constFind(look); found != kept.constEnd())
        return *found;
    if (kept.size() >= 4096)
        kept.clear();
    // The toolkit's own measures, not the label's overrides (which ask here).
    const Measures made = width < 0 ? Measures{label.QLabel::sizeHint(), label.QLabel::minimumSizeHint()}
                                    : Measures{{}, {}, label.QLabel::heightForWidth(width)};
    return *kept.insert(std::move(look), made);
}

// Plain text, which the toolkit's label measures from its look alone.
bool measuresFromLook(const QLabel &label)
{
    const QString shown = label.text();
    const bool plain
        = label.textFormat() == Qt::PlainText || (label.textFormat() == Qt::AutoText && !Qt::mightBeRichText(shown));
    return !shown.isEmpty() && plain && !(label.buddy() && shown.contains(u'&')) && !shown.isRightToLeft();
}

// A line of text laid out once for a font: its glyphs, and the advance and height the toolkit aligns it by.
struct PreparedLine
{
    QStaticText glyphs;
    qreal advance = 0;
    qreal height = 0; // ascent and descent
};

const PreparedLine &preparedLine(const QString &text, const QFont &font)
{
    // Bounded: a run that shows many texts starts again from none.
    static QHash<std::pair<QString, QFont>, PreparedLine> kept;
    std::pair<QString, QFont> key{text, font};
    if (const auto found = kept.constFind(key); found != kept.constEnd())
        return *found;
    if (kept.size() >= 4096)
        kept.clear();
    PreparedLine made;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(0x01000000); // one line, however long
    layout.endLayout();
    made.advance = line.horizontalAdvance();
    made.height = line.ascent() + line.descent(); // unrounded, as the toolkit aligns it
    made.glyphs.setTextFormat(Qt::PlainText);
    made.glyphs.setText(text);
    made.glyphs.prepare(QTransform(), font);
    return *kept.insert(std::move(key), std::move(made));
}

} // namespace

WrappingLabel::WrappingLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setWordWrap(true);
}

QSize WrappingLabel::sizeHint() const
{
    if (!measuresFromLook(*this))
        return QLabel::sizeHint();
    return measures(*this, -1).hint;
}

QSize WrappingLabel::minimumSizeHint() const
{
    if (!measuresFromLook(*this))
        return QLabel::minimumSizeHint();
    return measures(*this, -1).minimum;
}

int WrappingLabel::heightForWidth(int width) const
{
    if (!measuresFromLook(*this) || width < 0)
        return QLabel::heightForWidth(width);
    return measures(*this, width).height;
}

bool PlainLabel::isPlainLine() const
{
    const QString shown = text();
    return measuresFromLook(*this) && !wordWrap()
        && !(textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable))
        && !shown.endsWith(u' ') && !shown.contains(u'\n') && !shown.contains(QChar::LineSeparator);
}

QSize PlainLabel::measured(bool minimum) const
{
    if (!isPlainLine())
        return minimum ? QLabel::minimumSizeHint() : QLabel::sizeHint();
    const Measures &found = measures(*this, -1);
    return minimum ? found.minimum : found.hint;
}

QSize PlainLabel::sizeHint() const
{
    return measured(false);
}

QSize PlainLabel::minimumSizeHint() const
{
    return measured(true);
}

void PlainLabel::paintEvent(QPaintEvent *event)
{
    if (!isPlainLine()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    // The text's room and place, as the toolkit's label and text drawing give them for one line.
    const int inner = margin();
    QRect room = contentsRect().adjusted(inner, inner, -inner, -inner);
    const Qt::Alignment align = QStyle::visualAlignment(Qt::LeftToRight, alignment());
    int indentation = indent();
    if (indentation < 0 && frameWidth())
        indentation = fontMetrics().horizontalAdvance(u'x') / 2 - inner;
    if (indentation > 0) {
        if (align & Qt::AlignLeft)
            room.setLeft(room.left() + indentation);
        if (align & Qt::AlignRight)
            room.setRight(room.right() - indentation);
        if (align & Qt::AlignTop)
            room.setTop(room.top() + indentation);
        if (align & Qt::AlignBottom)
            room.setBottom(room.bottom() - indentation);
    }
    if (room != rect())
        painter.setClipRect(room, Qt::IntersectClip);
    painter.setFont(font());
    painter.setPen(QPen(palette().brush(foregroundRole()), painter.pen().widthF()));
    labels::drawLine(painter, room, align, text());
}

namespace labels {

void drawLine(QPainter &painter, const QRect &room, Qt::Alignment alignment, const QString &text)
{
    const PreparedLine &line = preparedLine(text, painter.font());
    qreal x = room.x();
    if (alignment & Qt::AlignRight)
        x += room.width() - line.advance;
    else if (alignment & Qt::AlignHCenter)
        x += (room.width() - line.advance) / 2;
    qreal y = room.y();
    if (alignment & Qt::AlignBottom)
        y += room.height() - line.height;
    else if (alignment & Qt::AlignVCenter)
        y += (room.height() - line.height) / 2;
    const QRectF placed(x, y, line.advance, line.height);
    // Clipped to its room only when it spills over it, as the toolkit's text drawing clips.
    const bool spills = !QRectF(room).contains(placed);
    if (spills) {
        painter.save();
        painter.setClipRect(room, Qt::IntersectClip);
    }
    painter.drawStaticText(placed.topLeft(), line.glyphs);
    if (spills)
        painter.restore();
}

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
    if (!objectName.isEmpty())
        label->setObjectName(objectName);
}

} // namespace

void setLook(QLabel *label, int pixelSize, QFont::Weight weight, const QColor &colour)
{
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    font.setWeight(weight);
    label->setFont(font);
    setColour(label, colour);
}

QLabel *text(const QString &text, int pixelSize, QFont::Weight weight, const QColor &colour, QWidget *parent,
             const QString &objectName)
{
    auto *label = new PlainLabel(text, parent);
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
    auto *label = new WrappingLabel(text, parent);
    setNamedLook(label, pixelSize, weight, colour, objectName);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QLabel *glyph(char16_t icon, int size, const QColor &colour, QWidget *parent)
{
    QLabel *label = icons::iconLabel(icon, colour, size, parent);
    label->setFixedSize(size + 2, size + 2);
    return label;
}

QFont fontOf(int pixelSize, int weight, qreal letterSpacing)
{
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    if (letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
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
    policy.setHeightForWidth(m_maxLines > 1);
    setSizePolicy(policy);
}

QStringList ElidedLabel::linesFor(int width) const
{
    return width > 0 ? wrappedLines(text(), font(), width, m_maxLines) : QStringList();
}

QStringList ElidedLabel::shownLines() const
{
    return linesFor(contentsRect().width());
}

int ElidedLabel::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    const int lines = std::max<qsizetype>(1, linesFor(width - margins.left() - margins.right()).size());
    return lines * fontMetrics().lineSpacing() + margins.top() + margins.bottom();
}

QSize ElidedLabel::sizeHint() const
{
    const QMargins margins = contentsMargins();
    const int width = fontMetrics().horizontalAdvance(text()) + margins.left() + margins.right();
    return QSize(width, hasHeightForWidth() ? heightForWidth(width) : minimumSizeHint().height());
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QMargins margins = contentsMargins();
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
