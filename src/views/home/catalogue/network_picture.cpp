/*
 * Fetches pictures from the server and shows them, keeping each picture's bytes on disk under a
 * hash of its address and its decoded images in memory, keyed by address and shape. A view asks
 * PictureCache::request for its shape. The cache then either decodes the disk copy on its worker
 * pool or queues a network fetch (at most fetchesAtOnce run at a time), decodes the fetched bytes,
 * writes them to disk and emits ready or failed. The bookkeeping sets and the memory cache are
 * used only from the interface thread: workers get copies of the path, shapes and bytes and hand
 * back a Decoded through a watcher. A generation counter lets forgetMemory drop the results of
 * decodings begun before it. NetworkPictureView collects its resizes into one queued settle, then
 * shows the cached picture or requests it.
 */
#include "views/home/catalogue/network_picture.h"

#include "services/api_core.h"
#include "services/catalogue/picture_service.h"
#include "views/base/icons.h"
#include "views/base/theme.h"
#include "views/widgets/progress_spinner.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFutureWatcher>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Decoded pictures kept in memory, by their size in bytes: the covers of a thousand-model grid, or a few dozen
// full-width carousel pages.
constexpr qsizetype memoryBudget = 128 * 1024 * 1024;

// Key for what concerns a picture whatever its shape: its fetch entry and its failure.
QString keyOf(const QUrl &url)
{
    return url.toString(QUrl::FullyEncoded);
}

// One memory and decoding entry per shape a picture is shown in, e.g. "<address> 200x150 r16 @2",
// or "<address> 200x150 r16t @2" when only the top corners are rounded.
QString keyOf(const QUrl &url, const PictureShape &shape)
{
    return keyOf(url) + u' ' + shape.key();
}

qsizetype costOf(const QImage &image)
{
    // QCache evicts by the sum of costs against memoryBudget; a 400x300 ARGB32 picture costs
    // 480000. The floor of 1 keeps every entry counted.
    return std::max<qsizetype>(1, image.sizeInBytes());
}

// For topOnly, a plain rectangle over the lower half is added; under the winding fill the union
// squares off the bottom corners while the top ones stay rounded. With the default odd-even fill
// the overlap would be a hole.
QPainterPath outline(const QRectF &rect, qreal radius, bool topOnly)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(rect, radius, radius);
    if (topOnly && radius > 0)
        path.addRect(rect.adjusted(0, rect.height() / 2, 0, 0));
    return path;
}

} // namespace

// The size and radius are both scaled to device pixels, and a ratio of 0 or less counts as 1. E.g.
// 150x100 at ratio 1.5 with radius 8 gives 225x150, radius 12.
PictureShape PictureShape::of(const QSize &logical, qreal ratio, qreal radius, bool topOnly)
{
    const qreal scale = ratio > 0 ? ratio : 1;
    return PictureShape{QSize(qRound(logical.width() * scale), qRound(logical.height() * scale)), radius * scale,
                        topOnly, scale};
}

QString PictureShape::key() const
{
    return u"%1x%2 r%3%4 @%5"_s.arg(size.width())
        .arg(size.height())
        .arg(radius)
        .arg(topOnly ? u"t"_s : QString())
        .arg(devicePixelRatio);
}

namespace network_picture {

// Example: a 1200x800 JPEG for a 300x300 shape is scaled to 450x300, clipped at (75, 0) to
// 300x300, and its corners are then rounded.
QImage decodeCover(const QByteArray &bytes, const PictureShape &shape)
{
    if (bytes.isEmpty() || shape.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
    const QSize full = reader.size();
    QImage image;
    if (full.isValid() && !full.isEmpty()) {
        // Scaled in the decoder where the format allows it (JPEG by eighths), then cropped to the shape.
        const QSize scaled = full.scaled(shape.size, Qt::KeepAspectRatioByExpanding).expandedTo(shape.size);
        reader.setScaledSize(scaled);
        reader.setScaledClipRect(
            QRect(QPoint((scaled.width() - shape.size.width()) / 2, (scaled.height() - shape.size.height()) / 2),
                  shape.size));
        image = reader.read();
    } else {
        // Formats whose size is unknown before reading are decoded whole, then scaled and cropped
        // the same way in memory.
        image = reader.read();
        if (!image.isNull()) {
            const QImage scaled = image.scaled(shape.size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            image = scaled.copy(
                QRect(QPoint((scaled.width() - shape.size.width()) / 2, (scaled.height() - shape.size.height()) / 2),
                      shape.size));
        }
    }
    if (image.isNull())
        return {};
    // Forced to exactly the shape's size, so that the view can draw it as a plain copy when the
    // sizes match.
    if (image.size() != shape.size)
        image = image.scaled(shape.size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The outline is filled opaque into a transparent image, and SourceIn then keeps the picture
    // only where that mask is opaque. Outside the corners stays transparent.
    if (shape.radius > 0) {
        QImage rounded(shape.size, QImage::Format_ARGB32_Premultiplied);
        rounded.fill(Qt::transparent);
        QPainter painter(&rounded);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(outline(QRectF(QPointF(0, 0), QSizeF(shape.size)), shape.radius, shape.topOnly), Qt::black);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.drawImage(0, 0, image);
        painter.end();
        image = std::move(rounded);
    } else {
        // Premultiplied ARGB32 and RGB32 are the formats QPainter draws without converting.
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    }
    // Gives deviceIndependentSize the logical size, which paintCover and the view's painting rely
    // on.
    image.setDevicePixelRatio(shape.devicePixelRatio);
    return image;
}

// Example: an image of logical size 150x100 in a 200x200 rect is drawn at 300x200, 50 units out on
// each side and clipped.
void paintCover(QPainter &painter, const QRectF &rect, const QImage &image, qreal radius, bool topOnly)
{
    if (image.isNull() || rect.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (radius > 0)
        painter.setClipPath(outline(rect, radius, topOnly).simplified());
    else
        painter.setClipRect(rect);
    const QSizeF size = QSizeF(image.deviceIndependentSize()).scaled(rect.size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target(rect.center().x() - size.width() / 2, rect.center().y() - size.height() / 2, size.width(),
                        size.height());
    painter.drawImage(target, image);
    painter.restore();
}

} // namespace network_picture

// What a worker hands back: the pictures decoded for the shapes asked, in their order.
struct PictureCache::Decoded
{
    QList<PictureShape> shapes;
    QList<QImage> images;
    // Set when no fetched bytes were given: the bytes are read from the disk copy.
    bool fromDisk = false;
    bool unreadable = false; // no shape could be decoded
    // m_generation when the job started; settle ignores the images when it has changed since.
    int generation = 0;
    QByteArray bytes; // what was fetched, to be stored
};

PictureCache &PictureCache::shared()
{
    // Created on first call, with the application object as parent.
    static PictureCache *cache
        = new PictureCache(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + u"/pictures"_s, qApp);
    return *cache;
}

PictureCache::PictureCache(const QString &folder, QObject *parent) : QObject(parent), m_folder(folder)
{
    m_memory.setMaxCost(memoryBudget);
    // One core stays free for the interface, but for a machine of two: a screenful of covers arrives in a burst
    // while the interface waits for it, and one worker alone leaves most of it decoding after the last one came.
    const int cores = QThread::idealThreadCount();
    // E.g. 8 cores give 7 workers, 2 give 2, 1 gives 1.
    m_workers.setMaxThreadCount(cores > 2 ? cores - 1 : std::max(1, cores));
}

PictureCache::~PictureCache()
{
    // Lets running reads, decodes and writes finish before the members go.
    m_workers.waitForDone();
}

QString PictureCache::fileFor(const QUrl &url) const
{
    // A SHA-256 hex name of 64 characters: fixed length, and only characters any file name can
    // hold.
    const QByteArray digest = QCryptographicHash::hash(url.toEncoded(), QCryptographicHash::Sha256).toHex();
    return m_folder + u'/' + QString::fromLatin1(digest);
}

void PictureCache::setFolder(const QString &folder)
{
    m_folder = folder;
    // Bumping the generation drops decodings of the old folder's copies.
    forgetMemory();
}

// Fetches in flight and queued are kept: their results still arrive. The generation makes settle
// treat them as asked before this call.
void PictureCache::forgetMemory()
{
    m_memory.clear();
    m_failed.clear();
    m_decoding.clear();
    ++m_generation;
}

// QImage is implicitly shared, so the caller keeps its picture even if the cache evicts the entry.
QImage PictureCache::picture(const QUrl &url, const PictureShape &shape)
{
    if (const QImage *held = m_memory.object(keyOf(url, shape)))
        return *held;
    return {};
}

// Checked from most to least settled, so a shape held in memory reads Ready even if a later fetch
// of the address failed.
PictureCache::State PictureCache::state(const QUrl &url, const PictureShape &shape) const
{
    const QString key = keyOf(url, shape);
    if (m_memory.contains(key))
        return State::Ready;
    const QString address = keyOf(url);
    if (m_failed.contains(address))
        return State::Failed;
    if (m_decoding.contains(key) || m_fetching.contains(address))
        return State::Loading;
    return State::Absent;
}

// A shape already held or being decoded, or an address failed in this run, is not asked again. A
// shape of an address on its way joins that fetch's list. Otherwise the disk copy is decoded, or
// else the fetch starts with this shape as its first waiter.
void PictureCache::request(const QUrl &url, const PictureShape &shape)
{
    const QString key = keyOf(url, shape);
    const QString address = keyOf(url);
    if (shape.isEmpty() || m_memory.contains(key) || m_decoding.contains(key) || m_failed.contains(address))
        return;
    // The entry also lasts while the fetched bytes are decoded and written, until store takes it,
    // so shapes asked meanwhile wait for the disk copy.
    if (auto fetching = m_fetching.find(address); fetching != m_fetching.end()) {
        if (!fetching->contains(shape))
            fetching->append(shape);
        return;
    }
    if (QFile::exists(fileFor(url))) {
        decode(url, {shape}, {});
        return;
    }
    m_fetching.insert(address, {shape});
    fetch(url);
}

void PictureCache::fetch(const QUrl &url)
{
    m_queued.append(url);
    fetchQueued();
}

void PictureCache::fetchQueued()
{
    // E.g. ten requests in one burst start six fetches; each one that ends starts the next queued
    // one.
    while (m_fetchesUnderWay < fetchesAtOnce && !m_queued.isEmpty()) {
        ++m_fetchesUnderWay;
        // Not awaited: the coroutine resumes by itself when the answer comes.
        fetchNow(m_queued.takeFirst());
    }
}

QCoro::Task<void> PictureCache::fetchNow(QUrl url)
{
    const QPointer<PictureCache> self(this);
    const std::optional<QByteArray> bytes = co_await picture_service::fetchPicture(url);
    // The cache was destroyed while waiting: no member may be touched.
    if (!self)
        co_return;
    // Freed before anything else, so the next queued fetch starts whether this one failed or not.
    --m_fetchesUnderWay;
    fetchQueued();
    if (!bytes) {
        // The address stays failed until forgetMemory, so request refuses it. The waiting shapes
        // are dropped with the entry.
        m_fetching.remove(keyOf(url));
        m_failed.insert(keyOf(url));
        Q_EMIT failed(url);
        co_return;
    }
    // The address stays "on its way" until its copy is on disk; shapes asked for meanwhile wait for it.
    decode(url, m_fetching.value(keyOf(url)), *bytes);
}

void PictureCache::decode(const QUrl &url, const QList<PictureShape> &shapes, const QByteArray &fetched)
{
    // Marked before the job starts, so requests for the same shape are ignored until settle.
    for (const PictureShape &shape : shapes)
        m_decoding.insert(keyOf(url, shape));
    const QString path = fileFor(url);
    const int generation = m_generation;
    // Everything the worker uses is captured by value, and it touches no member.
    QFuture<Decoded> job = QtConcurrent::run(&m_workers, [path, shapes, fetched, generation] {
        Decoded decoded;
        decoded.shapes = shapes;
        decoded.fromDisk = fetched.isEmpty();
        decoded.generation = generation;
        decoded.bytes = fetched;
        if (decoded.fromDisk) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                decoded.bytes = file.readAll();
        }
        // Stays true only when no shape gave an image.
        decoded.unreadable = true;
        for (const PictureShape &shape : shapes) {
            decoded.images.append(network_picture::decodeCover(decoded.bytes, shape));
            decoded.unreadable = decoded.unreadable && decoded.images.constLast().isNull();
        }
        if (decoded.unreadable && decoded.fromDisk)
            QFile::remove(path); // a damaged copy is fetched again
        // Disk bytes are not carried back: only fetched bytes are stored.
        if (decoded.fromDisk)
            decoded.bytes.clear();
        return decoded;
    });
    auto *watcher = new QFutureWatcher<Decoded>(this);
    // The result is handed to settle on the interface thread.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, url] {
        watcher->deleteLater();
        settle(url, watcher->result());
    });
    watcher->setFuture(job);
}

void PictureCache::store(const QUrl &url, const QByteArray &bytes)
{
    const QString path = fileFor(url);
    const QString folder = m_folder;
    // Written under another name and then renamed, so that a copy is whole or absent; a cache needs no flush to
    // the disk (a copy cut short by a crash reads as damaged and is fetched again).
    QFuture<void> job = QtConcurrent::run(&m_workers, [path, folder, bytes] {
        // Without the folder there is no copy, and the picture will be fetched again when next
        // asked.
        if (!QDir().mkpath(folder))
            return;
        const QString part = path + u".part"_s;
        QFile file(part);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            file.remove();
            return;
        }
        file.close();
        // QFile::rename does not overwrite an existing file.
        QFile::remove(path);
        if (!QFile::rename(part, path))
            QFile::remove(part);
    });
    auto *watcher = new QFutureWatcher<void>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, url] {
        watcher->deleteLater();
        // Shapes asked for while the copy was being written: decoded from it now.
        const QList<PictureShape> waiting = m_fetching.take(keyOf(url));
        for (const PictureShape &shape : waiting)
            request(url, shape);
    });
    watcher->setFuture(job);
}

void PictureCache::settle(const QUrl &url, const Decoded &decoded)
{
    const QString address = keyOf(url);
    const bool current = decoded.generation == m_generation;
    // A stale result adds nothing to memory: forgetMemory has already cleared its decoding marks.
    if (current) {
        for (qsizetype i = 0; i < decoded.shapes.size(); ++i) {
            const QString key = keyOf(url, decoded.shapes[i]);
            m_decoding.remove(key);
            if (!decoded.images[i].isNull())
                m_memory.insert(key, new QImage(decoded.images[i]), costOf(decoded.images[i]));
        }
    }
    if (decoded.unreadable) {
        // Bytes straight from the server that decode to nothing: the address fails for this run.
        if (!decoded.fromDisk) {
            m_fetching.remove(address);
            m_failed.insert(address);
            Q_EMIT failed(url);
            return;
        }
        // Another request may have found the damaged file gone and started a fetch already. These
        // shapes then join it instead of starting a second one.
        const bool onItsWay = m_fetching.contains(address);
        // operator[] creates the entry when the address is not on its way.
        QList<PictureShape> &wanted = m_fetching[address];
        for (const PictureShape &shape : decoded.shapes) {
            if (!wanted.contains(shape))
                wanted.append(shape);
        }
        if (!onItsWay)
            fetch(url);
        return;
    }
    // A fetched picture stays "on its way" until its copy is on disk; shapes asked for meanwhile wait for it.
    if (!decoded.fromDisk)
        store(url, decoded.bytes);
    // Emitted while a fetched picture's copy may still be being written.
    if (current) {
        Q_EMIT ready(url);
        return;
    }
    // Asked for before memory was forgotten: what is still wanted is asked for again.
    for (const PictureShape &shape : decoded.shapes)
        request(url, shape);
}

NetworkPictureView::NetworkPictureView(char16_t errorIcon, QWidget *parent)
    : QWidget(parent), m_errorIcon(errorIcon), m_spinner(new ProgressSpinner(colours::indigo, this))
{
    m_spinner->setFixedSize(22, 22);
    connect(&PictureCache::shared(), &PictureCache::ready, this, [this](const QUrl &url) {
        if (m_url == url)
            settle();
    });
    connect(&PictureCache::shared(), &PictureCache::failed, this, [this](const QUrl &url) {
        if (m_url == url)
            setStatus(Status::Failed);
    });
}

void NetworkPictureView::setPath(const QString &path)
{
    m_url = api::pictureAddress(path);
    // Cleared so that the previous path's picture is not shown while the new one loads.
    m_image = QImage();
    if (!m_url) {
        setStatus(Status::Failed);
        return;
    }
    // Loading is set first, because settleLater does nothing while the status is Failed.
    setStatus(Status::Loading);
    settleLater();
}

void NetworkPictureView::setCornerRadius(qreal radius, bool topOnly)
{
    m_radius = radius;
    m_topOnly = topOnly;
    // A new radius is a new shape and a new decode. Until it is there, the current picture is
    // painted through paintCover with the new corners.
    settleLater();
    update();
}

PictureShape NetworkPictureView::shape() const
{
    return PictureShape::of(size(), devicePixelRatioF(), m_radius, m_topOnly);
}

void NetworkPictureView::settleLater()
{
    // A page is often resized several times while it is laid out: the picture is asked for once, at the last size.
    if (m_settlePending || !m_url || m_status == Status::Failed)
        return;
    // Several resizes in one pass of the event loop lead to one settle, run at the last size.
    m_settlePending = true;
    QMetaObject::invokeMethod(this, &NetworkPictureView::settle, Qt::QueuedConnection);
}

void NetworkPictureView::settle()
{
    m_settlePending = false;
    // Hidden views ask for nothing; showEvent settles them when they appear.
    if (!m_url || !isVisible())
        return;
    const PictureShape wanted = shape();
    if (wanted.isEmpty())
        return;
    PictureCache &cache = PictureCache::shared();
    const QImage image = cache.picture(*m_url, wanted);
    if (!image.isNull()) {
        m_image = image;
        setStatus(Status::Shown);
        return;
    }
    if (cache.state(*m_url, wanted) == PictureCache::State::Failed) {
        setStatus(Status::Failed);
        return;
    }
    // A picture decoded for an older size stays shown until the new one is there.
    if (m_image.isNull())
        setStatus(Status::Loading);
    // The ready signal calls settle again, which then finds the picture in memory.
    cache.request(*m_url, wanted);
}

void NetworkPictureView::setStatus(Status status)
{
    m_status = status;
    m_spinner->setVisible(status == Status::Loading);
    update();
}

void NetworkPictureView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_status != Status::Failed)
        settleLater();
}

void NetworkPictureView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Centred: a 100-wide view puts the 22-wide spinner at x 39.
    m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
    // A resize while hidden waits for showEvent.
    if (isVisible())
        settleLater();
}

void NetworkPictureView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF area = rect();
    if (m_status == Status::Shown) {
        // At its own shape the picture is already cropped and rounded, so it is copied as it is.
        if (m_image.size() == shape().size)
            painter.drawImage(QPointF(0, 0), m_image);
        else
            network_picture::paintCover(painter, area, m_image, m_radius, m_topOnly);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    // The placeholder takes the same outline as the picture.
    painter.fillPath(outline(area, m_radius, m_topOnly).simplified(), colours::grey300.lighter(106));
    if (m_status == Status::Failed) {
        // A third of the smaller side, kept within 16 and 64: 300x150 gives 50, 30x30 gives 16.
        const int side = std::clamp(std::min(width(), height()) / 3, 16, 64);
        const QPixmap glyph = icons::icon(m_errorIcon, colours::grey).pixmap(side, side);
        painter.drawPixmap(QPointF(area.center().x() - side / 2.0, area.center().y() - side / 2.0), glyph);
    }
}
