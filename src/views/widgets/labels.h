#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QMargins>
#include <QRect>
#include <QString>

class QPainter;
class QWidget;

// A label that shows its text on at most `maxLines` lines, wrapped at word boundaries, the last line cut with an
// ellipsis when the text does not fit the label's real width; text() and the accessible name stay whole.
class ElidedLabel final : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget *parent = nullptr) : ElidedLabel(QString(), 1, parent) { }
    ElidedLabel(const QString &text, int maxLines, QWidget *parent = nullptr);

    int maxLines() const { return m_maxLines; }
    // The lines as they are painted now, for the label's width.
    QStringList shownLines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_maxLines > 1; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList linesFor(int width) const;

    int m_maxLines;
};

// The small labels that cards are made of.
namespace labels {

// `label` shows plain text (never read as markup) in `pixelSize` pixels (its own size when 0), `weight` and `colour`.
void setLook(QLabel *label, int pixelSize, QFont::Weight weight, const QColor &colour);

// `text` as plain text (never read as markup) in `pixelSize` pixels, `weight` and `colour`; named `objectName` when
// one is given.
QLabel *text(const QString &text, int pixelSize, QFont::Weight weight, const QColor &colour, QWidget *parent,
             const QString &objectName = QString());

// The same, wrapped over several lines and selectable with the mouse: for values that may be long.
QLabel *wrapped(const QString &text, int pixelSize, QFont::Weight weight, const QColor &colour, QWidget *parent,
                const QString &objectName = QString());

// The same as an ElidedLabel: at most `maxLines` lines, the last one cut with an ellipsis when the text is longer.
ElidedLabel *elided(const QString &text, int maxLines, int pixelSize, QFont::Weight weight, const QColor &colour,
                    QWidget *parent, const QString &objectName = QString());

// One glyph of the icon font, `size` pixels, centred in a square a little larger; a decoration, which assistive
// technologies skip (the text beside it says what it is).
QLabel *glyph(char16_t icon, int size, const QColor &colour, QWidget *parent);

// The application's font in `pixelSize` pixels and `weight` (100 to 900), its letters `letterSpacing` pixels apart
// when it is not 0.
QFont fontOf(int pixelSize, int weight, qreal letterSpacing = 0);

// Writes `widget`'s text (of a label or of a button) in `colour`.
void setTextColour(QWidget *widget, const QColor &colour);

} // namespace labels
