#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace report_download {
class Download;
}

// The download of the workshop's activity report (a spreadsheet the server builds) for a chosen period, saved in
// Documents/BilanActivite, then opened with the desktop's default application or handed to its mail composer.
class ActivityReportView final : public QWidget
{
    Q_OBJECT
public:
    enum class DownloadState { idle, loading, error, done };

    explicit ActivityReportView(QWidget *parent = nullptr);
    ~ActivityReportView() override;

    DownloadState state() const { return m_state; }
    QDateTime start() const { return m_start; }
    QDateTime end() const { return m_end; }
    double progress() const { return m_progress; }
    // The file of the last complete download, while the success card shows.
    QString filePath() const { return m_filePath; }

    // The first day of the quarter of `date`.
    static QDate quarterStart(QDate date);
    // "Documents/BilanActivite" in the user's documents, created with its parents; throws the reason on failure.
    static QString downloadDirectory();

private:
    QWidget *buildBanner();
    QWidget *buildPeriodCard();
    QWidget *buildProgressCard();
    QWidget *buildErrorCard();
    QWidget *buildSuccessCard();
    QPushButton *dateSelector(const QString &label, const QString &objectName, bool forStart);
    void pickDate(bool forStart);
    void setPeriod(const QDateTime &start, const QDateTime &end);
    void render();
    QCoro::Task<void> generateReport();
    void finishDownload(const std::optional<QString> &error);
    QCoro::Task<void> openFile();
    QCoro::Task<void> shareFile();

    QDateTime m_start;
    QDateTime m_end;
    DownloadState m_state = DownloadState::idle;
    double m_progress = 0;
    std::optional<QString> m_errorText;
    QString m_filePath;
    // The period of the download that ran: the success card, the file name and the share subject use it.
    QDateTime m_reportStart;
    QDateTime m_reportEnd;
    QPointer<report_download::Download> m_download;

    QPushButton *m_startSelector = nullptr;
    QPushButton *m_endSelector = nullptr;
    QLabel *m_periodLine = nullptr;
    QPushButton *m_generate = nullptr;
    QWidget *m_progressCard = nullptr;
    QLabel *m_percent = nullptr;
    QProgressBar *m_bar = nullptr;
    QLabel *m_progressLine = nullptr;
    QWidget *m_errorCard = nullptr;
    QLabel *m_errorLabel = nullptr;
    QWidget *m_successCard = nullptr;
    QLabel *m_successPeriod = nullptr;
    QLabel *m_fileName = nullptr;
};
