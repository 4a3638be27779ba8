/*
 * Shows one employee's file and lets it be edited. The constructor takes the notifier for the id
 * and redraws on every change it signals. render() hands the current state to m_body with
 * buildFile() as the builder for a loaded employee, and buildFile() stacks the profile card, the
 * payment summary and the pay history. The edit form is created once, kept hidden, and lent to a
 * bottom sheet by openEditBottomSheet(). Its saveRequested leads to updateEmployee() for the id
 * captured when the sheet opened, and the reload after a successful save redraws the file through
 * the same notifier.
 */
#include "views/employee/employee_infos_screen.h"

#include "domain/employee_figures.h"
#include "providers/employee_provider.h"
#include "services/others/employee_service.h"
#include "support/money_text.h"
#include "views/base/constants.h"
#include "views/base/icons.h"
#include "views/base/shades.h"
#include "views/base/theme.h"
#include "views/employee/employee_form.h"
#include "views/employee/employee_sheet.h"
#include "views/employee/employee_type_look.h"
#include "views/employee/pay_history.h"
#include "views/widgets/app_bar.h"
#include "views/widgets/async_value_view.h"
#include "views/widgets/avatar.h"
#include "views/widgets/bottom_sheet.h"
#include "views/widgets/chip.h"
#include "views/widgets/labels.h"
#include "views/widgets/page_frame.h"
#include "views/widgets/section_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The colour used for the payment-cycle value.
const QColor purple = shades::purple;

// A panel styled by its own style sheet, keyed on its object name. Colours are written as
// #AARRGGBB so transparency survives, as in the tiles' 8 % fills. An invalid `border` colour, such
// as a default QColor, gives no border at all.
QWidget *roundedBox(const QColor &fill, const QColor &border, int radius, const QString &name, QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_StyledBackground, true);
    box->setStyleSheet(u"QWidget#%1 { background: %2; border-radius: %3px; border: %4; }"_s.arg(
        name, fill.name(QColor::HexArgb), QString::number(radius),
        border.isValid() ? u"1px solid "_s + border.name(QColor::HexArgb) : u"none"_s));
    return box;
}

// A tinted chip, smaller than the default at 11 px, for the type, external and inactive badges.
Chip *badge(const QString &text, const QColor &colour, const QString &name, QWidget *parent)
{
    ChipStyle style = ChipStyle::tinted(colour);
    style.pixelSize = 11;
    auto *chip = new Chip(text, style, parent);
    chip->setObjectName(name);
    return chip;
}

// The small round dot at the avatar's lower right: green for an active employee, grey otherwise.
class ActivityDot final : public QWidget
{
public:
    ActivityDot(bool active, QWidget *parent) : QWidget(parent), m_active(active)
    {
        setObjectName(u"activityDot"_s);
        setFixedSize(14, 14);
        // The state is also given in words, since the dot's colour alone tells nothing to
        // assistive technologies.
        setAccessibleName(active ? u"Actif"_s : u"Inactif"_s);
    }
    QColor colour() const { return m_active ? colours::green : colours::grey; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(colours::white, 2));
        painter.setBrush(colour());
        // The 2 px white pen is centred on the outline, so the rectangle is shrunk by 1 on each
        // side to keep the whole ring inside the 14 by 14 widget.
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }

private:
    bool m_active;
};

// An icon and caption row above the value in bold. Only the value label takes `name`, so it can be
// found by that name.
QWidget *contractInfo(char16_t icon, const QString &caption, const QString &value, const QColor &colour,
                      const QString &name, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *head = new QHBoxLayout();
    head->setSpacing(4);
    head->addWidget(icons::iconLabel(icon, shades::grey600, 14, box));
    head->addWidget(labels::text(caption, 12, QFont::Normal, shades::grey600, box), 1);
    column->addLayout(head);
    column->addWidget(labels::text(value, 15, QFont::Bold, colour, box, name));
    return box;
}

// Names derive from `name`: "paid" gives the tile "paidTile" and the amount "paidValueLabel".
QWidget *financialTile(char16_t icon, const QString &value, const QString &caption, const QColor &colour,
                       const QString &name, QWidget *parent)
{
    QWidget *tile = roundedBox(shades::withOpacity(colour, 0.08), QColor(), 10, name + u"Tile"_s, parent);
    auto *column = new QVBoxLayout(tile);
    column->setContentsMargins(8, 10, 8, 10);
    column->setSpacing(4);
    column->addWidget(icons::iconLabel(icon, colour, 20, tile), 0, Qt::AlignHCenter);
    QLabel *amount = labels::text(value, 14, QFont::Bold, colour, tile, name + u"ValueLabel"_s);
    amount->setAlignment(Qt::AlignCenter);
    column->addWidget(amount);
    QLabel *label = labels::text(caption, 12, QFont::Normal, shades::grey600, tile);
    label->setAlignment(Qt::AlignCenter);
    column->addWidget(label);
    return tile;
}

} // namespace

// The form is a child of this screen and lives as long as it does. It stays hidden until a sheet
// borrows it.
EmployeeInfosScreen::EmployeeInfosScreen(int employeeId, QWidget *parent)
    : QWidget(parent), m_employeeId(employeeId), m_holder(&singleEmployeeProvider(employeeId)),
      m_body(new AsyncValueView(AsyncValueView::Style::standard(), this)),
      m_form(new EmployeeForm(u"Téléphone"_s, u"Enregistrer les modifications"_s, this))
{
    setObjectName(u"employeeInfosScreen"_s);
    m_form->hide();

    const page_frame::FilePage frame = page_frame::filePage(this, u"Fiche employé"_s, u"editEmployeePushButton"_s);
    connect(frame.edit, &QPushButton::clicked, this, &EmployeeInfosScreen::openEditBottomSheet);

    m_body->setObjectName(u"employeeInfosAsyncValueView"_s);
    frame.column->addWidget(m_body, 1);

    // Saves only a valid form, and for m_editedId, the id of the record as it was shown when the
    // sheet opened, which is 0 if it had not loaded.
    connect(m_form, &EmployeeForm::saveRequested, this, [this] {
        if (m_form->validate())
            updateEmployee(m_editedId);
    });
    connect(m_holder, &Notifier::changed, this, &EmployeeInfosScreen::render);
    // Draws the current state once, so the page is not empty until the first change.
    render();
}

EmployeeInfosScreen::~EmployeeInfosScreen() = default;

// Each change rebuilds the whole file, so the scroll position is read before the rebuild and put
// back after it.
void EmployeeInfosScreen::render()
{
    // A redraw keeps the place the user scrolled to.
    const int scrolled = page_frame::scrolledOf(m_body->content());
    m_body->render(m_holder->state(), [this](const Employee &employee) { return buildFile(employee); });
    page_frame::restoreScroll(m_body->content(), scrolled);
}

// The transactions are taken once and shared by the summary and the history. The sections are
// built without a parent and then moved into the scrolled content.
QWidget *EmployeeInfosScreen::buildFile(const Employee &employee)
{
    QScrollArea *scroll = page_frame::scrollArea(u"employeeInfosScrollArea"_s, u"employeeInfosContent"_s);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QWidget *content = scroll->widget();
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    const QList<Transaction> &transactions = employee_figures::transactionsOf(employee);
    for (QWidget *section :
         {buildProfileCard(employee), buildFinancialSummary(transactions), buildTransactionsHistory(transactions)}) {
        section->setParent(content);
        column->addWidget(section);
    }
    column->addStretch(1);
    return scroll;
}

QWidget *EmployeeInfosScreen::buildProfileCard(const Employee &employee)
{
    // The type's label and colour drive the avatar tint and the type badge.
    const TypeLook type = typeLook(employee.type);
    auto *card = new SectionCard();
    card->setObjectName(u"profileSectionCard"_s);

    auto *top = new QHBoxLayout();
    top->setSpacing(16);
    AvatarStyle avatarStyle;
    avatarStyle.radius = 32;
    avatarStyle.fill = shades::withOpacity(type.colour, 0.15);
    avatarStyle.letter = type.colour;
    avatarStyle.pixelSize = 26;
    auto *avatarBox = new QWidget(card);
    // The box matches the avatar's 64 px diameter (radius 32). The 14 px dot then goes to 64 - 14
    // = 50 on both axes, its lower right corner.
    avatarBox->setFixedSize(2 * avatarStyle.radius, 2 * avatarStyle.radius);
    auto *avatar = new Avatar(avatarStyle, avatarBox);
    avatar->setObjectName(u"employeeAvatar"_s);
    avatar->setLetter(avatar::letterOf(employee.name));
    auto *dot = new ActivityDot(employee.isActive == 1, avatarBox);
    dot->move(avatarBox->width() - dot->width(), avatarBox->height() - dot->height());
    top->addWidget(avatarBox, 0, Qt::AlignVCenter);

    auto *names = new QVBoxLayout();
    names->setSpacing(4);
    QLabel *name
        = labels::text(employee.name.value_or(u"-"_s), 20, QFont::Bold, shades::black87, card, u"employeeNameLabel"_s);
    name->setWordWrap(true);
    names->addWidget(name);
    // The role line is only added when a role is present.
    if (employee.role)
        names->addWidget(labels::text(*employee.role, 14, QFont::Normal, shades::grey600, card, u"roleLabel"_s));
    auto *badges = new QHBoxLayout();
    badges->setSpacing(6);
    badges->addWidget(badge(type.label, type.colour, u"typeBadge"_s, card));
    if (employee.isExternal == 1)
        badges->addWidget(badge(u"Externe"_s, colours::grey, u"externalBadge"_s, card));
    // Any value other than 1, absent included, counts as inactive and gets the red badge.
    if (employee.isActive != 1)
        badges->addWidget(badge(u"Inactif"_s, colours::red, u"inactiveBadge"_s, card));
    badges->addStretch(1);
    names->addLayout(badges);
    top->addLayout(names, 1);
    card->body()->addLayout(top);

    // The contact rows follow under a divider-less top part. The contract terms below share the
    // row equally, each with stretch 1.
    section_card::addContacts(card, employee.phone, employee.email, employee.address);

    card->body()->addWidget(section_card::divider(card));
    auto *terms = new QHBoxLayout();
    terms->setSpacing(12);
    terms->addWidget(contractInfo(icons::payments, u"Taux de salaire"_s,
                                  employee_figures::contractRate(employee.salaryRate), colours::indigo,
                                  u"rateValueLabel"_s, card),
                     1);
    terms->addWidget(contractInfo(icons::schedule, u"Cycle de paiement"_s,
                                  employee_figures::cycleLabel(employee.paymentCycle), purple, u"cycleValueLabel"_s,
                                  card),
                     1);
    card->body()->addLayout(terms);
    return card;
}

QWidget *EmployeeInfosScreen::buildFinancialSummary(const QList<Transaction> &transactions)
{
    const employee_figures::Figures figures = employee_figures::figuresOf(transactions);
    auto *card = new SectionCard(u"Résumé des paiements"_s, icons::accountBalanceWallet, colours::green);
    card->setObjectName(u"summarySectionCard"_s);
    auto *tiles = new QHBoxLayout();
    tiles->setSpacing(8);
    tiles->addWidget(financialTile(icons::checkCircle, money_text::wholeFcfa(figures.paid), u"Total versé"_s,
                                   colours::green, u"paid"_s, card));
    tiles->addWidget(financialTile(icons::receipt, money_text::wholeFcfa(figures.due), u"Total dû"_s, colours::indigo,
                                   u"due"_s, card));
    // The remaining tile only appears when more is due than paid. For example, 5000 due and 3000
    // paid shows 2000 remaining, while an overpayment shows only two tiles.
    if (figures.due > figures.paid)
        tiles->addWidget(financialTile(icons::pending, money_text::wholeFcfa(figures.due - figures.paid), u"Restant"_s,
                                       colours::orange, u"remaining"_s, card));
    card->body()->addLayout(tiles);

    // The orange notice shows the count of pending payments as one line, only when at least one is
    // pending.
    if (figures.pending >= 1) {
        QWidget *notice = roundedBox(shades::orange50, QColor(), 8, u"pendingNotice"_s, card);
        auto *row = new QHBoxLayout(notice);
        row->setContentsMargins(10, 8, 10, 8);
        row->setSpacing(8);
        row->addWidget(icons::iconLabel(icons::schedule, colours::orange, 16, notice));
        row->addWidget(labels::text(employee_figures::pendingPayments(figures.pending), 13, QFont::DemiBold,
                                    shades::orange800, notice, u"pendingNoticeLabel"_s),
                       1);
        card->body()->addWidget(notice);
    }
    return card;
}

QWidget *EmployeeInfosScreen::buildTransactionsHistory(const QList<Transaction> &transactions)
{
    // With no transactions the card shows an icon and "Aucun paiement enregistré" instead of a
    // list, and the title has no count.
    if (transactions.isEmpty()) {
        auto *card = new SectionCard(u"Historique des paiements"_s, icons::history, colours::indigo);
        card->setObjectName(u"historySectionCard"_s);
        card->body()->addWidget(icons::iconLabel(icons::receiptLong, shades::grey400, 40, card), 0, Qt::AlignHCenter);
        QLabel *none = labels::text(u"Aucun paiement enregistré"_s, 14, QFont::Normal, shades::grey600, card,
                                    u"noPaymentLabel"_s);
        none->setAlignment(Qt::AlignCenter);
        card->body()->addWidget(none);
        return card;
    }
    // The count is put in the title, for example three payments give "Historique des paiements
    // (3)".
    auto *card = new SectionCard(u"Historique des paiements ("_s + QString::number(transactions.size()) + u")"_s,
                                 icons::history, colours::indigo);
    card->setObjectName(u"historySectionCard"_s);
    auto *rows = new PayHistoryList(card);
    rows->setTransactions(transactions);
    card->body()->addWidget(rows);
    return card;
}

void EmployeeInfosScreen::openEditBottomSheet()
{
    // When the sheet is still there and openAgain takes care of it, the form is not refilled, so
    // what was typed is kept.
    if (BottomSheet::openAgain(m_sheet))
        return;
    const AsyncValue<Employee> &state = m_holder->state();
    // While the employee has no value yet, an empty record fills the form and the id falls back to
    // 0.
    const Employee shown = state.value() ? *state.value() : Employee();
    m_editedId = shown.id.value_or(0);
    m_form->fill(shown);
    m_sheet = employee_sheet::open(this, u"Modifier l'employé"_s, m_form);
}

// The result of submit() is not used: the sheet and the messages already show the outcome. The
// fields of `v` are passed to the service in its argument order.
QCoro::Task<void> EmployeeInfosScreen::updateEmployee(int employeeId)
{
    co_await employee_sheet::submit(m_form, m_sheet, [employeeId](const EmployeeForm::Values &v) {
        return employee_service::updateEmployee(employeeId, v.name, v.phone, v.email, v.address, v.role, v.type,
                                                v.salaryRate, v.paymentCycle, v.isExternal);
    });
}
