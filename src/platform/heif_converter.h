#pragma once

#include <QFuture>
#include <QString>

#include <optional>

// Turns a HEIF / HEIC picture into a JPEG file that any server or viewer reads.
namespace heif_converter {

struct Conversion
{
    std::optional<QString> path; // the JPEG written, when the conversion succeeded
    QString error; // what went wrong otherwise
};

// Decodes the primary picture of the HEIF file at `source` (its rotation and mirroring applied) and writes it as a
// JPEG file of `quality` under a new, unique name in `folder`; an existing file is never overwritten. Runs on the
// calling thread.
Conversion convertToJpeg(const QString &source, const QString &folder, int quality = 90);

// The same on a worker thread, so that a large picture does not freeze the window (await the future through
// <QCoroFuture>).
QFuture<Conversion> convertToJpegInBackground(const QString &source, const QString &folder, int quality = 90);

} // namespace heif_converter
