#pragma once

#include <QPixmap>
#include <QString>

namespace baked_picture {

// The picture baked at build time into the resource `bakedResource`, ready to paint; when that resource is absent
// or unreadable, the picture file `fallbackPicture` decoded the usual way.
QPixmap load(const QString &bakedResource, const QString &fallbackPicture);

} // namespace baked_picture
