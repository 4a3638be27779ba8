// Build step: turns a picture file into the ready-to-paint form that baked_picture reads at run time (a short
// header, then the pixels as premultiplied 32-bit ARGB, rows one after the other). The program then shows the
// picture without decoding it.
//
//   ourlette_bake_picture INPUT OUTPUT

#include "views/baking/baked_picture_format.h"

#include <QFile>
#include <QImage>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s INPUT OUTPUT\n", argv[0]);
        return 2;
    }
    const QString input = QString::fromLocal8Bit(argv[1]);
    const QImage picture = QImage(input).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) {
        std::fprintf(stderr, "%s: cannot read the picture\n", argv[1]);
        return 1;
    }
    baked_picture::Header header;
    header.width = quint32(picture.width());
    header.height = quint32(picture.height());
    QFile output(QString::fromLocal8Bit(argv[2]));
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "%s: cannot write\n", argv[2]);
        return 1;
    }
    bool written = output.write(reinterpret_cast<const char *>(&header), sizeof header) == qint64(sizeof header);
    const qsizetype rowBytes = qsizetype(header.width) * 4;
    for (int y = 0; written && y < picture.height(); ++y)
        written = output.write(reinterpret_cast<const char *>(picture.constScanLine(y)), rowBytes) == rowBytes;
    if (!written || !output.flush()) {
        std::fprintf(stderr, "%s: cannot write\n", argv[2]);
        return 1;
    }
    return 0;
}
