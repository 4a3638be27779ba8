#include "platform/file_dialogs.h"

#include <QFileDialog>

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

} // namespace

std::optional<QString> saveFileName(QWidget *parent, const SaveRequest &request)
{
    if (saveAnswer())
        return saveAnswer()(request);
    const QString chosen = QFileDialog::getSaveFileName(parent, request.title, request.suggestedPath, request.filter);
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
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

void setSaveAnswerForTests(std::function<std::optional<QString>(const SaveRequest &)> answer)
{
    saveAnswer() = std::move(answer);
}

void setOpenAnswerForTests(std::function<QStringList(const OpenRequest &)> answer)
{
    openAnswer() = std::move(answer);
}

} // namespace file_dialogs
