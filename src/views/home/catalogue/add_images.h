#pragma once

#include "models/catalogue_model.h"

#include <QCoroTask>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

class QLabel;
class QVBoxLayout;
namespace form_page {
class SaveButton;
}

// Adds pictures to a model: picked in as many rounds as needed, those over 15 MiB left out, HEIF ones turned into
// JPEG first, previewed, removable one by one, and uploaded together.
class AddImagesScreen final : public QWidget
{
    Q_OBJECT
public:
    // The largest picture sent, in bytes.
    static constexpr qint64 sizeLimit = 15'728'640;

    explicit AddImagesScreen(const CatalogueModel &model, QWidget *parent = nullptr);
    ~AddImagesScreen() override;

    QStringList retainedPictures() const { return m_pictures; }
    // Where converted pictures are written; removed with the screen, or after the last conversion still running
    // when the screen has gone.
    QString conversionFolder() const { return m_conversions->path(); }
    bool isPicking() const { return m_picking; }

    // The part of the path after its last "." (the whole path without one), in lower case.
    static QString extensionOf(const QString &path);

private:
    QCoro::Task<void> addImage();
    QCoro::Task<std::optional<QString>> convertHeicToJpeg(QString path);
    void removeImage(int index);
    void forgetConverted(const QString &path);
    void redraw();
    QCoro::Task<void> addModelImagesInDataBase();

    CatalogueModel m_model;
    QStringList m_pictures;
    QSet<QString> m_converted;
    std::shared_ptr<QTemporaryDir> m_conversions;
    QLabel *m_title;
    QVBoxLayout *m_list;
    std::unique_ptr<form_page::SaveButton> m_save;
    bool m_busy = false;
    bool m_picking = false;
};
