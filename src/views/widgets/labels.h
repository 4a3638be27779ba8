#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

// The small labels that cards are made of.
namespace labels {

// `text` as plain text (never read as markup) in `pixelSize` pixels, `weight` and `colour`; named `objectName` when
// one is given.
QLabel *text(const QString &text, int pixelSize, QFont::Weight weight, const QColor &colour, QWidget *parent,
             const QString &objectName = QString());

// The same, wrapped over several lines and selectable with the mouse: for values that may be long.
QLabel *wrapped(const QString &text, int pixelSize, QFont::Weight weight, const QColor &colour, QWidget *parent,
                const QString &objectName = QString());

// One glyph of the icon font, `size` pixels, centred in a square a little larger; a decoration, which assistive
// technologies skip (the text beside it says what it is).
QLabel *glyph(char16_t icon, int size, const QColor &colour, QWidget *parent);

} // namespace labels
