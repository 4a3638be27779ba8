/*
 * Gathers local pictures for one catalogue model and uploads them in a single request. addImage
 * opens the file dialog, drops unreadable or oversized files and converts HEIC/HEIF files to JPEG
 * on a worker thread into a temporary folder owned by the screen. It then appends what is left to
 * m_pictures and rebuilds the preview list through redraw. Each preview can ask removeImage to
 * drop its entry, and addModelImagesInDataBase sends the whole list and empties it on success.
 * m_picking and m_busy keep picks and uploads from overlapping, and m_converted records which
 * files the screen itself wrote, so only those are ever deleted.
 */
#include "views/home/catalogue/add_images.h"

#include "platform/file_dialogs.h"
#include "platform/heif_converter.h"
#include "services/catalogue/model_image_service.h"
#include "views/base/constants.h"
#include "views/base/icons.h"
#include "views/base/shades.h"
#include "views/base/theme.h"
#include "views/home/catalogue/catalogue_kit.h"
#include "views/widgets/after_press.h"
#include "views/widgets/app_bar.h"
#include "views/widgets/form_page.h"
#include "views/widgets/labels.h"
#include "views/widgets/outcome.h"
#include "views/widgets/page_frame.h"
#include "views/widgets/window_hold.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

// The folder is held through a shared pointer so that a running conversion can keep it alive after
// the screen is gone. QTemporaryDir replaces the XXXXXX with random characters and, by default,
// removes the folder when its last owner lets go of it.
AddImagesScreen::AddImagesScreen(const CatalogueModel &model, QWidget *parent)
    : QWidget(parent), m_model(model),
      m_conversions(std::make_shared<QTemporaryDir>(QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                                                        .filePath(u"ourlette-conversions-XXXXXX"_s))),
      m_title(nullptr), m_list(nullptr)
{
    setObjectName(u"addImagesScreen"_s);
    catalogue_kit::paintWhite(this);
    auto *bar = new AppBar(u"Ajouter des images"_s, this);
    bar->addBackButton();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);

    auto *header = new QHBoxLayout();
    header->setContentsMargins(16, 12, 16, 12);
    m_title = labels::text(QString(), 16, QFont::Bold, shades::grey800, this, u"imagesCountLabel"_s);
    header->addWidget(m_title, 1);
    auto *add = new QPushButton(icons::icon(icons::addPhotoAlternate, colours::white), u"Ajouter une image"_s, this);
    add->setObjectName(u"addPicturePushButton"_s);
    add->setAccessibleName(u"Ajouter une image"_s);
    add->setCursor(Qt::PointingHandCursor);
    add->setStyleSheet(
        theme::sheet(u"QPushButton { background: @grey600; color: white; border: none; border-radius: 8px;"
                     " padding: 8px 14px; font-weight: 600; } QPushButton:focus { border: 2px solid @grey900; }"_s));
    connect(add, &QPushButton::clicked, this, [this] { addImage(); });
    header->addWidget(add);
    column->addLayout(header);

    QScrollArea *scroll = page_frame::scrollArea(u"picturesScrollArea"_s, u"picturesContent"_s, this);
    scroll->setWidgetResizable(true);
    m_list = new QVBoxLayout(scroll->widget());
    m_list->setContentsMargins(16, 0, 16, 16);
    m_list->setSpacing(12);
    column->addWidget(scroll, 1);

    auto *bottom = new QVBoxLayout();
    bottom->setContentsMargins(16, 8, 16, 16);
    m_save = std::make_unique<form_page::SaveButton>(this, u"Enregistrer"_s, colours::orange, u"uploadSpinner"_s);
    m_save->addTo(bottom);
    connect(m_save->button(), &QPushButton::clicked, this, [this] { addModelImagesInDataBase(); });
    column->addLayout(bottom);
    // Called once here so the count label reads "Images (0)" before any pick.
    redraw();
}

AddImagesScreen::~AddImagesScreen() = default;

QString AddImagesScreen::extensionOf(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    // For example "IMG_1.HEIC" gives "heic", and a path without a dot gives the whole path in
    // lower case, which matches neither HEIF extension.
    return (dot < 0 ? path : path.mid(dot + 1)).toLower();
}

void AddImagesScreen::redraw()
{
    m_title->setText(u"Images ("_s + QString::number(m_pictures.size()) + u")"_s);
    // Takes out every item, including the stretch added last time, before rebuilding. The widgets
    // are deleted later because a removal click from one of them may still be running.
    while (QLayoutItem *item = m_list->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    for (int i = 0; i < m_pictures.size(); ++i) {
        auto *picture = new catalogue_kit::LocalPictureView(m_pictures[i], m_list->parentWidget());
        picture->setFixedHeight(300);
        // Each preview captures its position when it is built; every change to m_pictures ends
        // with a redraw, so that position stays current.
        connect(picture, &catalogue_kit::LocalPictureView::removeRequested, this, [this, i] { removeImage(i); });
        m_list->addWidget(picture);
    }
    m_list->addStretch(1);
}

QCoro::Task<std::optional<QString>> AddImagesScreen::convertHeicToJpeg(QString path)
{
    // When the temporary folder could not be created, every HEIF file of the pick is skipped.
    if (!m_conversions->isValid()) {
        qInfo().noquote() << u"Erreur de conversion HEIC -> JPG : "_s + m_conversions->errorString();
        co_return std::nullopt;
    }
    // The worker holds the folder as long as it writes into it: when the screen has gone meanwhile, the folder
    // goes with the JPEG as soon as the worker lets go of it, never before.
    QFuture<heif_converter::Conversion> running = QtConcurrent::run(
        [folder = m_conversions, path] { return heif_converter::convertToJpeg(path, folder->path()); });
    const heif_converter::Conversion conversion = co_await running;
    if (!conversion.path) {
        qInfo().noquote() << u"Erreur de conversion HEIC -> JPG : "_s + conversion.error;
        co_return std::nullopt;
    }
    co_return conversion.path;
}

QCoro::Task<void> AddImagesScreen::addImage()
{
    if (m_picking || m_busy)
        co_return;
    QPointer<AddImagesScreen> self(this);
    // The dialog opens only after the press has finished. During that wait the screen can be
    // destroyed, or another pick or upload can begin, hence the checks on both sides.
    co_await after_press::returned();
    if (!self || m_picking || m_busy)
        co_return;
    const QStringList picked = WindowHold::around(this, [this] {
        return file_dialogs::openFileNames(this, file_dialogs::picturesRequest(u"Choisir des images"_s));
    });
    if (!self || picked.isEmpty())
        co_return;
    // Set only after the dialog, so a cancelled pick changes nothing. While it is set, new picks
    // and uploads are refused, even across the awaited conversions.
    m_picking = true;
    QStringList retained;
    QStringList convertedNow;
    for (const QString &path : picked) {
        const QString extension = extensionOf(path);
        const QFileInfo info(path);
        // A file that cannot be read is left out; the others of the pick still count.
        if (!info.isFile() || !info.isReadable()) {
            qInfo().noquote() << u"Image illisible : "_s + path;
            continue;
        }
        // sizeLimit is 15 MiB: a file of exactly 15 728 640 bytes is kept, and one byte more drops
        // it.
        if (info.size() > sizeLimit) {
            qInfo().noquote() << u"Image trop grande : "_s + path;
            continue;
        }
        if (extension == u"heic"_s || extension == u"heif"_s) {
            const std::optional<QString> converted = co_await convertHeicToJpeg(path);
            if (!self)
                co_return; // the folder went with the screen, and the converted files with it
            if (converted) {
                retained.append(*converted);
                convertedNow.append(*converted);
            }
            continue;
        }
        retained.append(path);
    }
    m_picking = false;
    // Converted files are recorded and listed only once the whole pick is done, so an early return
    // leaves no half-registered entry.
    for (const QString &path : convertedNow)
        m_converted.insert(path);
    m_pictures.append(retained);
    redraw();
}

void AddImagesScreen::forgetConverted(const QString &path)
{
    // A file is deleted only when the screen wrote it. Paths the user picked never enter
    // m_converted, so their files are left alone.
    if (m_converted.remove(path))
        QFile::remove(path);
}

void AddImagesScreen::removeImage(int index)
{
    // Ignored during an upload, so the list sent and the list cleared afterwards stay the same.
    if (m_busy || index < 0 || index >= m_pictures.size())
        return;
    const QString path = m_pictures.takeAt(index);
    // The same file can be listed twice when it is picked in two rounds; its converted copy is
    // deleted only with its last entry.
    if (!m_pictures.contains(path))
        forgetConverted(path);
    redraw();
}

QCoro::Task<void> AddImagesScreen::addModelImagesInDataBase()
{
    if (m_busy || m_picking || m_pictures.isEmpty())
        co_return;
    // A copy, so the done callback forgets exactly the files that were uploaded.
    const QStringList sent = m_pictures;
    Outcome outcome(this,
                    {.settle =
                         [this] {
                             m_busy = false;
                             m_save->setBusy(false);
                         },
                     .done =
                         [this, sent] {
                             for (const QString &path : sent)
                                 forgetConverted(path);
                             m_pictures.clear();
                             redraw();
                         }});
    // In the shown code, only the settle callback of the Outcome built above lowers both busy
    // marks again.
    m_busy = true;
    m_save->setBusy(true);
    const ApiResponse<> response = co_await model_image_service::creatModelImages(m_model.id.value_or(0), sent);
    co_await outcome.land(response);
}
