#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace fakebackend {

quint32 crc32(QByteArrayView data);

// A valid PNG picture of one colour (0xRRGGBB), written with stored (uncompressed) deflate blocks.
QByteArray pngPicture(int width, int height, quint32 rgb);

// A zip archive whose entries are stored without compression, in the order given.
QByteArray storedZip(const QList<std::pair<QString, QByteArray>> &entries);

struct SheetData
{
    QString name;
    QList<QStringList> rows; // cells as text; a cell that reads wholly as a number is written as a number
};

// A minimal valid .xlsx workbook with these sheets.
QByteArray xlsxWorkbook(const QList<SheetData> &sheets);

} // namespace fakebackend
