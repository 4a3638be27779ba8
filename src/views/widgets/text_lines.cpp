#include "views/widgets/text_lines.h"

#include <QFontMetrics>
#include <QTextLayout>

QStringList wrappedLines(const QString &text, const QFont &font, int width, int maxLines)
{
    QStringList lines;
    if (text.isEmpty() || maxLines <= 0)
        return lines;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(qMax(1, width));
        if (lines.size() + 1 == maxLines) {
            // The last line kept holds what is left, cut to the width.
            const QString rest = text.mid(line.textStart()).simplified();
            const QFontMetrics metrics(font);
            // Eliding a text at its exact advance can cut it although it fits.
            lines.append(metrics.horizontalAdvance(rest) <= width ? rest
                                                                  : metrics.elidedText(rest, Qt::ElideRight, width));
            break;
        }
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}
