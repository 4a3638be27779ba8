/*
 * Fetches server pictures once and keeps them twice: the raw bytes on disk, in a file named by the
 * SHA-256 hex digest of the encoded URL, and decoded images in a QCache whose cost is each image's
 * size in bytes. The sets m_loading and m_failed track the requests in flight and the failures of
 * this run by URL key. fetch therefore starts at most one request per key and does not retry a
 * failure until forgetMemory or setFolder clears it. NetworkPictureView goes through settle, which
 * reads memory and then disk, and otherwise starts a fetch and waits for the cache's ready or
 * failed signal for its own URL.
 */
#include "views/widgets/network_picture.h"

#include "services/api_core.h"
#include "views/icons.h"
#include "views/theme.h"
#include "views/widgets/progress_spinner.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

// Decoded pictures kept in memory, by their size in bytes.
constexpr qsizetype memoryBudget = 96 * 1024 * 1024;

// Memory, loading and failure entries share this string key; disk files use a hash of the URL's
// encoded bytes instead.
QString keyOf(const QUrl &url)
{
    return url.toString(QUrl::FullyEncoded);
}

// A floor of 1 keeps every entry costing something against the cache budget.
qsizetype costOf(const QImage &image)
{
    return std::max<qsizetype>(1, image.sizeInBytes());
}

} // namespace

PictureCache &PictureCache::shared()
{
    // Created on first use and parented to qApp, so it is deleted with the application object.
    static PictureCache *cache
        = new PictureCache(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + u"/pictures"_s, qApp);
    return *cache;
}

PictureCache::PictureCache(const QString &folder, QObject *parent) : QObject(parent), m_folder(folder)
{
    m_memory.setMaxCost(memoryBudget);
}

QString PictureCache::fileFor(const QUrl &url) const
{
    // The digest gives a flat name of 64 hex characters, so no character of the URL itself reaches
    // the file system.
    const QByteArray digest = QCryptographicHash::hash(url.toEncoded(), QCryptographicHash::Sha256).toHex();
    return m_folder + u'/' + QString::fromLatin1(digest);
}

void PictureCache::setFolder(const QString &folder)
{
    m_folder = folder;
    forgetMemory();
}

void PictureCache::forgetMemory()
{
    m_memory.clear();
    m_failed.clear();
}

void PictureCache::keep(const QString &key, const QImage &image)
{
    // QCache owns the new copy and may evict older images; an image whose cost alone exceeds the
    // 96 MiB budget is not kept at all.
    m_memory.insert(key, new QImage(image), costOf(image));
}

QImage PictureCache::picture(const QUrl &url)
{
    const QString key = keyOf(url);
    // A copy is returned because the cached entry can be evicted by a later insert.
    if (const QImage *held = m_memory.object(key))
        return *held;
    const QString path = fileFor(url);
    // picture never fetches; on a null result it is up to the caller to call fetch.
    if (!QFile::exists(path))
        return {};
    QImage image(path);
    if (image.isNull()) {
        QFile::remove(path); // a damaged copy is fetched again
        return {};
    }
    keep(key, image);
    return image;
}

PictureCache::State PictureCache::state(const QUrl &url) const
{
    const QString key = keyOf(url);
    // A copy in memory or on disk is checked first, so it counts as ready whatever the loading and
    // failure sets hold.
    if (m_memory.contains(key) || QFile::exists(fileFor(url)))
        return State::Ready;
    if (m_loading.contains(key))
        return State::Loading;
    if (m_failed.contains(key))
        return State::Failed;
    return State::Absent;
}

void PictureCache::fetch(const QUrl &url)
{
    const QString key = keyOf(url);
    // When two views show the same URL and both call fetch, only the first starts a request; the
    // second finds the key in m_loading.
    if (m_loading.contains(key) || m_failed.contains(key) || m_memory.contains(key) || QFile::exists(fileFor(url)))
        return;
    m_loading.insert(key);
    QNetworkRequest request(url);
    // The network access manager's own cache is bypassed both for reading and for saving, so the
    // folder here holds the only copy.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    QNetworkReply *reply = api::network().get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply, url, key] {
        // deleteLater rather than delete, because the reply is still emitting finished.
        reply->deleteLater();
        m_loading.remove(key);
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Only an answer with no error and status 200 is read; anything else yields empty bytes
        // and takes the failure path.
        const QByteArray bytes
            = reply->error() == QNetworkReply::NoError && status == 200 ? reply->readAll() : QByteArray();
        const QImage image = bytes.isEmpty() ? QImage() : QImage::fromData(bytes);
        // Bytes that do not decode also count as a failure and are not retried for the rest of the
        // run.
        if (image.isNull()) {
            m_failed.insert(key);
            Q_EMIT failed(url);
            return;
        }
        // Saving is best effort: QSaveFile replaces the target only on commit, so a short write
        // leaves no partial file, and the image is kept in memory and announced either way.
        if (QDir().mkpath(m_folder)) {
            QSaveFile file(fileFor(url));
            if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
                file.commit();
        }
        keep(key, image);
        Q_EMIT ready(url);
    });
}

namespace network_picture {

void paintCover(QPainter &painter, const QRectF &rect, const QImage &image, qreal radius, bool topOnly)
{
    // For example, a 400×200 image in a 100×100 rect scales to 200×100 and is placed 50 px left of
    // the rect, so 50 px are cropped on each side.
    if (image.isNull() || rect.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (radius > 0) {
        QPainterPath clip;
        clip.setFillRule(Qt::WindingFill);
        clip.addRoundedRect(rect, radius, radius);
        // Winding fill unites the square-cornered lower half with the rounded rect, so only the
        // two top corners stay rounded.
        if (topOnly)
            clip.addRect(rect.adjusted(0, rect.height() / 2, 0, 0));
        painter.setClipPath(clip.simplified());
    } else {
        painter.setClipRect(rect);
    }
    const QSizeF size = QSizeF(image.size()).scaled(rect.size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target(rect.center().x() - size.width() / 2, rect.center().y() - size.height() / 2, size.width(),
                        size.height());
    painter.drawImage(target, image);
    painter.restore();
}

} // namespace network_picture

NetworkPictureView::NetworkPictureView(char16_t errorIcon, QWidget *parent)
    : QWidget(parent), m_errorIcon(errorIcon), m_spinner(new ProgressSpinner(colours::indigo, this))
{
    m_spinner->setFixedSize(22, 22);
    // The view hears every ready and failed signal of the shared cache and reacts only to those
    // for its own URL.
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
    // A new path drops the previous image at once; with no address the view goes straight to its
    // error icon.
    m_image = QImage();
    if (!m_url) {
        setStatus(Status::Failed);
        return;
    }
    setStatus(Status::Loading);
    // A hidden view only marks itself as loading; showEvent then calls settle, so fetching waits
    // until the view is shown.
    if (isVisible())
        settle();
}

void NetworkPictureView::setCornerRadius(qreal radius, bool topOnly)
{
    m_radius = radius;
    m_topOnly = topOnly;
    update();
}

void NetworkPictureView::settle()
{
    if (!m_url)
        return;
    PictureCache &cache = PictureCache::shared();
    m_image = cache.picture(*m_url);
    if (!m_image.isNull()) {
        setStatus(Status::Shown);
        return;
    }
    // A failed fetch would refuse to start again, so the error is shown instead of a spinner that
    // would never stop.
    if (cache.state(*m_url) == PictureCache::State::Failed) {
        setStatus(Status::Failed);
        return;
    }
    setStatus(Status::Loading);
    // When a request is already in flight, fetch returns at once, so repeated calls to settle
    // share one request.
    cache.fetch(*m_url);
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
    // Only a view still loading settles when shown; a shown or failed view keeps its state.
    if (m_status == Status::Loading)
        settle();
}

void NetworkPictureView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
}

void NetworkPictureView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();
    if (m_status == Status::Shown) {
        network_picture::paintCover(painter, area, m_image, m_radius, m_topOnly);
        return;
    }
    QPainterPath box;
    box.setFillRule(Qt::WindingFill);
    box.addRoundedRect(area, m_radius, m_radius);
    // The same top-only corner shape as paintCover, so the placeholder matches the picture that
    // replaces it.
    if (m_topOnly && m_radius > 0)
        box.addRect(area.adjusted(0, area.height() / 2, 0, 0));
    painter.fillPath(box.simplified(), colours::grey300.lighter(106));
    if (m_status == Status::Failed) {
        // The icon side is a third of the smaller side, clamped to 16–64: a 120×90 view gives 30,
        // and a 30×30 view gives 16.
        const int side = std::clamp(std::min(width(), height()) / 3, 16, 64);
        const QPixmap glyph = icons::icon(m_errorIcon, colours::grey).pixmap(side, side);
        painter.drawPixmap(QPointF(area.center().x() - side / 2.0, area.center().y() - side / 2.0), glyph);
    }
}
