/*
 * Builds the customer file page: a frame with an edit button above an AsyncValueView that shows
 * the state of a per-customer provider. Each change of that provider calls render(), which
 * rebuilds the content from the current Customer and puts the scroll back where it was. The
 * content is a column of cards: identity and contacts, a financial summary when there are
 * transactions, and the measurement profiles with one shown at a time. The shown profile's
 * position lives in m_selectedProfile across rebuilds. Every edit, profile sheet and deletion goes
 * through a CustomerEditing object owned by the page, whose success reloads trigger the next
 * render.
 */
#include "views/customer/customer_infos_screen.h"

#include "domain/measure_vocabulary.h"
#include "providers/customer_provider.h"
#include "support/decimal.h"
#include "support/money_text.h"
#include "views/base/icons.h"
#include "views/base/shades.h"
#include "views/base/theme.h"
#include "views/customer/add_measurement_screen.h"
#include "views/customer/customer_editing.h"
#include "views/widgets/app_bar.h"
#include "views/widgets/async_value_view.h"
#include "views/widgets/avatar.h"
#include "views/widgets/button_text.h"
#include "views/widgets/chip.h"
#include "views/widgets/flow_layout.h"
#include "views/widgets/labels.h"
#include "views/widgets/linear_progress.h"
#include "views/widgets/navigator.h"
#include "views/widgets/page_frame.h"
#include "views/widgets/section_card.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

using page_frame::textButton;

using decimal::amountOf;

QString categoryLabel(const OptionalText &category)
{
    // An absent category shows "-", and a code other than the three known ones shows as received.
    if (!category)
        return u"-"_s;
    if (*category == u"sale"_s)
        return u"Prestation de service"_s;
    if (*category == u"purchase"_s)
        return u"Achat"_s;
    if (*category == u"refund"_s)
        return u"Remboursement"_s;
    return *category;
}

std::pair<QString, QColor> statusChip(const OptionalText &status)
{
    // Each status code maps to a French label and a chip colour; an unknown code shows as
    // received, in grey, like "pending" and an absent status.
    if (!status)
        return {u"-"_s, colours::grey};
    if (*status == u"paid"_s)
        return {u"Payée"_s, colours::green};
    if (*status == u"partially_paid"_s)
        return {u"Partielle"_s, colours::orange};
    if (*status == u"unpaid"_s)
        return {u"Impayée"_s, colours::red};
    if (*status == u"pending"_s)
        return {u"En attente"_s, colours::grey};
    return {*status, colours::grey};
}

QString relationTag(const QString &relation)
{
    // Any relation other than the three named codes, "other" included, shows "Autre".
    if (relation == u"self"_s)
        return u"Client"_s;
    if (relation == u"child"_s)
        return u"Enfant"_s;
    if (relation == u"spouse"_s)
        return u"Conjoint(e)"_s;
    return u"Autre"_s;
}

// A profile field that holds something to show: present and not the text "null".
bool isSet(const OptionalText &field)
{
    return field && *field != u"null"_s;
}

QString plural(int count)
{
    // Only counts of two or more take "s": 0 and 1 give "0 profil" and "1 profil", while 2 gives
    // "2 profils".
    return count >= 2 ? u"s"_s : QString();
}

// A box painted in a flat colour with rounded corners.
QWidget *roundedBox(const QColor &fill, int radius, const QString &name, QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(name);
    // A plain QWidget paints a style-sheet background only with this attribute set.
    box->setAttribute(Qt::WA_StyledBackground, true);
    // The #name selector limits the style to the box itself, so child labels keep their own
    // background and corners; the colour is written with its alpha, as #AARRGGBB.
    box->setStyleSheet(
        u"QWidget#%1 { background: %2; border-radius: %3px; }"_s.arg(name, fill.name(QColor::HexArgb)).arg(radius));
    return box;
}

} // namespace

// The provider is looked up once for this customer id and kept for the page's life; the
// CustomerEditing is a child of the page, so its sheets lie over it and close with it.
CustomerInfosScreen::CustomerInfosScreen(int customerId, QWidget *parent)
    : QWidget(parent), m_customerId(customerId), m_holder(&singleCustomerProvider(customerId)),
      m_body(new AsyncValueView(AsyncValueView::Style::standard(), this)), m_editing(new CustomerEditing(this))
{
    setObjectName(u"customerInfosScreen"_s);
    const page_frame::FilePage frame = page_frame::filePage(this, u"Fiche client"_s, u"editCustomerPushButton"_s);
    connect(frame.edit, &QPushButton::clicked, this, [this] {
        // While the list reloads the file shows the empty record: there is nobody to edit yet.
        if (const Customer *customer = m_holder->state().value(); customer && customer->id)
            m_editing->openEditBottomSheet(*customer);
    });
    // Pops only when this page is on top, so a deletion that ends after the user moved on does not
    // close some other page.
    connect(m_editing, &CustomerEditing::profileDeleted, this, [this] {
        if (Navigator *navigator = Navigator::of(this); navigator && navigator->currentPage() == this)
            navigator->pop();
    });

    m_body->setObjectName(u"customerInfosAsyncValueView"_s);
    frame.column->addWidget(m_body, 1);

    // Every provider change rebuilds the content; the call right after draws the state the
    // provider already holds.
    connect(m_holder, &Notifier::changed, this, &CustomerInfosScreen::render);
    render();
}

CustomerInfosScreen::Figures CustomerInfosScreen::figuresOf(const QList<Transaction> &transactions)
{
    Figures figures;
    for (const Transaction &transaction : transactions) {
        figures.paid += amountOf(transaction.paidAmount);
        figures.due += amountOf(transaction.amount);
        // Counts the transactions whose status isPendingStatus accepts, not their amounts.
        figures.pending += isPendingStatus(transaction.status) ? 1 : 0;
    }
    // For a 10000 sale paid 4000 and a 5000 sale paid 5000, paid is 9000, due is 15000, remaining
    // is 6000 and ratio is 0.6. An overpayment gives remaining 0 and a ratio clamped to 1, and a
    // due of 0 gives ratio 0 with no division.
    figures.remaining = std::max(0.0, figures.due - figures.paid);
    figures.ratio = figures.due > 0 ? std::clamp(figures.paid / figures.due, 0.0, 1.0) : 0.0;
    return figures;
}

void CustomerInfosScreen::render()
{
    // A redraw keeps the place the user scrolled to.
    const int scrolled = page_frame::scrolledOf(m_body->content());
    m_body->render(m_holder->state(), [this](const Customer &customer) { return buildFile(customer); });
    page_frame::restoreScroll(m_body->content(), scrolled);
}

QWidget *CustomerInfosScreen::buildFile(const Customer &customer)
{
    // The scroll area and its content widget come from page_frame; the column is laid on that
    // content.
    QScrollArea *scroll = page_frame::scrollArea(u"customerInfosScrollArea"_s, u"customerInfosContent"_s);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QWidget *content = scroll->widget();
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(16);

    // Each card is built without a parent and then placed under the content, so the content owns
    // and deletes it.
    QWidget *identity = buildProfileCard(customer);
    identity->setParent(content);
    column->addWidget(identity);
    const QList<Transaction> transactions = customer.transactions.value_or(QList<Transaction>());
    // The financial card appears only when there is at least one transaction; an absent list
    // counts as empty.
    if (!transactions.isEmpty()) {
        QWidget *summary = buildFinancialSummary(transactions);
        summary->setParent(content);
        column->addWidget(summary);
    }
    QWidget *measures = buildMeasurementSection(customer);
    measures->setParent(content);
    column->addWidget(measures);
    column->addStretch(1);
    return scroll;
}

QWidget *CustomerInfosScreen::buildProfileCard(const Customer &customer)
{
    auto *card = new SectionCard();
    card->setObjectName(u"identitySectionCard"_s);

    auto *top = new QHBoxLayout();
    top->setSpacing(16);
    AvatarStyle avatarStyle;
    avatarStyle.radius = 32;
    // A 64 px circle (radius 32) filled with indigo at 10 %, with the initial drawn in full
    // indigo.
    avatarStyle.fill = shades::withOpacity(colours::indigo, 0.10);
    avatarStyle.letter = colours::indigo;
    avatarStyle.pixelSize = 26;
    auto *avatar = new Avatar(avatarStyle, card);
    avatar->setObjectName(u"customerAvatar"_s);
    avatar->setLetter(avatar::letterOf(customer.name));
    top->addWidget(avatar, 0, Qt::AlignVCenter);

    auto *names = new QVBoxLayout();
    names->setSpacing(4);
    QLabel *name
        = labels::text(customer.name.value_or(u"-"_s), 20, QFont::Bold, shades::black87, card, u"customerNameLabel"_s);
    name->setWordWrap(true);
    names->addWidget(name);
    // The company row appears for any present company, even an empty text, whereas the notes below
    // need a non-empty text.
    if (customer.company) {
        auto *company = new QHBoxLayout();
        company->setSpacing(6);
        company->addWidget(labels::glyph(icons::business, 16, shades::grey600, card));
        QLabel *text = labels::text(*customer.company, 14, QFont::Normal, shades::grey600, card, u"companyLabel"_s);
        text->setWordWrap(true);
        company->addWidget(text, 1);
        names->addLayout(company);
    }
    top->addLayout(names, 1);
    card->body()->addLayout(top);

    // Contacts are added under the name block, followed by the divider and notes only when the
    // notes hold text.
    section_card::addContacts(card, customer.phone, customer.email, customer.address);
    if (customer.notes && !customer.notes->isEmpty()) {
        card->body()->addWidget(section_card::divider(card));
        auto *notes = new QHBoxLayout();
        notes->setSpacing(8);
        notes->addWidget(labels::glyph(icons::notes, 18, shades::grey600, card), 0, Qt::AlignTop);
        QLabel *text = labels::text(*customer.notes, 14, QFont::Normal, shades::grey600, card, u"notesLabel"_s);
        text->setWordWrap(true);
        notes->addWidget(text, 1);
        card->body()->addLayout(notes);
    }
    return card;
}

QWidget *CustomerInfosScreen::buildFinancialSummary(const QList<Transaction> &transactions)
{
    const Figures figures = figuresOf(transactions);
    auto *card = new SectionCard(u"Historique financier"_s, icons::accountBalanceWallet, colours::green);
    card->setObjectName(u"financialHistorySectionCard"_s);

    auto *tiles = new QHBoxLayout();
    tiles->setSpacing(8);
    // The paid and due tiles are always shown; the remaining tile appears only when something is
    // still owed.
    tiles->addWidget(financialTile(icons::checkCircle, money_text::wholeFcfa(figures.paid), u"Encaissé"_s,
                                   colours::green, u"paid"_s, card));
    tiles->addWidget(financialTile(icons::receipt, money_text::wholeFcfa(figures.due), u"Total dû"_s, colours::indigo,
                                   u"due"_s, card));
    if (figures.remaining > 0)
        tiles->addWidget(financialTile(icons::pending, money_text::wholeFcfa(figures.remaining), u"Restant"_s,
                                       colours::orange, u"remaining"_s, card));
    card->body()->addLayout(tiles);

    // With nothing due there is no count, percentage or bar.
    if (figures.due > 0) {
        // Green only once the ratio reaches 1; a ratio of 0.996 shows "100%" after rounding yet
        // stays orange.
        const QColor progressColour = figures.ratio >= 1 ? colours::green : colours::orange;
        auto *line = new QHBoxLayout();
        const int count = int(transactions.size());
        line->addWidget(labels::text(QString::number(count) + u" transaction"_s + plural(count), 13, QFont::Normal,
                                     shades::grey600, card, u"transactionCountLabel"_s));
        line->addStretch(1);
        // For a ratio of 0.6 the label reads "60%".
        line->addWidget(labels::text(QString::number(std::lround(figures.ratio * 100)) + u"%"_s, 13, QFont::Bold,
                                     progressColour, card, u"ratioLabel"_s));
        card->body()->addLayout(line);
        LinearProgressStyle style;
        style.height = 8;
        style.fill = progressColour;
        auto *bar = new LinearProgressBar(style, card);
        bar->setObjectName(u"paymentLinearProgressBar"_s);
        bar->setAccessibleName(u"Paiement"_s);
        bar->setFraction(figures.ratio);
        card->body()->addWidget(bar);
    }

    // The notice counts pending transactions; with s set to "s" for two or more, it reads "2
    // paiements en attente ou incomplets".
    if (figures.pending > 0) {
        QWidget *notice = roundedBox(shades::orange50, 8, u"pendingNotice"_s, card);
        auto *row = new QHBoxLayout(notice);
        row->setContentsMargins(10, 8, 10, 8);
        row->setSpacing(8);
        row->addWidget(labels::glyph(icons::schedule, 16, colours::orange, notice));
        const QString s = plural(figures.pending);
        row->addWidget(
            labels::text(QString::number(figures.pending) + u" paiement"_s + s + u" en attente ou incomplet"_s + s, 13,
                         QFont::DemiBold, shades::orange800, notice, u"pendingNoticeLabel"_s),
            1);
        card->body()->addWidget(notice);
    }

    card->body()->addWidget(section_card::divider(card));
    // Rows follow the order of the list as received, one per transaction.
    for (const Transaction &transaction : transactions)
        card->body()->addWidget(buildTransactionRow(transaction, card));
    return card;
}

QWidget *CustomerInfosScreen::financialTile(char16_t icon, const QString &amount, const QString &caption,
                                            const QColor &colour, const QString &name, QWidget *parent)
{
    // The tile takes its accent colour at 8 % opacity; its object name and those of its labels
    // derive from name, for example "paidTile" and "paidValueLabel".
    QWidget *tile = roundedBox(shades::withOpacity(colour, 0.08), 10, name + u"Tile"_s, parent);
    auto *column = new QVBoxLayout(tile);
    column->setContentsMargins(8, 10, 8, 10);
    column->setSpacing(4);
    column->addWidget(labels::glyph(icon, 20, colour, tile), 0, Qt::AlignHCenter);
    QLabel *value = labels::text(amount, 14, QFont::Bold, colour, tile, name + u"ValueLabel"_s);
    value->setAlignment(Qt::AlignCenter);
    column->addWidget(value);
    QLabel *label = labels::text(caption, 12, QFont::Normal, shades::grey600, tile, name + u"CaptionLabel"_s);
    label->setAlignment(Qt::AlignCenter);
    column->addWidget(label);
    return tile;
}

QWidget *CustomerInfosScreen::buildTransactionRow(const Transaction &transaction, QWidget *parent)
{
    QWidget *row = roundedBox(shades::grey100, 10, u"transactionRow"_s, parent);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(10, 8, 10, 8);
    line->setSpacing(10);
    line->addWidget(labels::glyph(icons::receipt, 16, colours::green, row), 0, Qt::AlignVCenter);

    auto *left = new QVBoxLayout();
    left->setSpacing(2);
    left->addWidget(labels::text(categoryLabel(transaction.category), 14, QFont::Bold, shades::black87, row,
                                 u"transactionCategoryLabel"_s));
    left->addWidget(labels::text(transaction.transactionDate.value_or(u"-"_s), 12, QFont::Normal, shades::grey600, row,
                                 u"transactionDateLabel"_s));
    line->addLayout(left, 1);

    // Both amounts go through amountOf, as in figuresOf, so each row and the totals read the same
    // values.
    const double paid = amountOf(transaction.paidAmount);
    const double amount = amountOf(transaction.amount);
    auto *right = new QVBoxLayout();
    right->setSpacing(2);
    QLabel *paidLabel
        = labels::text(money_text::wholeFcfa(paid), 14, QFont::Bold, colours::green, row, u"transactionPaidLabel"_s);
    paidLabel->setAlignment(Qt::AlignRight);
    right->addWidget(paidLabel);
    // The total appears under the paid amount only when the two differ, compared exactly, so a
    // fully paid row shows a single amount.
    if (paid != amount) {
        QLabel *of = labels::text(u"/ "_s + money_text::wholeUnits(amount), 12, QFont::Normal, shades::grey600, row,
                                  u"transactionAmountLabel"_s);
        of->setAlignment(Qt::AlignRight);
        right->addWidget(of);
    }
    const auto [status, colour] = statusChip(transaction.status);
    auto *chip = new Chip(status, ChipStyle::tinted(colour, 0.12), row);
    chip->setObjectName(u"transactionStatusChip"_s);
    right->addWidget(chip, 0, Qt::AlignRight);
    line->addLayout(right);
    return row;
}

QWidget *CustomerInfosScreen::buildMeasurementSection(const Customer &customer)
{
    auto *card = new SectionCard(u"Profils de mesures"_s, icons::straighten, colours::teal);
    card->setObjectName(u"measurementProfilesSectionCard"_s);
    // An absent list counts as no profile, and the header then reads "0 profil".
    const QList<MeasurementProfile> profiles = customer.measurementProfiles.value_or(QList<MeasurementProfile>());
    const int count = int(profiles.size());

    auto *header = new QHBoxLayout();
    header->addWidget(labels::text(QString::number(count) + u" profil"_s + plural(count), 13, QFont::Normal,
                                   shades::grey600, card, u"profileCountLabel"_s));
    header->addStretch(1);
    QPushButton *add = textButton(icons::add, u"Ajouter un profil"_s, colours::teal, u"addProfilePushButton"_s, card);
    // The customer is copied into the lambda; the button lives only until the next render, which
    // makes new lambdas from the new record.
    connect(add, &QPushButton::clicked, this,
            [this, customer] { m_editing->openAddEditProfileBottomSheet(customer, std::nullopt); });
    header->addWidget(add);
    card->body()->addLayout(header);

    // With no profile there is no chip row or detail, only the empty notice, and m_selectedProfile
    // is left as it is.
    if (profiles.isEmpty()) {
        QLabel *ruler = labels::glyph(icons::straighten, 56, shades::grey300, card);
        card->body()->addWidget(ruler, 0, Qt::AlignHCenter);
        QLabel *none = labels::text(u"Aucune mesure enregistrée"_s, 14, QFont::Normal, shades::grey600, card,
                                    u"noProfileLabel"_s);
        none->setAlignment(Qt::AlignCenter);
        card->body()->addWidget(none);
        return card;
    }

    // A position that no longer designates a profile (one deleted, or fewer after a reload) falls back to the
    // first profile. The empty record shown while the list reloads keeps the position.
    if (m_selectedProfile >= count && customer.id)
        m_selectedProfile = 0;
    // Clamped on its own so indexing stays in range while a reload keeps the position: a kept
    // position of 2 with 2 profiles shows profile 0.
    const int shown = m_selectedProfile < count ? m_selectedProfile : 0;
    // A single profile gets no chips, and its detail is shown directly.
    if (count >= 2) {
        // The chips wrap onto further lines when they overflow the width, each one whole.
        auto *chips = new QWidget(card);
        chips->setObjectName(u"profileChipsWidget"_s);
        auto *row = new FlowLayout(chips, 8, 8);
        row->setContentsMargins(0, 0, 0, 0);
        for (int position = 0; position < count; ++position) {
            // An absent name shows as the text "null", as it does in the detail.
            const QString name = profiles[position].name.value_or(u"null"_s);
            const bool selected = position == shown;
            auto *chip = new QPushButton(button_text::asTyped(name), chips);
            chip->setObjectName(u"profileChipPushButton"_s);
            chip->setAccessibleName(name);
            chip->setCheckable(true);
            chip->setChecked(selected);
            chip->setCursor(Qt::PointingHandCursor);
            chip->setStyleSheet(theme::sheet(selected
                                                 ? u"QPushButton { background: @teal; color: white; border: none;"
                                                   " border-radius: 16px; padding: 6px 14px; font-weight: 600; }"_s
                                                 : u"QPushButton { background: @grey200; color: @grey600; border: none;"
                                                   " border-radius: 16px; padding: 6px 14px; }"_s));
            // Toggled, not clicked: the accessible action of a checkable button toggles it. Unchecking the
            // selected chip redraws it checked.
            connect(chip, &QPushButton::toggled, this, [this, position] { selectProfile(position); });
            row->addWidget(chip);
        }
        card->body()->addWidget(chips);
    }
    // Only the shown profile's detail is built; the others exist only as chips.
    card->body()->addWidget(buildProfileDetail(customer, profiles[shown], card));
    return card;
}

QWidget *CustomerInfosScreen::buildProfileDetail(const Customer &customer, const MeasurementProfile &profile,
                                                 QWidget *parent)
{
    auto *detail = new QWidget(parent);
    detail->setObjectName(u"profileDetail"_s);
    auto *column = new QVBoxLayout(detail);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    QWidget *box = roundedBox(shades::withOpacity(colours::teal, 0.08), 12, u"profileBox"_s, detail);
    auto *inBox = new QVBoxLayout(box);
    inBox->setContentsMargins(12, 12, 12, 12);
    inBox->setSpacing(8);

    auto *top = new QHBoxLayout();
    auto *about = new QVBoxLayout();
    about->setSpacing(6);
    QLabel *name
        = labels::text(profile.name.value_or(u"null"_s), 16, QFont::Bold, shades::black87, box, u"profileNameLabel"_s);
    name->setWordWrap(true);
    about->addWidget(name);
    auto *tagRow = new QWidget(box);
    tagRow->setObjectName(u"profileTagsWidget"_s);
    auto *tags = new FlowLayout(tagRow, 6, 6);
    tags->setContentsMargins(0, 0, 0, 0);
    // Each tag appears only for a value that isSet accepts.
    if (isSet(profile.relation))
        tags->addWidget(profileTag(relationTag(*profile.relation), colours::teal, u"relationTagChip"_s, tagRow));
    // Any gender other than "M" shows "Femme".
    if (isSet(profile.gender))
        tags->addWidget(
            profileTag(*profile.gender == u"M"_s ? u"Homme"_s : u"Femme"_s, colours::blue, u"genderTagChip"_s, tagRow));
    // The birth year text is shown after "Âge " exactly as held, the same text the profile sheet
    // puts in its age field.
    if (isSet(profile.birthYear))
        tags->addWidget(profileTag(u"Âge "_s + *profile.birthYear, shades::purple, u"ageTagChip"_s, tagRow));
    about->addWidget(tagRow);
    // Notes must be present, not "null", and non-empty.
    if (isSet(profile.notes) && !profile.notes->isEmpty()) {
        QLabel *notes = labels::text(*profile.notes, 12, QFont::Normal, shades::grey600, box, u"profileNotesLabel"_s);
        notes->setWordWrap(true);
        about->addWidget(notes);
    }
    top->addLayout(about, 1);

    QPushButton *edit = textButton(icons::edit, u"Modifier"_s, colours::teal, u"editProfilePushButton"_s, box);
    // customer and profile are copied into the lambda, so the sheet opens with the profile as
    // drawn in this render.
    connect(edit, &QPushButton::clicked, this,
            [this, customer, profile] { m_editing->openAddEditProfileBottomSheet(customer, profile); });
    top->addWidget(edit, 0, Qt::AlignTop);
    auto *remove = new QToolButton(box);
    remove->setObjectName(u"deleteProfileToolButton"_s);
    theme::setRole(remove, theme::Role::Icon);
    remove->setIcon(icons::icon(icons::deleteForever, colours::red));
    remove->setIconSize(QSize(22, 22));
    remove->setToolTip(u"Supprimer le profil"_s);
    remove->setAccessibleName(u"Supprimer le profil"_s);
    // The returned confirmation task is not awaited here; the page only starts it.
    connect(remove, &QToolButton::clicked, this, [this, profile] { m_editing->confirmDeleting(profile); });
    top->addWidget(remove, 0, Qt::AlignTop);
    inBox->addLayout(top);

    const QList<Measurement> measurements = profile.measurements.value_or(QList<Measurement>());
    // The label depends on whether the profile has any measurement; both labels open the same
    // entry screen.
    QPushButton *measures
        = textButton(icons::edit, measurements.isEmpty() ? u"Ajouter les mesures"_s : u"Modifier les mesures"_s,
                     colours::teal, u"measuresPushButton"_s, box);
    connect(measures, &QPushButton::clicked, this,
            [this, customer, profile] { openMeasurementEntry(customer, profile); });
    inBox->addWidget(measures, 0, Qt::AlignLeft);
    column->addWidget(box);

    if (measurements.isEmpty()) {
        QLabel *none = labels::text(u"Aucune mesure pour ce profil"_s, 14, QFont::Normal, shades::grey600, detail,
                                    u"noMeasureLabel"_s);
        none->setAlignment(Qt::AlignCenter);
        column->addWidget(none);
    } else {
        // Only the last measurement in the list is shown, the same one openMeasurementEntry starts
        // from.
        column->addWidget(buildMeasurementTiles(measurements.last(), detail));
    }
    return detail;
}

QWidget *CustomerInfosScreen::buildMeasurementTiles(const Measurement &measurement, QWidget *parent)
{
    auto *grid = new QWidget(parent);
    grid->setObjectName(u"measurementGridWidget"_s);
    auto *layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(8);
    layout->setVerticalSpacing(8);
    // Equal stretch keeps both columns the same width whatever the values.
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    int index = 0;
    // Measures follow the vocabulary's order, and index counts only shown values, so tiles fill
    // two columns without gaps: the third shown value lands at row 1, column 0, and the fourth at
    // row 1, column 1.
    for (const measure_vocabulary::Measure &measure : measure_vocabulary::measures()) {
        const OptionalText &value = measure_vocabulary::valueIn(measurement, measure);
        // A value that is absent, "null" or empty gets no tile.
        if (!isSet(value) || value->isEmpty())
            continue;
        layout->addWidget(measurementTile(measure.shortLabel.toString(), *value, grid), index / 2, index % 2);
        ++index;
    }
    return grid;
}

QWidget *CustomerInfosScreen::measurementTile(const QString &label, const QString &value, QWidget *parent)
{
    QWidget *tile = roundedBox(shades::grey100, 8, u"measurementTile"_s, parent);
    // The accessible name joins label and value, so "Tour" with "90" reads "Tour : 90".
    tile->setAccessibleName(label + u" : "_s + value);
    auto *row = new QHBoxLayout(tile);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(6);
    auto *caption = new ElidedLabel(label, 1, tile);
    // The Ignored horizontal policy lets the caption shrink below its text width, so a long label
    // gives way to the value instead of widening the tile; the full label stays in the tooltip.
    caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    caption->setObjectName(u"measureLabel"_s);
    QFont captionFont = caption->font();
    captionFont.setPixelSize(13);
    caption->setFont(captionFont);
    QPalette captionPalette = caption->palette();
    captionPalette.setColor(QPalette::WindowText, shades::grey600);
    caption->setPalette(captionPalette);
    caption->setToolTip(label);
    row->addWidget(caption, 1);
    // The value keeps its natural width and is never elided.
    QLabel *shown = labels::text(value, 14, QFont::Bold, colours::indigo, tile, u"measureValueLabel"_s);
    row->addWidget(shown);
    return tile;
}

QWidget *CustomerInfosScreen::profileTag(const QString &text, const QColor &colour, const QString &name,
                                         QWidget *parent)
{
    // A chip tinted with the given colour at 12 %, the same style as the transaction status chips.
    auto *tag = new Chip(text, ChipStyle::tinted(colour, 0.12), parent);
    tag->setObjectName(name);
    return tag;
}

void CustomerInfosScreen::selectProfile(int position)
{
    // Only the position is kept; the whole content is rebuilt, so the chips redraw with the new
    // one checked.
    m_selectedProfile = position;
    // The old content, the tapped chip with it, is deleted later, from the event loop.
    render();
}

void CustomerInfosScreen::openMeasurementEntry(const Customer &customer, const MeasurementProfile &profile)
{
    Navigator *navigator = Navigator::of(this);
    // Without a navigator nothing opens.
    if (!navigator)
        return;
    const QList<Measurement> measurements = profile.measurements.value_or(QList<Measurement>());
    // The entry starts from the profile's latest measurement, when it has one.
    std::optional<Measurement> latest;
    if (!measurements.isEmpty())
        latest = measurements.last();
    // Absent customer or profile ids are passed as 0.
    navigator->push(new AddMeasurementScreen(latest, customer.id.value_or(0), profile.id.value_or(0)));
}
