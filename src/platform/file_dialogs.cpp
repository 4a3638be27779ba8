#include "platform/file_dialogs.h"

#include <QFileDialog>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>

using namespace Qt::StringLiterals;

namespace file_dialogs {
namespace {

std::function<std::optional<QString>(const SaveRequest &)> &saveAnswer()
{
    static std::function<std::optional<QString>(const SaveRequest &)> answer;
    return answer;
}

std::function<QStringList(const OpenRequest &)> &openAnswer()
{
    static std::function<QStringList(const OpenRequest &)> answer;
    return answer;
}

// The extension of the filter's first pattern ("PDF (*.pdf)": "pdf"); empty when it names none.
QString firstExtension(const QString &filter)
{
    static const QRegularExpression pattern(u"\\*\\.(\\w+)"_s);
    return pattern.match(filter).captured(1);
}

} // namespace

std::optional<QString> saveFileName(QWidget *parent, const SaveRequest &request)
{
    if (saveAnswer())
        return saveAnswer()(request);
    QFileDialog dialog(parent, request.title, request.suggestedPath, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A bare name typed in the dialog gets the filter's extension.
    dialog.setDefaultSuffix(firstExtension(request.filter));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return std::nullopt;
    return chosen.first();
}

QStringList openFileNames(QWidget *parent, const OpenRequest &request)
{
    if (openAnswer())
        return openAnswer()(request);
    if (request.multiple)
        return QFileDialog::getOpenFileNames(parent, request.title, QString(), request.filter);
    const QString chosen = QFileDialog::getOpenFileName(parent, request.title, QString(), request.filter);
    return chosen.isEmpty() ? QStringList() : QStringList{chosen};
}

OpenRequest picturesRequest(const QString &title)
{
    // The usual kinds of picture, which the server takes whether or not a plug-in here reads them, and whatever
    // else the installed readers know.
    QStringList extensions{u"jpg"_s, u"jpeg"_s, u"png"_s,  u"webp"_s, u"gif"_s,
                           u"bmp"_s, u"tif"_s,  u"tiff"_s, u"heic"_s, u"heif"_s};
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        extensions.append(QString::fromLatin1(format).toLower());
    extensions.removeDuplicates();
    QStringList patterns;
    // A dialog may match patterns case by case: both cases of each.
    for (const QString &extension : std::as_const(extensions))
        patterns << u"*."_s + extension << u"*."_s + extension.toUpper();
    return {title, u"Images ("_s + patterns.join(u' ') + u");;Tous les fichiers (*)"_s, true};
}

void setSaveAnswerForTests(std::function<std::optional<QString>(const SaveRequest &)> answer)
{
    saveAnswer() = std::move(answer);
}

void setOpenAnswerForTests(std::function<QStringList(const OpenRequest &)> answer)
{
    openAnswer() = std::move(answer);
}

} // namespace file_dialogs
