#include "platform/heif_converter.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryFile>
#include <QtConcurrent/QtConcurrentRun>

#include <libheif/heif.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace heif_converter {

namespace {

struct ContextDeleter
{
    void operator()(heif_context *context) const { heif_context_free(context); }
};
struct HandleDeleter
{
    void operator()(heif_image_handle *handle) const { heif_image_handle_release(handle); }
};
struct ImageDeleter
{
    void operator()(heif_image *image) const { heif_image_release(image); }
};

QString errorText(const heif_error &error)
{
    return QString::fromUtf8(error.message ? error.message : "");
}

} // namespace

Conversion convertToJpeg(const QString &source, const QString &folder, int quality)
{
    Conversion result;
    std::unique_ptr<heif_context, ContextDeleter> context(heif_context_alloc());
    if (!context) {
        result.error = u"mémoire insuffisante"_s;
        return result;
    }
    const QByteArray sourcePath = QFile::encodeName(source);
    heif_error error = heif_context_read_from_file(context.get(), sourcePath.constData(), nullptr);
    if (error.code != heif_error_Ok) {
        result.error = errorText(error);
        return result;
    }
    heif_image_handle *rawHandle = nullptr;
    error = heif_context_get_primary_image_handle(context.get(), &rawHandle);
    std::unique_ptr<heif_image_handle, HandleDeleter> handle(rawHandle);
    if (error.code != heif_error_Ok) {
        result.error = errorText(error);
        return result;
    }
    heif_image *rawImage = nullptr;
    error = heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr);
    std::unique_ptr<heif_image, ImageDeleter> image(rawImage);
    if (error.code != heif_error_Ok) {
        result.error = errorText(error);
        return result;
    }
    int stride = 0;
    const uint8_t *pixels = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int width = heif_image_get_primary_width(image.get());
    const int height = heif_image_get_primary_height(image.get());
    if (!pixels || width <= 0 || height <= 0) {
        result.error = u"image vide"_s;
        return result;
    }
    // A view of libheif's pixels: nothing is copied before the encoder reads them.
    const QImage picture(pixels, width, height, stride, QImage::Format_RGB888);

    if (!QDir().mkpath(folder)) {
        result.error = u"dossier « %1 » impossible à créer"_s.arg(folder);
        return result;
    }
    QTemporaryFile file(QDir(folder).filePath(QFileInfo(source).completeBaseName() + u"-XXXXXX.jpg"_s));
    file.setAutoRemove(false);
    if (!file.open()) {
        result.error = file.errorString();
        return result;
    }
    QImageWriter writer(&file, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(picture)) {
        result.error = writer.errorString();
        file.remove();
        return result;
    }
    file.close();
    result.path = file.fileName();
    return result;
}

QFuture<Conversion> convertToJpegInBackground(const QString &source, const QString &folder, int quality)
{
    return QtConcurrent::run([source, folder, quality] { return convertToJpeg(source, folder, quality); });
}

} // namespace heif_converter
