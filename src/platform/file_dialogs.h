#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

// The system's native file dialogs, and the seam through which tests answer them.
namespace file_dialogs {

struct SaveRequest
{
    QString title; // "Enregistrer la commande"
    QString suggestedPath; // folder and file name offered
    QString filter; // "PDF (*.pdf)"; its first pattern's extension is added to a name typed without one
};

struct OpenRequest
{
    QString title;
    QString filter; // "Images (*.jpg *.png)"
    bool multiple = false;
};

// The path chosen, or nothing when the user cancelled.
std::optional<QString> saveFileName(QWidget *parent, const SaveRequest &request);
// The files chosen, none when the user cancelled.
QStringList openFileNames(QWidget *parent, const OpenRequest &request);

// The system's picture dialog, several pictures at once: every kind of picture the application reads, and HEIF,
// whatever the case of the extension ("photo.HEIC", "scan.tif"), with "Tous les fichiers" beside it.
OpenRequest picturesRequest(const QString &title);

// Tests answer in the user's place (empty functions restore the dialogs).
void setSaveAnswerForTests(std::function<std::optional<QString>(const SaveRequest &)> answer);
void setOpenAnswerForTests(std::function<QStringList(const OpenRequest &)> answer);

} // namespace file_dialogs
