#pragma once

#include <QCache>
#include <QColor>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <optional>

class QPainter;
class ProgressSpinner;

// The pictures of the server (model pictures, the workshop's logo), fetched without authorisation and kept: on
// disk in the application's cache folder, so that a picture is fetched once across runs, and decoded in memory
// for the pictures shown lately. Only pictures go through it: the REST answers are never cached.
class PictureCache final : public QObject
{
    Q_OBJECT
public:
    enum class State { Absent, Loading, Ready, Failed };

    // The application's cache, in "<cache folder>/pictures".
    static PictureCache &shared();

    explicit PictureCache(const QString &folder, QObject *parent = nullptr);

    // The picture when it is at hand, in memory or on disk; a null image otherwise.
    QImage picture(const QUrl &url);
    State state(const QUrl &url) const;
    // Starts fetching `url` unless the picture is at hand, already on its way, or failed in this run.
    void fetch(const QUrl &url);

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
    void keep(const QString &key, const QImage &image);

    QString m_folder;
    QCache<QString, QImage> m_memory;
    QSet<QString> m_loading;
    QSet<QString> m_failed;
};

namespace network_picture {

// Paints `image` so that it covers `rect` (scaled keeping its proportions, the overflow cropped, centred), inside
// the corners rounded `radius` (top corners only when `topOnly`).
void paintCover(QPainter &painter, const QRectF &rect, const QImage &image, qreal radius = 0, bool topOnly = false);

} // namespace network_picture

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
    void settle();
    void setStatus(Status status);

    char16_t m_errorIcon;
    std::optional<QUrl> m_url;
    QImage m_image;
    Status m_status = Status::Loading;
    ProgressSpinner *m_spinner;
    qreal m_radius = 0;
    bool m_topOnly = false;
};
