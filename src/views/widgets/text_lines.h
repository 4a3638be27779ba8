#pragma once

#include <QFont>
#include <QStringList>

// The lines `text` takes when wrapped at word boundaries to `width` in `font`, at most `maxLines` of them; the last
// one kept ends with an ellipsis when the text goes on beyond it.
QStringList wrappedLines(const QString &text, const QFont &font, int width, int maxLines);
