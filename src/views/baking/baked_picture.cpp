/*
 * Turns a picture baked at build time into a pixmap by copying its pixel rows straight from the
 * resource bytes, and decodes the fallback picture file when the resource is missing, compressed,
 * too short or fails its checks.
 */
#include "views/baking/baked_picture.h"

#include "views/baking/baked_picture_format.h"

#include <QImage>
#include <QResource>

#include <cstring>

namespace baked_picture {

QPixmap load(const QString &bakedResource, const QString &fallbackPicture)
{
    const QResource resource(bakedResource);
    Header header;
    // Stored uncompressed: the bytes are read in place.
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression
        && resource.size() >= qint64(sizeof header)) {
        // The header is copied out rather than read through a cast pointer, so the resource bytes
        // need no particular alignment.
        std::memcpy(&header, resource.data(), sizeof header);
        const Header expected;
        const qint64 pixelBytes = qint64(header.width) * header.height * 4;
        // The size must match exactly: a 100 by 50 picture needs a 16-byte header plus 100 * 50 *
        // 4 = 20000 bytes, 20016 in all.
        if (std::memcmp(header.magic, expected.magic, sizeof header.magic) == 0 && header.width > 0 && header.height > 0
            && header.width <= 16384 && header.height <= 16384
            && resource.size() == qint64(sizeof header) + pixelBytes) {
            QImage picture(int(header.width), int(header.height), QImage::Format_ARGB32_Premultiplied);
            const uchar *rows = resource.data() + sizeof header;
            const qsizetype rowBytes = qsizetype(header.width) * 4;
            // Each row is copied into the image's own storage, so the pixmap does not depend on
            // the resource's memory.
            for (int y = 0; y < picture.height(); ++y)
                std::memcpy(picture.scanLine(y), rows + y * rowBytes, rowBytes);
            return QPixmap::fromImage(std::move(picture));
        }
    }
    return QPixmap(fallbackPicture);
}

} // namespace baked_picture
