/*
 * Builds binary test assets byte by byte, with no compression library: single-colour PNG pictures,
 * zip archives of stored entries and minimal .xlsx workbooks. Image data and zip entries stay
 * uncompressed, so only two checksums are needed: CRC-32, which every PNG chunk and zip entry
 * carries, and Adler-32, which closes the zlib stream inside the PNG. xlsxWorkbook renders each
 * sheet to XML, adds the package's content-type and relationship parts, and passes all parts to
 * storedZip. PNG fields are appended big-endian and zip fields little-endian.
 */
#include "binary_assets.h"

#include <QtEndian>

#include <array>

using namespace Qt::StringLiterals;

namespace fakebackend {

namespace {

// Builds the 256-entry lookup table once, on first use, and reuses it for every crc32 call. Each
// entry is its byte value after eight shift-and-xor steps.
const std::array<quint32, 256> &crcTable()
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1U) ? 0xEDB88320U ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

void appendBig32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

void appendLittle16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void appendLittle32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// Writes the length, type, data and CRC. The length counts only the data, while the CRC covers the
// type plus the data, which is why the two are joined first.
void appendChunk(QByteArray &png, const char *type, const QByteArray &data)
{
    appendBig32(png, static_cast<quint32>(data.size()));
    QByteArray typed(type, 4);
    typed += data;
    png += typed;
    appendBig32(png, crc32(typed));
}

// Both sums are kept modulo 65521. Empty input gives 1, since a starts at 1 and b at 0.
quint32 adler32(QByteArrayView data)
{
    quint32 a = 1;
    quint32 b = 0;
    for (char ch : data) {
        a = (a + static_cast<unsigned char>(ch)) % 65521U;
        b = (b + a) % 65521U;
    }
    return (b << 16) | a;
}

// zlib stream of stored deflate blocks
QByteArray zlibStored(const QByteArray &raw)
{
    QByteArray out("\x78\x01", 2);
    qsizetype offset = 0;
    // Splits the data into blocks of at most 65535 bytes. Each block is preceded by a last-block
    // flag, its length and the length's one's complement, so 70000 bytes become a block of 65535
    // and a last block of 4465. The do loop still writes one empty last block for empty input, so
    // the stream stays complete.
    do {
        const qsizetype length = std::min<qsizetype>(65535, raw.size() - offset);
        const bool last = offset + length >= raw.size();
        out.append(last ? '\x01' : '\x00');
        appendLittle16(out, static_cast<quint16>(length));
        appendLittle16(out, static_cast<quint16>(~static_cast<quint16>(length)));
        out.append(raw.constData() + offset, length);
        offset += length;
    } while (offset < raw.size());
    // The stream ends with the Adler-32 of the uncompressed data, big-endian.
    appendBig32(out, adler32(raw));
    return out;
}

QString xmlEscaped(const QString &text)
{
    return text.toHtmlEscaped(); // <, >, & and " are all that XML text and attributes need
}

// Decides whether a cell is written as a number. It must parse as a double and be at most 15
// characters, with no plus sign, no exponent and no leading zero before another digit. So "12.5",
// "0" and "0.5" become numbers, while "+228", "1e3" and "0912" stay text with their exact
// spelling.
bool readsAsNumber(const QString &cell)
{
    if (cell.isEmpty() || cell.size() > 15)
        return false;
    bool ok = false;
    cell.toDouble(&ok);
    return ok && !cell.startsWith(u'+') && !cell.contains(u'e', Qt::CaseInsensitive)
        && !(cell.size() > 1 && cell.startsWith(u'0') && cell.at(1) != u'.');
}

// Turns a zero-based column index into spreadsheet letters in bijective base 26: 0 gives "A" and
// 25 gives "Z". For 26 the index becomes 27, giving remainder 0 ('A') and then 1 ('A'), so "AA".
// 701 gives "ZZ".
QString columnName(int index)
{
    QString name;
    ++index;
    while (index > 0) {
        const int rest = (index - 1) % 26;
        name.prepend(QChar(u'A' + rest));
        index = (index - 1) / 26;
    }
    return name;
}

// Every cell gets an explicit reference such as "B3". Numbers go in <v>, and text goes in an
// inline string with spaces preserved, so no shared-strings part is needed.
QByteArray sheetXml(const SheetData &sheet)
{
    QString xml = u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                  "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"_s;
    for (qsizetype r = 0; r < sheet.rows.size(); ++r) {
        const QString rowNumber = QString::number(r + 1);
        xml += u"<row r=\""_s + rowNumber + u"\">"_s;
        const QStringList &cells = sheet.rows.at(r);
        for (qsizetype c = 0; c < cells.size(); ++c) {
            const QString ref = columnName(static_cast<int>(c)) + rowNumber;
            const QString &cell = cells.at(c);
            if (readsAsNumber(cell))
                xml += u"<c r=\""_s + ref + u"\"><v>"_s + cell + u"</v></c>"_s;
            else
                xml += u"<c r=\""_s + ref + u"\" t=\"inlineStr\"><is><t xml:space=\"preserve\">"_s + xmlEscaped(cell)
                    + u"</t></is></c>"_s;
        }
        xml += u"</row>"_s;
    }
    xml += u"</sheetData></worksheet>"_s;
    return xml.toUtf8();
}

} // namespace

// Starts from all ones, folds in each byte through the table and inverts the result.
quint32 crc32(QByteArrayView data)
{
    const auto &table = crcTable();
    quint32 c = 0xFFFFFFFFU;
    for (char ch : data)
        c = table[(c ^ static_cast<unsigned char>(ch)) & 0xFFU] ^ (c >> 8);
    return c ^ 0xFFFFFFFFU;
}

// Each row is a zero filter byte followed by width RGB triples. A 48×48 picture therefore has 48 ×
// 145 = 6960 bytes of image data, which fits in one stored block, and the closing chunk has no
// data.
QByteArray pngPicture(int width, int height, quint32 rgb)
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    appendBig32(header, static_cast<quint32>(width));
    appendBig32(header, static_cast<quint32>(height));
    header.append("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, no filter method, no interlace
    appendChunk(png, "IHDR", header);
    QByteArray raw;
    // Reserves the exact size of the image data computed above.
    raw.reserve(static_cast<qsizetype>(height) * (1 + 3 * width));
    for (int y = 0; y < height; ++y) {
        raw.append('\0'); // filter: none
        for (int x = 0; x < width; ++x) {
            raw.append(static_cast<char>((rgb >> 16) & 0xFFU));
            raw.append(static_cast<char>((rgb >> 8) & 0xFFU));
            raw.append(static_cast<char>(rgb & 0xFFU));
        }
    }
    appendChunk(png, "IDAT", zlibStored(raw));
    appendChunk(png, "IEND", {});
    return png;
}

// Each entry is written as a header, its name and its bytes, while a matching directory record
// with that header's offset is collected separately. After the last entry the directory is
// appended, then an end record that gives the entry count twice, the directory's size and its
// offset. Compressed and uncompressed sizes are written as the same value because nothing is
// compressed.
QByteArray storedZip(const QList<std::pair<QString, QByteArray>> &entries)
{
    QByteArray zip;
    QByteArray directory;
    // 1 January 2026, 00:00, in MS-DOS form
    const quint16 dosTime = 0;
    const quint16 dosDate = static_cast<quint16>(((2026 - 1980) << 9) | (1 << 5) | 1);
    for (const auto &[name, data] : entries) {
        const QByteArray fileName = name.toUtf8();
        const quint32 crc = crc32(data);
        // Taken before the header is written, so it points at the header's first byte.
        const auto offset = static_cast<quint32>(zip.size());
        const auto size = static_cast<quint32>(data.size());

        appendLittle32(zip, 0x04034b50U);
        appendLittle16(zip, 20); // version needed
        appendLittle16(zip, 0x0800); // names in UTF-8
        appendLittle16(zip, 0); // stored
        appendLittle16(zip, dosTime);
        appendLittle16(zip, dosDate);
        appendLittle32(zip, crc);
        appendLittle32(zip, size);
        appendLittle32(zip, size);
        appendLittle16(zip, static_cast<quint16>(fileName.size()));
        appendLittle16(zip, 0);
        zip += fileName;
        zip += data;

        appendLittle32(directory, 0x02014b50U);
        appendLittle16(directory, 20); // made by
        appendLittle16(directory, 20);
        appendLittle16(directory, 0x0800);
        appendLittle16(directory, 0);
        appendLittle16(directory, dosTime);
        appendLittle16(directory, dosDate);
        appendLittle32(directory, crc);
        appendLittle32(directory, size);
        appendLittle32(directory, size);
        appendLittle16(directory, static_cast<quint16>(fileName.size()));
        appendLittle16(directory, 0); // extra
        appendLittle16(directory, 0); // comment
        appendLittle16(directory, 0); // disk
        appendLittle16(directory, 0); // internal attributes
        appendLittle32(directory, 0); // external attributes
        appendLittle32(directory, offset);
        directory += fileName;
    }
    const auto directoryOffset = static_cast<quint32>(zip.size());
    zip += directory;
    appendLittle32(zip, 0x06054b50U);
    appendLittle16(zip, 0);
    appendLittle16(zip, 0);
    appendLittle16(zip, static_cast<quint16>(entries.size()));
    appendLittle16(zip, static_cast<quint16>(entries.size()));
    appendLittle32(zip, static_cast<quint32>(directory.size()));
    appendLittle32(zip, directoryOffset);
    appendLittle16(zip, 0);
    return zip;
}

// Sheet n, counting from 1, becomes xl/worksheets/sheetn.xml. It gets a content-type override, a
// <sheet> entry with sheetId n, and a relationship rIdn pointing to its file. The four package
// parts come first in the zip, and the sheets follow in the given order.
QByteArray xlsxWorkbook(const QList<SheetData> &sheets)
{
    QString contentTypes
        = u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
          "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
          "<Default Extension=\"rels\" "
          "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
          "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
          "<Override PartName=\"/xl/workbook.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"_s;
    QString workbook = u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                       "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                       "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"_s;
    QString workbookRels = u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"_s;
    QList<std::pair<QString, QByteArray>> sheetEntries;
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        const QString n = QString::number(i + 1);
        contentTypes += u"<Override PartName=\"/xl/worksheets/sheet"_s + n
            + u".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"_s;
        // Names are cut to their first 31 characters before escaping.
        workbook += u"<sheet name=\""_s + xmlEscaped(sheets.at(i).name.left(31)) + u"\" sheetId=\""_s + n
            + u"\" r:id=\"rId"_s + n + u"\"/>"_s;
        workbookRels += u"<Relationship Id=\"rId"_s + n
            + u"\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
              "Target=\"worksheets/sheet"_s
            + n + u".xml\"/>"_s;
        sheetEntries.append({u"xl/worksheets/sheet"_s + n + u".xml"_s, sheetXml(sheets.at(i))});
    }
    contentTypes += u"</Types>"_s;
    workbook += u"</sheets></workbook>"_s;
    workbookRels += u"</Relationships>"_s;
    const QString rootRels
        = u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"rId1\" "
          "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
          "Target=\"xl/workbook.xml\"/></Relationships>"_s;

    QList<std::pair<QString, QByteArray>> entries{
        {u"[Content_Types].xml"_s, contentTypes.toUtf8()},
        {u"_rels/.rels"_s, rootRels.toUtf8()},
        {u"xl/workbook.xml"_s, workbook.toUtf8()},
        {u"xl/_rels/workbook.xml.rels"_s, workbookRels.toUtf8()},
    };
    entries += sheetEntries;
    return storedZip(entries);
}

} // namespace fakebackend
