#pragma once

#include <QCache>
#include <QColor>
#include <QCoroTask>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QSet>
#include <QString>
#include <QThreadPool>
#include <QUrl>
#include <QWidget>

#include <optional>

class QPainter;
class ProgressSpinner;

// How a picture is shown: the rectangle it covers, in device pixels, and its rounded corners. A picture is decoded
// once for each shape it is shown in, so that painting it is a plain copy.
struct PictureShape
{
    QSize size; // device pixels
    qreal radius = 0; // device pixels
    bool topOnly = false; // only the top corners are rounded
    qreal devicePixelRatio = 1;

    // The shape of `logical` (device-independent units) on a screen of `ratio`, corners rounded `radius` units.
    static PictureShape of(const QSize &logical, qreal ratio, qreal radius = 0, bool topOnly = false);
    bool isEmpty() const { return size.isEmpty(); }
    QString key() const;
    friend bool operator==(const PictureShape &, const PictureShape &) = default;
};

namespace network_picture {

// Reads the picture in `bytes` scaled so that it covers `shape` (keeping its proportions, the overflow cropped
// evenly, JPEG scaled down in its decoder), with the corners of the shape rounded; a null image when the bytes are
// no picture. Touches nothing shared: safe on any thread.
QImage decodeCover(const QByteArray &bytes, const PictureShape &shape);

// Paints `image` so that it covers `rect` (scaled keeping its proportions, the overflow cropped, centred), inside
// the corners rounded `radius` (top corners only when `topOnly`). For pictures that are not held at their shown size.
void paintCover(QPainter &painter, const QRectF &rect, const QImage &image, qreal radius = 0, bool topOnly = false);

} // namespace network_picture

// The pictures of the server (model pictures, the workshop's logo), fetched without authorisation and kept: their
// bytes on disk in the application's cache folder, so that a picture is fetched once across runs, and in memory
// decoded at the sizes they were shown in lately. Reading the disk copy and decoding run on worker threads (bytes
// in, picture out); everything else runs on the interface thread. Only pictures go through it: the REST answers are
// never cached.
class PictureCache final : public QObject
{
    Q_OBJECT
public:
    enum class State { Absent, Loading, Ready, Failed };
    // Pictures fetched at once, each on a connection of its own, as many as a browser opens to one server; the
    // others wait their turn in the order asked, so that a grid scrolled fast does not open a connection per card.
    static constexpr int fetchesAtOnce = 6;

    // The application's cache, in "<cache folder>/pictures".
    static PictureCache &shared();

    explicit PictureCache(const QString &folder, QObject *parent = nullptr);
    ~PictureCache() override;

    // The picture of `url` decoded for `shape` when memory holds it; a null image otherwise (see request()).
    QImage picture(const QUrl &url, const PictureShape &shape);
    State state(const QUrl &url, const PictureShape &shape) const;
    // Makes the picture of `url` at hand for `shape`: decoded from the disk copy, or fetched first, unless it is
    // held, on its way, or failed in this run. `ready` or `failed` follows.
    void request(const QUrl &url, const PictureShape &shape);

    QString folder() const { return m_folder; }
    // Uses another folder (tests) and forgets what memory held.
    void setFolder(const QString &folder);
    // Forgets the decoded pictures and the failures, as a new run would; the disk copies stay.
    void forgetMemory();
    // The file that holds the copy of `url`.
    QString fileFor(const QUrl &url) const;

Q_SIGNALS:
    void ready(const QUrl &url);
    void failed(const QUrl &url);

private:
    struct Decoded;
    void fetch(const QUrl &url);
    void fetchQueued();
    QCoro::Task<void> fetchNow(QUrl url);
    void decode(const QUrl &url, const QList<PictureShape> &shapes, const QByteArray &fetched);
    void store(const QUrl &url, const QByteArray &bytes);
    void settle(const QUrl &url, const Decoded &decoded);

    QString m_folder;
    QCache<QString, QImage> m_memory;
    // Addresses on their way from the server, with the shapes asked for meanwhile.
    QHash<QString, QList<PictureShape>> m_fetching;
    QList<QUrl> m_queued; // to be fetched, in the order asked
    int m_fetchesUnderWay = 0;
    QSet<QString> m_decoding; // address and shape
    QSet<QString> m_failed; // addresses
    int m_generation = 0; // counts forgetMemory(): decodings started before it are dropped
    QThreadPool m_workers;
};

// A picture of the server at the root address followed by the record's path: a light-grey box with a small spinner
// while it loads, the picture covering the widget once it is there, and a light-grey box with `errorIcon` when it
// cannot be had (a fetch that failed, an empty path, or a path that would leave the server). It is fetched when the
// widget is first shown, not before.
class NetworkPictureView final : public QWidget
{
    Q_OBJECT
public:
    enum class Status { Loading, Shown, Failed };

    explicit NetworkPictureView(char16_t errorIcon, QWidget *parent = nullptr);

    // The record's path ("/storage/catalogues/models/3/1.png").
    void setPath(const QString &path);
    void setCornerRadius(qreal radius, bool topOnly = false);
    Status status() const { return m_status; }
    std::optional<QUrl> address() const { return m_url; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    PictureShape shape() const;
    void settleLater();
    void settle();
    void setStatus(Status status);

    char16_t m_errorIcon;
    std::optional<QUrl> m_url;
    QImage m_image; // at the widget's shape, or at an older one until the new one is decoded
    Status m_status = Status::Loading;
    ProgressSpinner *m_spinner;
    qreal m_radius = 0;
    bool m_topOnly = false;
    bool m_settlePending = false;
};
