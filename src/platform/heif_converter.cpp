/*
 * Converts a HEIF picture to a JPEG file through libheif, which is loaded at run time by QLibrary
 * rather than linked. heif() resolves the needed functions once into a shared Heif table.
 * convertToJpeg checks that table, then reads the file, takes its primary image, decodes it to
 * interleaved RGB, wraps the pixels in a QImage and writes them to a new file with a unique name.
 * Each libheif object is held by a unique_ptr whose deleter calls back into the table, so every
 * early return frees what was allocated. convertToJpegInBackground runs the same work on Qt's
 * thread pool.
 */
#include "platform/heif_converter.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QLibrary>
#include <QTemporaryFile>
#include <QtConcurrent/QtConcurrentRun>

#include <libheif/heif.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace heif_converter {

namespace {

// libheif and its codecs are large and set themselves up as they load; most sessions never convert a picture, so
// they are loaded at the first conversion rather than with the application.
struct Heif
{
    // Each pointer has the exact type of the libheif function it stands for, and stays null when
    // the library or that symbol is not found.
    decltype(&::heif_context_alloc) contextAlloc = nullptr;
    decltype(&::heif_context_free) contextFree = nullptr;
    decltype(&::heif_context_read_from_file) readFromFile = nullptr;
    decltype(&::heif_context_get_primary_image_handle) primaryImageHandle = nullptr;
    decltype(&::heif_image_handle_release) handleRelease = nullptr;
    decltype(&::heif_decode_image) decodeImage = nullptr;
    decltype(&::heif_image_release) imageRelease = nullptr;
    decltype(&::heif_image_get_plane_readonly) planeReadonly = nullptr;
    decltype(&::heif_image_get_primary_width) primaryWidth = nullptr;
    decltype(&::heif_image_get_primary_height) primaryHeight = nullptr;

    // All ten must be present: one missing symbol makes the whole library count as absent, so
    // convertToJpeg never calls through a null pointer.
    bool loaded() const
    {
        return contextAlloc && contextFree && readFromFile && primaryImageHandle && handleRelease && decodeImage
            && imageRelease && planeReadonly && primaryWidth && primaryHeight;
    }
};

template<typename Function>
void resolve(QLibrary &library, const char *name, Function &function)
{
    // QLibrary::resolve gives null for an unknown symbol, which loaded() then catches.
    function = reinterpret_cast<Function>(library.resolve(name));
}

// Loaded once, by the first conversion, whichever thread it runs on; the library stays loaded.
const Heif &heif()
{
    // A function-local static is initialised once, even when several threads convert at the same
    // time; the other threads wait for the result.
    static const Heif functions = [] {
        Heif loaded;
        // The major version sits in the top byte of LIBHEIF_NUMERIC_VERSION, so the library file
        // with the same major version as the headers is requested.
        QLibrary library(u"heif"_s, LIBHEIF_NUMERIC_VERSION >> 24);
        // On failure the table stays all null and, being static, is never retried in this process.
        if (!library.load())
            return loaded;
        resolve(library, "heif_context_alloc", loaded.contextAlloc);
        resolve(library, "heif_context_free", loaded.contextFree);
        resolve(library, "heif_context_read_from_file", loaded.readFromFile);
        resolve(library, "heif_context_get_primary_image_handle", loaded.primaryImageHandle);
        resolve(library, "heif_image_handle_release", loaded.handleRelease);
        resolve(library, "heif_decode_image", loaded.decodeImage);
        resolve(library, "heif_image_release", loaded.imageRelease);
        resolve(library, "heif_image_get_plane_readonly", loaded.planeReadonly);
        resolve(library, "heif_image_get_primary_width", loaded.primaryWidth);
        resolve(library, "heif_image_get_primary_height", loaded.primaryHeight);
        // The QLibrary object goes out of scope here, but destroying it does not unload the
        // library, so the resolved pointers stay valid.
        return loaded;
    }();
    return functions;
}

struct ContextDeleter
{
    // The deleters reach libheif through heif(). A unique_ptr only calls them for a non-null
    // object, which exists only after loaded() was true.
    void operator()(heif_context *context) const { heif().contextFree(context); }
};
struct HandleDeleter
{
    void operator()(heif_image_handle *handle) const { heif().handleRelease(handle); }
};
struct ImageDeleter
{
    void operator()(heif_image *image) const { heif().imageRelease(image); }
};

QString errorText(const heif_error &error)
{
    // A null message becomes an empty string.
    return QString::fromUtf8(error.message ? error.message : "");
}

} // namespace

Conversion convertToJpeg(const QString &source, const QString &folder, int quality)
{
    Conversion result;
    const Heif &library = heif();
    if (!library.loaded()) {
        result.error = u"lecteur HEIF introuvable (libheif)"_s;
        return result;
    }
    // The context is owned from here, so every return below frees it; a null pointer means libheif
    // could not allocate one.
    std::unique_ptr<heif_context, ContextDeleter> context(library.contextAlloc());
    if (!context) {
        result.error = u"mémoire insuffisante"_s;
        return result;
    }
    // QFile::encodeName gives the path in the file system's encoding, as the C API needs it.
    const QByteArray sourcePath = QFile::encodeName(source);
    heif_error error = library.readFromFile(context.get(), sourcePath.constData(), nullptr);
    if (error.code != heif_error_Ok) {
        result.error = errorText(error);
        return result;
    }
    heif_image_handle *rawHandle = nullptr;
    error = library.primaryImageHandle(context.get(), &rawHandle);
    // The handle is wrapped before the error check, so it is released on every path; a null handle
    // never reaches the deleter.
    std::unique_ptr<heif_image_handle, HandleDeleter> handle(rawHandle);
    if (error.code != heif_error_Ok) {
        result.error = errorText(error);
        return result;
    }
    heif_image *rawImage = nullptr;
    // Decoding to interleaved RGB gives three bytes per pixel, the layout QImage::Format_RGB888
    // expects below.
    error = library.decodeImage(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr);
    std::unique_ptr<heif_image, ImageDeleter> image(rawImage);
    if (error.code != heif_error_Ok) {
        result.error = errorText(error);
        return result;
    }
    // Stride is the byte length of one row, which can exceed the width times three; passing it on
    // keeps the rows aligned in the QImage.
    int stride = 0;
    const uint8_t *pixels = library.planeReadonly(image.get(), heif_channel_interleaved, &stride);
    const int width = library.primaryWidth(image.get());
    const int height = library.primaryHeight(image.get());
    // A missing plane or a zero size is reported as an error instead of writing an empty JPEG.
    if (!pixels || width <= 0 || height <= 0) {
        result.error = u"image vide"_s;
        return result;
    }
    // A view of libheif's pixels: nothing is copied before the encoder reads them.
    const QImage picture(pixels, width, height, stride, QImage::Format_RGB888);

    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        result.error = u"dossier « %1 » impossible à créer"_s.arg(folder);
        return result;
    }
    // QTemporaryFile replaces XXXXXX with unique characters. For "/in/IMG.0001.HEIC" the name
    // starts with "IMG.0001-" and ends with ".jpg" inside folder.
    QTemporaryFile file(QDir(folder).filePath(QFileInfo(source).completeBaseName() + u"-XXXXXX.jpg"_s));
    // Without this, the JPEG would be deleted when file goes out of scope at the return.
    file.setAutoRemove(false);
    // open() creates the file under its generated name, so no existing file is touched.
    if (!file.open()) {
        result.error = file.errorString();
        return result;
    }
    // The "jpeg" format is forced whatever the extension, and quality goes straight to the
    // encoder.
    QImageWriter writer(&file, "jpeg");
    writer.setQuality(quality);
    // image was declared before picture, so it is destroyed after it and the borrowed pixels stay
    // valid while the writer encodes them.
    if (!writer.write(picture)) {
        result.error = writer.errorString();
        // A partly written file is removed, so a failed conversion leaves nothing in folder.
        file.remove();
        return result;
    }
    // Closing flushes the data before the path is handed back; fileName() is the generated name,
    // not the template.
    file.close();
    result.path = file.fileName();
    return result;
}

QFuture<Conversion> convertToJpegInBackground(const QString &source, const QString &folder, int quality)
{
    // source and folder are captured by copy, so the caller's strings may go away before the
    // worker runs.
    return QtConcurrent::run([source, folder, quality] { return convertToJpeg(source, folder, quality); });
}

} // namespace heif_converter
