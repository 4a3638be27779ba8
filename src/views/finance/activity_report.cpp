/*
 * Lets the user pick a period, download the shop's activity report from the server as an Excel
 * file, then open or share it. Every change goes through state fields (m_start, m_end, m_state,
 * m_progress, m_errorText, m_filePath) and render(). render rewrites the date selectors, the
 * period line and the generate button, and decides which of the progress, error and success cards
 * shows. generateReport moves the state to loading, builds the export URL and starts a
 * report_download::Download; its progressed and finished signals feed render and finishDownload.
 * The build helpers must all run before the constructor's first render(), since render touches
 * each widget they create.
 */
#include "views/finance/activity_report.h"

#include "platform/file_launcher.h"
#include "platform/share.h"
#include "services/api_core.h"
#include "services/base_service.h"
#include "support/clock.h"
#include "views/base/icons.h"
#include "views/base/message_area.h"
#include "views/base/theme.h"
#include "views/finance/finance_page.h"
#include "views/finance/report_download.h"
#include "views/widgets/app_bar.h"
#include "views/widgets/card.h"
#include "views/widgets/day_picker.h"
#include "views/widgets/flow_layout.h"
#include "views/widgets/labels.h"
#include "views/widgets/progress_spinner.h"
#include "views/widgets/section_card.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Screen-local colours given as ARGB; the widgets below pick them by name.
const QColor accent = QColor::fromRgba(0xFF4F46E5);
const QColor paleIndigo = QColor::fromRgba(0xFFEEF2FF);
const QColor amberIcon = QColor::fromRgba(0xFFD97706);
const QColor errorRed = QColor::fromRgba(0xFFDC2626);
const QColor paleRed = QColor::fromRgba(0xFFFEF2F2);
const QColor successGreen = QColor::fromRgba(0xFF059669);
const QColor paleGreen = QColor::fromRgba(0xFFECFDF5);
const QColor ink = QColor::fromRgba(0xFF111827); // titles and dates
const QColor hairline = QColor::fromRgba(0xFFE5E7EB); // the rule under the bar, the borders of cards
const QColor deepIndigo = QColor::fromRgba(0xFF1E1B4B);

// shownDate formats every date on screen and in the export query. fileDate keeps file names free
// of slashes.
const QString shownDate = u"dd/MM/yyyy"_s;
const QString fileDate = u"yyyy-MM-dd"_s;

QString fileNameFor(const QDateTime &start, const QDateTime &end)
{
    // Builds the name from the report's start and end in fileDate form. render and generateReport
    // call it with the same dates, so the shown name matches the saved file.
    return u"bilan_activite_"_s + start.toString(fileDate) + u"_"_s + end.toString(fileDate) + u".xlsx"_s;
}

QLabel *text(const QString &value, const QString &style, const QString &objectName = QString())
{
    auto *label = new QLabel(value);
    // Plain text, so a value is never read as markup. Word wrap lets long texts grow the card in
    // height rather than widen it.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setStyleSheet(theme::sheet(style));
    if (!objectName.isEmpty())
        label->setObjectName(objectName);
    return label;
}

// A rounded box in `fill`, with a thin border in `border` when given.
QWidget *box(const QString &objectName, const QColor &fill, const QColor &border = QColor())
{
    auto *widget = new QWidget();
    // The style is keyed to this object name, so child widgets do not inherit the background and
    // border. WA_StyledBackground lets a plain QWidget paint that style. Without a valid border
    // colour the box gets "border: none".
    widget->setObjectName(objectName);
    widget->setAttribute(Qt::WA_StyledBackground);
    widget->setStyleSheet(u"QWidget#%1 { background: %2; border-radius: 14px; border: %3; }"_s.arg(
        objectName, fill.name(), border.isValid() ? u"1px solid "_s + border.name() : u"none"_s));
    return widget;
}

QPushButton *chipButton(const QString &label, const QString &objectName)
{
    auto *chip = new QPushButton(label);
    chip->setObjectName(objectName);
    chip->setAccessibleName(label);
    chip->setCursor(Qt::PointingHandCursor);
    // The focus rule thickens the border in the accent colour, so keyboard focus shows on the
    // white chip.
    chip->setStyleSheet(u"QPushButton { background: white; color: %1; border: 1px solid #C7D2FE; border-radius: 14px;"
                        u" padding: 5px 12px; font-size: 12px; font-weight: 600; }"
                        u"QPushButton:focus { border: 2px solid %1; }"_s.arg(accent.name()));
    return chip;
}

} // namespace

ActivityReportView::ActivityReportView(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"activityReportView"_s);
    // The default period runs from midnight on the first of January of the current year up to now.
    const QDateTime now = clock_source::now();
    m_start = QDateTime(QDate(now.date().year(), 1, 1), QTime(0, 0));
    m_end = now;

    // The cast below relies on finance_page::build having installed a QVBoxLayout as this view's
    // layout.
    AppBar *bar = finance_page::build(this, QString(), QFont::Bold, colours::black);
    bar->addBackButton();
    // Two lines, two labels: assistive technologies read both.
    bar->setTitle(u"Bilan d'activité"_s);
    bar->titleLabel()->setStyleSheet(u"font-weight: 700; font-size: 17px; color: %1;"_s.arg(ink.name()));
    bar->setSubtitle(u"Export Excel de la boutique"_s);
    auto *column = static_cast<QVBoxLayout *>(layout());
    auto *line = new QWidget(this);
    line->setFixedHeight(1);
    line->setStyleSheet(u"background: %1;"_s.arg(hairline.name()));
    column->addWidget(line);

    // Only the content scrolls; the bar and the rule above it stay in place.
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(u"activityReportScrollArea"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setStyleSheet(u"QScrollArea { background: transparent; }"_s);
    auto *content = new QWidget();
    content->setObjectName(u"activityReportContent"_s);
    content->setAutoFillBackground(false);
    auto *body = new QVBoxLayout(content);
    body->setContentsMargins(16, 16, 16, 24);
    body->setSpacing(16);
    // Top to bottom: banner, period card, generate button, then the three status cards. render
    // shows at most one of them, since each matches a different state.
    body->addWidget(buildBanner());
    body->addWidget(buildPeriodCard());

    m_generate = new QPushButton();
    m_generate->setObjectName(u"generatePushButton"_s);
    m_generate->setIcon(icons::icon(icons::download, colours::white));
    m_generate->setIconSize(QSize(22, 22));
    m_generate->setMinimumHeight(50);
    m_generate->setCursor(Qt::PointingHandCursor);
    m_generate->setStyleSheet(u"QPushButton { background: %1; color: white; border: none; border-radius: 12px;"
                              u" font-weight: 700; font-size: 15px; }"
                              u"QPushButton:disabled { background: #C7C7CC; color: #F3F4F6; }"
                              u"QPushButton:focus { border: 2px solid %2; }"_s.arg(accent.name(), deepIndigo.name()));
    // generateReport itself ignores clicks while a download runs, and render also disables the
    // button then.
    connect(m_generate, &QPushButton::clicked, this, [this] { generateReport(); });
    body->addWidget(m_generate);

    body->addWidget(buildProgressCard());
    body->addWidget(buildErrorCard());
    body->addWidget(buildSuccessCard());
    body->addStretch(1);
    scroll->setWidget(content);
    content->setStyleSheet(u"QWidget#activityReportContent { background: transparent; }"_s);
    column->addWidget(scroll, 1);
    // The first render fills the selectors and the period line and sets which cards show; it needs
    // every member the build helpers set.
    render();
}

ActivityReportView::~ActivityReportView()
{
    // A download still running stops here, and its temporary file goes with it.
    delete m_download;
}

QDate ActivityReportView::quarterStart(QDate date)
{
    // Month 8 gives (8 - 1) / 3 * 3 + 1 = 7, the first month of that quarter, on its first day.
    return QDate(date.year(), (date.month() - 1) / 3 * 3 + 1, 1);
}

QString ActivityReportView::downloadDirectory()
{
    // Both failures throw, and generateReport turns the message into the error card's text before
    // any request is made.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        throw std::runtime_error("Le dossier Documents est introuvable.");
    const QString folder = documents + u"/BilanActivite"_s;
    // An existing folder is kept as it is; mkpath also makes any missing parent folders.
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        throw std::runtime_error((u"Impossible de créer le dossier "_s + folder + u"."_s).toStdString());
    return folder;
}

QWidget *ActivityReportView::buildBanner()
{
    QWidget *banner = box(u"reportBanner"_s, paleIndigo);
    auto *row = new QHBoxLayout(banner);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(12);
    row->addWidget(icons::iconLabel(icons::barChart, accent, 28), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout();
    texts->setSpacing(4);
    texts->addWidget(text(u"Rapport Excel complet"_s, u"font-weight: 700; color: %1;"_s.arg(deepIndigo.name())));
    texts->addWidget(text(u"Contient un onglet résumé mensuel et un onglet détaillé par mois avec toutes les "
                          u"transactions."_s,
                          u"color: #4338CA; font-size: 12px;"_s));
    row->addLayout(texts, 1);
    return banner;
}

QPushButton *ActivityReportView::dateSelector(const QString &label, const QString &objectName, bool forStart)
{
    auto *selector = new QPushButton();
    selector->setObjectName(objectName);
    selector->setCursor(Qt::PointingHandCursor);
    selector->setMinimumHeight(62);
    // The caption is kept as a property so render can rebuild the accessible name from it and the
    // current date.
    selector->setProperty("caption", label);
    selector->setStyleSheet(
        u"QPushButton#%1 { background: #F9FAFB; border: 1px solid %3; border-radius: 10px;"
        u" text-align: left; }"
        u"QPushButton#%1:focus { border: 2px solid %2; }"_s.arg(objectName, accent.name(), hairline.name()));
    auto *column = new QVBoxLayout(selector);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(4);
    auto *top = new QHBoxLayout();
    top->setSpacing(4);
    QLabel *icon = icons::iconLabel(icons::calendarToday, colours::grey, 14);
    // The icon and labels let clicks through to the button underneath.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    top->addWidget(icon);
    QLabel *caption = text(label, u"color: @coolGrey; font-size: 11px;"_s);
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    top->addWidget(caption, 1);
    column->addLayout(top);
    QLabel *date
        = text(QString(), u"color: %1; font-weight: 700; font-size: 15px;"_s.arg(ink.name()), objectName + u"Date"_s);
    date->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(date);
    // forStart tells pickDate which end of the period this selector edits.
    connect(selector, &QPushButton::clicked, this, [this, forStart] { pickDate(forStart); });
    return selector;
}

QWidget *ActivityReportView::buildPeriodCard()
{
    auto *card = new SectionCard(u"Période d'exercice"_s, icons::calendarToday, amberIcon);
    card->setObjectName(u"periodCard"_s);
    card->titleLabel()->setStyleSheet(u"font-weight: 700; color: %1;"_s.arg(ink.name()));
    QVBoxLayout *rows = card->body();
    auto *selectors = new QHBoxLayout();
    selectors->setSpacing(8);
    m_startSelector = dateSelector(u"Date de début"_s, u"startDatePushButton"_s, true);
    m_endSelector = dateSelector(u"Date de fin"_s, u"endDatePushButton"_s, false);
    selectors->addWidget(m_startSelector, 1);
    selectors->addWidget(icons::iconLabel(icons::arrowForwardIos, colours::grey, 16));
    selectors->addWidget(m_endSelector, 1);
    rows->addLayout(selectors);
    rows->addSpacing(10);
    // Filled by render with the day count and the two dates.
    m_periodLine = text(QString(), u"color: #4B5563; font-size: 12px;"_s, u"periodLabel"_s);
    m_periodLine->setAlignment(Qt::AlignCenter);
    rows->addWidget(m_periodLine);
    rows->addSpacing(10);

    auto *chips = new QWidget();
    chips->setObjectName(u"periodShortcuts"_s);
    auto *flow = new FlowLayout(chips, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    struct Shortcut
    {
        QString label;
        QString objectName;
        // Each shortcut computes its period from the clock when it is clicked, not when the card
        // was built.
        std::function<std::pair<QDateTime, QDateTime>(const QDateTime &now)> period;
    };
    const QList<Shortcut> shortcuts{
        {u"Ce mois"_s, u"thisMonthPushButton"_s,
         [](const QDateTime &now) {
             // This month: from midnight on the first of the current month up to now.
             return std::pair{QDateTime(QDate(now.date().year(), now.date().month(), 1), QTime(0, 0)), now};
         }},
        {u"Ce trimestre"_s, u"thisQuarterPushButton"_s,
         [](const QDateTime &now) {
             // This quarter: from midnight on quarterStart of today up to now.
             return std::pair{QDateTime(quarterStart(now.date()), QTime(0, 0)), now};
         }},
        {u"Cette année"_s, u"thisYearPushButton"_s,
         [](const QDateTime &now) {
             const int year = now.date().year();
             // The two whole-year shortcuts end on the thirty-first of December at 00:00.
             return std::pair{QDateTime(QDate(year, 1, 1), QTime(0, 0)), QDateTime(QDate(year, 12, 31), QTime(0, 0))};
         }},
        {u"Année dernière"_s, u"lastYearPushButton"_s,
         [](const QDateTime &now) {
             const int year = now.date().year() - 1;
             return std::pair{QDateTime(QDate(year, 1, 1), QTime(0, 0)), QDateTime(QDate(year, 12, 31), QTime(0, 0))};
         }},
    };
    for (const Shortcut &shortcut : shortcuts) {
        QPushButton *chip = chipButton(shortcut.label, shortcut.objectName);
        // The period function is copied into the lambda, because shortcuts is a local list that
        // ends with this function.
        connect(chip, &QPushButton::clicked, this, [this, period = shortcut.period] {
            const auto [start, end] = period(clock_source::now());
            // Goes through setPeriod, so a finished report is dropped when the period changes.
            setPeriod(start, end);
        });
        flow->addWidget(chip);
    }
    rows->addWidget(chips);
    return card;
}

QWidget *ActivityReportView::buildProgressCard()
{
    QWidget *card = box(u"progressCard"_s, colours::white, hairline);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);
    auto *top = new QHBoxLayout();
    // Shown only while loading. render rewrites m_percent, m_bar and m_progressLine on each
    // progress signal.
    auto *spinner = new ProgressSpinner(accent);
    spinner->setFixedSize(20, 20);
    top->addWidget(spinner);
    top->addWidget(text(u"Génération en cours…"_s, u"color: %1; font-weight: 600;"_s.arg(ink.name())), 1);
    m_percent = text(QString(), u"color: %1; font-weight: 700;"_s.arg(accent.name()), u"progressPercentLabel"_s);
    top->addWidget(m_percent);
    column->addLayout(top);
    m_bar = new QProgressBar();
    m_bar->setObjectName(u"reportProgressBar"_s);
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(8);
    m_bar->setAccessibleName(u"Progression du téléchargement"_s);
    m_bar->setStyleSheet(u"QProgressBar { background: #E0E7FF; border: none; border-radius: 4px; }"
                         u"QProgressBar::chunk { background: %1; border-radius: 4px; }"_s.arg(accent.name()));
    column->addWidget(m_bar);
    m_progressLine = text(QString(), u"color: @coolGrey; font-size: 12px;"_s, u"progressLineLabel"_s);
    column->addWidget(m_progressLine);
    m_progressCard = card;
    return card;
}

QWidget *ActivityReportView::buildErrorCard()
{
    QWidget *card = box(u"errorCard"_s, paleRed, QColor::fromRgba(0xFFFECACA));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(14, 14, 14, 10);
    row->setSpacing(10);
    row->addWidget(icons::iconLabel(icons::error, errorRed, 24), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout();
    texts->setSpacing(4);
    const QString red = u"color: %1;"_s.arg(errorRed.name());
    texts->addWidget(text(u"Échec de la génération"_s, red + u" font-weight: 700;"_s));
    // render fills this from m_errorText, or shows a generic text when none is kept.
    m_errorLabel = text(QString(), red + u" font-size: 13px;"_s, u"errorTextLabel"_s);
    texts->addWidget(m_errorLabel);
    auto *retry = new QPushButton(u"Réessayer"_s);
    retry->setObjectName(u"retryPushButton"_s);
    retry->setAccessibleName(u"Réessayer"_s);
    retry->setFlat(true);
    retry->setCursor(Qt::PointingHandCursor);
    retry->setStyleSheet(u"QPushButton { color: %1; border: none; padding: 6px 4px; font-weight: 700; }"
                         u"QPushButton:focus { text-decoration: underline; }"_s.arg(errorRed.name()));
    // Retry starts a new download for the current period, which may differ from the one that
    // failed.
    connect(retry, &QPushButton::clicked, this, [this] { generateReport(); });
    texts->addWidget(retry, 0, Qt::AlignLeft);
    row->addLayout(texts, 1);
    m_errorCard = card;
    return card;
}

QWidget *ActivityReportView::buildSuccessCard()
{
    QWidget *card = box(u"successCard"_s, colours::white, QColor::fromRgba(0xFFD1FAE5));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 14);
    column->setSpacing(10);

    QWidget *head = box(u"successHead"_s, paleGreen);
    auto *headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(14, 12, 14, 12);
    headRow->setSpacing(10);
    headRow->addWidget(icons::iconLabel(icons::checkCircle, successGreen, 26), 0, Qt::AlignTop);
    auto *headTexts = new QVBoxLayout();
    headTexts->setSpacing(2);
    headTexts->addWidget(text(u"Rapport généré avec succès"_s,
                              u"color: %1; font-weight: 700;"_s.arg(successGreen.name()), u"successTitleLabel"_s));
    // Shows the period of the file actually downloaded, from m_reportStart and m_reportEnd, not
    // the selectors' dates.
    m_successPeriod = text(QString(), u"color: #047857; font-size: 12px;"_s, u"successPeriodLabel"_s);
    headTexts->addWidget(m_successPeriod);
    headRow->addLayout(headTexts, 1);
    column->addWidget(head);

    auto *inner = new QVBoxLayout();
    inner->setContentsMargins(14, 0, 14, 0);
    inner->setSpacing(8);
    auto *fileRow = new QHBoxLayout();
    fileRow->setSpacing(8);
    fileRow->addWidget(icons::iconLabel(icons::receiptLong, successGreen, 20));
    m_fileName = new ElidedLabel();
    m_fileName->setObjectName(u"fileNameLabel"_s);
    m_fileName->setTextFormat(Qt::PlainText);
    // The file name is shown in the system fixed-width font at 12 px.
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(12);
    m_fileName->setFont(mono);
    m_fileName->setMinimumWidth(40);
    // The ignored horizontal policy lets a long file name shrink with the card instead of widening
    // it; render puts the whole name in the tooltip.
    m_fileName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QPalette fileColours = m_fileName->palette();
    fileColours.setColor(QPalette::WindowText, ink);
    m_fileName->setPalette(fileColours);
    fileRow->addWidget(m_fileName, 1);
    inner->addLayout(fileRow);
    inner->addWidget(text(u"Fichier enregistré dans : Documents/BilanActivite/"_s,
                          u"color: @coolGrey; font-size: 12px;"_s, u"savedInLabel"_s));
    inner->addWidget(section_card::divider());

    auto *buttons = new QHBoxLayout();
    buttons->setSpacing(10);
    auto *open = new QPushButton(icons::icon(icons::visibility, successGreen), u"Ouvrir"_s);
    open->setObjectName(u"openPushButton"_s);
    open->setAccessibleName(u"Ouvrir"_s);
    open->setMinimumHeight(44);
    open->setCursor(Qt::PointingHandCursor);
    open->setStyleSheet(u"QPushButton { background: white; color: %1; border: 1px solid %1; border-radius: 10px;"
                        u" font-weight: 700; }"
                        u"QPushButton:focus { border: 2px solid %1; }"_s.arg(successGreen.name()));
    // Both buttons act on m_filePath and do nothing while it is empty.
    connect(open, &QPushButton::clicked, this, [this] { openFile(); });
    auto *save = new QPushButton(icons::icon(icons::email, colours::white), u"Enregistrer"_s);
    save->setObjectName(u"sharePushButton"_s);
    save->setAccessibleName(u"Enregistrer"_s);
    save->setMinimumHeight(44);
    save->setCursor(Qt::PointingHandCursor);
    save->setStyleSheet(u"QPushButton { background: %1; color: white; border: none; border-radius: 10px;"
                        u" font-weight: 700; }"
                        u"QPushButton:focus { border: 2px solid #064E3B; }"_s.arg(successGreen.name()));
    connect(save, &QPushButton::clicked, this, [this] { shareFile(); });
    buttons->addWidget(open, 1);
    buttons->addWidget(save, 1);
    inner->addLayout(buttons);
    column->addLayout(inner);
    m_successCard = card;
    return card;
}

void ActivityReportView::pickDate(bool forStart)
{
    const QDate initial = (forStart ? m_start : m_end).date();
    // The start picker is bounded above by the current end date, and the end picker below by the
    // start date, so the start never falls after the end by day.
    const QDate first = forStart ? QDate(2000, 1, 1) : m_start.date();
    const QDate last = forStart ? m_end.date() : QDate(2100, 1, 1);
    // The dialog answers later; the QPointer lets the callback notice that the view has been
    // destroyed.
    QPointer<ActivityReportView> self(this);
    // This picker speaks French whatever the system's language, in the screen's accent colour.
    const DayPickerDialog::Look look{QLocale(QLocale::French, QLocale::France), accent};
    DayPickerDialog::pickDay(
        this, initial, first, last,
        [self, forStart](QDate day) {
            if (!self)
                return;
            // A picked day means midnight at its start, for the end date as well.
            const QDateTime picked(day, QTime(0, 0));
            if (forStart)
                self->setPeriod(picked, self->m_end);
            else
                self->setPeriod(self->m_start, picked);
        },
        look);
}

void ActivityReportView::setPeriod(const QDateTime &start, const QDateTime &end)
{
    m_start = start;
    m_end = end;
    // Changing the period discards a finished report, so Open and Share cannot act on a file for
    // another period. A running download is left alone and keeps its own dates.
    if (m_state == DownloadState::done) {
        m_state = DownloadState::idle;
        m_filePath.clear();
    }
    render();
}

void ActivityReportView::render()
{
    const QString start = m_start.toString(shownDate);
    const QString end = m_end.toString(shownDate);
    // Each selector gets its date text and an accessible name made of its caption and that date.
    for (auto [selector, date] : {std::pair{m_startSelector, start}, std::pair{m_endSelector, end}}) {
        // Relies on dateSelector having made the label named after the selector plus "Date";
        // findChild would return null otherwise.
        selector->findChild<QLabel *>(selector->objectName() + u"Date"_s)->setText(date);
        selector->setAccessibleName(selector->property("caption").toString() + u" "_s + date);
    }
    // Counts whole days between the two instants; the text below adds one. A start at midnight
    // with an end two days and fifteen hours later gives 2, shown as "3 jours". Anything under a
    // day shows "1 jour".
    const qint64 wholeDays = m_start.msecsTo(m_end) / (24LL * 3600 * 1000);
    m_periodLine->setText(u"Période : "_s + QString::number(wholeDays + 1) + u" jour"_s
                          + (wholeDays >= 1 ? u"s"_s : QString()) + u" ("_s + start + u" → "_s + end + u")"_s);

    // Once a report exists, the button offers to regenerate it.
    const QString label = m_state == DownloadState::done ? u"Regénérer le rapport"_s : u"Générer le rapport Excel"_s;
    m_generate->setText(label);
    m_generate->setAccessibleName(label);
    m_generate->setEnabled(m_state != DownloadState::loading);

    m_progressCard->setVisible(m_state == DownloadState::loading);
    if (m_state == DownloadState::loading) {
        // m_progress 0.4567 shows "46%" and a bar value of 457 out of 1000; the finer range keeps
        // the bar moving between whole percents.
        m_percent->setText(QString::number(std::lround(m_progress * 100)) + u"%"_s);
        // Before any byte arrives, or while the total size is unknown, the bar runs without a
        // value and the line says the server is preparing the report.
        if (m_progress > 0) {
            m_bar->setRange(0, 1000);
            m_bar->setValue(int(std::lround(m_progress * 1000)));
        } else {
            m_bar->setRange(0, 0); // runs without a value
        }
        m_progressLine->setText(m_progress > 0 ? u"Téléchargement du fichier Excel…"_s
                                               : u"Le serveur prépare votre rapport…"_s);
    }
    m_errorCard->setVisible(m_state == DownloadState::error);
    if (m_state == DownloadState::error)
        m_errorLabel->setText(m_errorText.value_or(u"Erreur inconnue."_s));
    m_successCard->setVisible(m_state == DownloadState::done);
    if (m_state == DownloadState::done) {
        m_successPeriod->setText(u"Période : "_s + m_reportStart.toString(shownDate) + u" → "_s
                                 + m_reportEnd.toString(shownDate));
        const QString name = fileNameFor(m_reportStart, m_reportEnd);
        m_fileName->setText(name);
        m_fileName->setAccessibleName(name);
        m_fileName->setToolTip(name);
    }
}

QCoro::Task<void> ActivityReportView::generateReport()
{
    // A second start while one is loading is ignored.
    if (m_state == DownloadState::loading)
        co_return;
    m_state = DownloadState::loading;
    // The previous run's state is reset and shown before the first await, so the button disables
    // at once.
    m_progress = 0;
    m_errorText.reset();
    m_filePath.clear();
    render();
    // The download keeps the period it started with, whatever the user picks while it runs.
    const QDateTime start = m_start;
    const QDateTime end = m_end;
    QPointer<ActivityReportView> self(this);
    // The view may be destroyed during each wait, so the checks after the awaits stop before any
    // member is touched.
    const QString token = co_await base_service::getToken();
    if (!self)
        co_return;
    const int atelierId = co_await base_service::getAtelierId();
    if (!self)
        co_return;
    QString target;
    try {
        target = downloadDirectory() + u"/"_s + fileNameFor(start, end);
    } catch (const std::exception &failure) {
        // finishDownload turns the folder failure into the error card.
        finishDownload(u"Erreur inattendue : "_s + QString::fromUtf8(failure.what()));
        co_return;
    }
    // The dates go into the query as formatted, slashes included.
    const QUrl url(api::serverRootText() + u"/api/atelier/"_s + QString::number(atelierId)
                   + u"/transactions/export?start_date="_s + start.toString(shownDate) + u"&end_date="_s
                   + end.toString(shownDate));
    // The report's dates are set only when the request is about to start, so a folder failure
    // keeps the previous report's period.
    m_reportStart = start;
    m_reportEnd = end;
    // The download is parented to this view and also held in m_download, which the destructor
    // deletes if it is still running.
    auto *download = new report_download::Download(url, token, target, this);
    m_download = download;
    connect(download, &report_download::Download::progressed, this, [this](qint64 received, qint64 total) {
        // Progress without a known total leaves m_progress at 0, so the bar stays in its running
        // state.
        if (total > 0) {
            m_progress = double(received) / double(total);
            render();
        }
    });
    connect(download, &report_download::Download::finished, this,
            [this](const std::optional<QString> &error) { finishDownload(error); });
    download->start();
}

void ActivityReportView::finishDownload(const std::optional<QString> &error)
{
    // On success the file path is read from the download before it is released. deleteLater is
    // used because this can run inside the download's own finished signal.
    if (m_download) {
        if (!error)
            m_filePath = m_download->target();
        m_download->deleteLater();
        m_download = nullptr;
    }
    if (error) {
        m_state = DownloadState::error;
        // The error text is kept for render. The file path is cleared, so Open and Share do
        // nothing.
        m_errorText = error;
        m_filePath.clear();
    } else {
        m_state = DownloadState::done;
        m_progress = 1;
    }
    render();
}

QCoro::Task<void> ActivityReportView::openFile()
{
    if (m_filePath.isEmpty())
        co_return;
    QPointer<ActivityReportView> self(this);
    // file_launcher::open yields a failure text, or nothing when the file opened; only a failure
    // shows a message.
    const std::optional<QString> failure = co_await file_launcher::open(m_filePath);
    if (!self || !failure)
        co_return;
    SnackBarMessage message;
    message.text = u"Impossible d'ouvrir le fichier. Installez une application compatible Excel.\n"_s + *failure;
    message.textColour = colours::white;
    message.backgroundColour = amberIcon;
    message.cornerRadius = 10;
    // Without a MessageArea above the view, the failure is not shown.
    if (MessageArea *area = MessageArea::of(this))
        area->show(message);
}

QCoro::Task<void> ActivityReportView::shareFile()
{
    if (m_filePath.isEmpty())
        co_return;
    share::Shared shared;
    shared.path = m_filePath;
    // The subject names the report's own period, not the selectors' dates.
    shared.subject
        = u"Bilan d'activité — "_s + m_reportStart.toString(shownDate) + u" au "_s + m_reportEnd.toString(shownDate);
    shared.text = u"Veuillez trouver ci-joint le bilan d'activité de la boutique."_s;
    // What the mail composer does with it is its own affair.
    co_await share::shareFile(std::move(shared));
}
