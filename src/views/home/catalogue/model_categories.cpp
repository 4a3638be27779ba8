/*
 * Shows the workshop's model categories from the category provider and lets the user add one;
 * under the selection title it also becomes a picker. Each provider change re-renders the body,
 * either as an error view, offering a sign-in again when the error is the authorisation failure,
 * or as the list built by buildList. In picking mode each row is recorded in m_rows with its tick
 * box, and every toggle edits the shared selection list and then calls refreshSelection, which
 * brings boxes, row backgrounds, the "Valider (n)" button and the bottom bar in line with that
 * list. The add sheet keeps its typed texts in m_name and m_description across openings, and
 * addCategory sends them, reloads the categories through an Outcome and clears the form while
 * leaving the sheet open.
 */
#include "views/home/catalogue/model_categories.h"

#include "providers/model_category_provider.h"
#include "providers/reloads.h"
#include "services/catalogue/model_category_service.h"
#include "views/auth/session.h"
#include "views/base/constants.h"
#include "views/base/icons.h"
#include "views/base/shades.h"
#include "views/base/theme.h"
#include "views/home/catalogue/catalogue_kit.h"
#include "views/widgets/app_bar.h"
#include "views/widgets/async_value_view.h"
#include "views/widgets/bottom_sheet.h"
#include "views/widgets/form_page.h"
#include "views/widgets/labels.h"
#include "views/widgets/navigator.h"
#include "views/widgets/outcome.h"
#include "views/widgets/outlined_field.h"
#include "views/widgets/page_frame.h"
#include "views/widgets/progress_spinner.h"
#include "views/widgets/refresh_area.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyleOptionButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The picker mode is chosen by comparing the screen's title to this exact string.
const QString selectionTitle = u"Choisir les catégories"_s;

// The picker's tick box: the style's box, filled indigo with a white tick when ticked.
class TickBox final : public QCheckBox
{
public:
    using QCheckBox::QCheckBox;

protected:
    // Unticked boxes are drawn by the style; only the ticked state is painted here.
    void paintEvent(QPaintEvent *event) override
    {
        if (!isChecked()) {
            QCheckBox::paintEvent(event);
            return;
        }
        QStyleOptionButton option;
        initStyleOption(&option);
        // The box sits where the style would put its indicator; the half-pixel inset keeps the
        // antialiased edges crisp.
        const QRectF box = QRectF(style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this))
                               .adjusted(0.5, 0.5, -0.5, -0.5);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The focus ring, 2 pixels outside the box, appears only for keyboard focus, not after a
        // click.
        if ((option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_KeyboardFocusChange)) {
            painter.setPen(QPen(colours::indigo, 1.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(box.adjusted(-2, -2, 2, 2), 3, 3);
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(colours::indigo);
        painter.drawRoundedRect(box, 2, 2);
        // The tick's width follows the box: a 15-pixel box gives 15 × 0.14 = 2.1, and small boxes
        // never go below 1.5.
        QPen tick(colours::white, qMax(1.5, box.height() * 0.14));
        tick.setCapStyle(Qt::RoundCap);
        tick.setJoinStyle(Qt::RoundJoin);
        painter.setPen(tick);
        // Maps fractions of the box to points, so the three-point tick scales with any indicator
        // size.
        const auto at
            = [&box](qreal x, qreal y) { return QPointF(box.left() + x * box.width(), box.top() + y * box.height()); };
        const QPointF points[] = {at(0.22, 0.52), at(0.42, 0.72), at(0.78, 0.3)};
        painter.drawPolyline(points, 3);
    }
};

// A row of the picker: a tap anywhere on it toggles its tick box.
class TickRow final : public QWidget
{
public:
    // The row only toggles the box it is given; the box is parented to the row after both exist.
    TickRow(QCheckBox *box, QWidget *parent) : QWidget(parent), m_box(box)
    {
        setAttribute(Qt::WA_StyledBackground);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A release outside the row, after dragging off it, does not toggle.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_box->toggle();
    }

private:
    QCheckBox *m_box;
};

// A 1-pixel amber line drawn through the palette's window colour with auto-fill, indented 15
// pixels on the left.
QWidget *separator(QWidget *parent)
{
    auto *holder = new QWidget(parent);
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(15, 0, 0, 0);
    auto *line = new QWidget(holder);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, colours::amber);
    line->setPalette(palette);
    row->addWidget(line);
    return holder;
}

} // namespace

// A null selection becomes a fresh empty list, so m_selection is never null; a given list is
// shared, not copied, so ticks land in the caller's list.
ModelCategoriesScreen::ModelCategoriesScreen(const QString &title, Selection selectedCategories, QWidget *parent)
    : QWidget(parent), m_title(title),
      m_selection(selectedCategories ? std::move(selectedCategories)
                                     : std::make_shared<QList<CatalogueModelCategory>>()),
      m_body(new AsyncValueView(AsyncValueView::Style::orange(), this)), m_bottomBar(new QWidget(this)),
      m_validate(new QPushButton(m_bottomBar))
{
    setObjectName(u"modelCategoriesScreen"_s);
    catalogue_kit::paintWhite(this);
    auto *bar = new AppBar(title, this);
    bar->addBackButton();
    QPushButton *add
        = catalogue_kit::textAction(icons::add, u"Catégorie"_s, colours::indigo, u"addCategoryPushButton"_s, bar);
    connect(add, &QPushButton::clicked, this, &ModelCategoriesScreen::openBottomSheet);
    bar->addActionWidget(add);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);
    m_body->setObjectName(u"modelCategoriesAsyncValueView"_s);
    column->addWidget(m_body, 1);

    auto *bottom = new QVBoxLayout(m_bottomBar);
    bottom->setContentsMargins(12, 12, 12, 12);
    m_validate->setObjectName(u"validatePushButton"_s);
    theme::setRole(m_validate, theme::Role::Primary);
    m_validate->setMinimumHeight(50);
    connect(m_validate, &QPushButton::clicked, this, [this] {
        // Pops only while this screen is the current page, so a click during a transition cannot
        // pop another page; it hands back the selection's contents.
        if (Navigator *navigator = Navigator::of(this); navigator && navigator->currentPage() == this)
            navigator->pop<QList<CatalogueModelCategory>>(*m_selection);
    });
    bottom->addWidget(m_validate);
    column->addWidget(m_bottomBar);

    ModelCategoryNotifier &holder = modelCategoryProvider();
    // An error state bypasses the body's own rendering and shows buildError; this runs at
    // construction and on every provider change.
    auto renderNow = [this] {
        const auto &state = modelCategoryProvider().state();
        if (state.hasError())
            m_body->showData(buildError(state.errorText()));
        else
            m_body->render(state, [this](const QList<CatalogueModelCategory> &list) { return buildList(list); });
    };
    connect(&holder, &Notifier::changed, this, renderNow);
    renderNow();
    // Sets the button's count and hides the bottom bar while the selection is empty, even before
    // any list is built.
    refreshSelection();
}

ModelCategoriesScreen::~ModelCategoriesScreen()
{
    // Closes the add sheet if still open, so it does not outlive the screen.
    if (m_sheet)
        m_sheet->dismiss();
}

bool ModelCategoriesScreen::isSelectionMode() const
{
    return m_title == selectionTitle;
}

QWidget *ModelCategoriesScreen::buildError(const QString &text)
{
    // Built without a parent; it is handed to m_body to show.
    auto *view = new QWidget();
    auto *column = new QVBoxLayout(view);
    column->addStretch(1);
    QLabel *error
        = labels::text(u"Erreur: "_s + text, 15, QFont::Normal, shades::grey800, view, u"categoriesErrorLabel"_s);
    error->setWordWrap(true);
    error->setAlignment(Qt::AlignCenter);
    column->addWidget(error);
    // The sign-in button appears only when the error text equals the authorisation failure text
    // exactly.
    if (text == failure::authorisation) {
        auto *button = new QPushButton(icons::icon(icons::logout, colours::indigo), u"Reconnectez-vous"_s, view);
        button->setObjectName(u"reconnectPushButton"_s);
        theme::setRole(button, theme::Role::Text);
        button->setAccessibleName(u"Reconnectez-vous"_s);
        button->setCursor(Qt::PointingHandCursor);
        // One sign-out: a second press while it runs is ignored.
        connect(button, &QPushButton::clicked, this, [this, button] {
            button->setEnabled(false);
            reconnect();
        });
        column->addWidget(button, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    return view;
}

QWidget *ModelCategoriesScreen::buildList(const QList<CatalogueModelCategory> &categories)
{
    // The previous rows belong to the page being replaced, so their records are dropped before new
    // ones are built.
    m_rows.clear();
    // An empty list gets a bare label, without a scroll or refresh area.
    if (categories.isEmpty()) {
        auto *empty = new QWidget();
        auto *column = new QVBoxLayout(empty);
        column->addWidget(labels::text(u"Aucune catégorie déjà enregistré."_s, 15, QFont::Normal, shades::grey700,
                                       empty, u"noCategoryLabel"_s),
                          0, Qt::AlignCenter);
        return empty;
    }
    QScrollArea *scroll = page_frame::scrollArea(u"categoriesScrollArea"_s, u"categoriesContent"_s);
    scroll->setWidgetResizable(true);
    QWidget *content = scroll->widget();
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(0);
    const bool selecting = isSelectionMode();
    for (int i = 0; i < categories.size(); ++i) {
        const CatalogueModelCategory &category = categories[i];
        if (i > 0)
            column->addWidget(separator(content));
        // In the plain list an absent name or description shows as "null"; in the picker an absent
        // description is empty.
        const QString name = category.name.value_or(u"null"_s);
        if (!selecting) {
            auto *row = new QWidget(content);
            row->setObjectName(u"categoryRow"_s);
            auto *texts = new QVBoxLayout(row);
            texts->setContentsMargins(16, 10, 16, 10);
            texts->setSpacing(2);
            texts->addWidget(labels::elided(name, 1, 15, QFont::Medium, colours::black, row, u"categoryNameLabel"_s));
            texts->addWidget(labels::elided(category.description.value_or(u"null"_s), 2, 13, QFont::Light,
                                            colours::black, row, u"categoryDescriptionLabel"_s));
            column->addWidget(row);
            // Plain rows are not recorded in m_rows, so refreshSelection never touches them.
            continue;
        }
        // Created without a parent because the row needs the box at construction; it is reparented
        // to the row just after.
        auto *box = new TickBox();
        box->setObjectName(u"categoryCheckBox"_s);
        box->setAccessibleName(name);
        auto *row = new TickRow(box, content);
        row->setObjectName(u"categoryRow"_s);
        box->setParent(row);
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(16, 10, 16, 10);
        auto *texts = new QVBoxLayout();
        texts->setSpacing(2);
        texts->addWidget(labels::elided(name, 1, 15, QFont::DemiBold, shades::grey800, row, u"categoryNameLabel"_s));
        texts->addWidget(labels::elided(category.description.value_or(QString()), 2, 13, QFont::Normal, shades::grey600,
                                        row, u"categoryDescriptionLabel"_s));
        layout->addLayout(texts, 1);
        layout->addWidget(box);
        // The category is captured by value, so toggling does not depend on the delivered list
        // surviving.
        connect(box, &QCheckBox::toggled, this, [this, category] { toggle(category); });
        m_rows.append({row, box, category});
        column->addWidget(row);
    }
    column->addStretch(1);
    auto *refresh = new RefreshArea(scroll, colours::orange);
    refresh->setObjectName(u"categoriesRefreshArea"_s);
    // Starts the reload and finishes at once; the area does not wait for the new list.
    refresh->setHandler([]() -> QCoro::Task<void> {
        modelCategoryProvider().getAllModelCategories();
        co_return;
    });
    // New boxes start ticked as the selection already says, including ticks made before a reload.
    refreshSelection();
    return refresh;
}

bool ModelCategoriesScreen::isTicked(const CatalogueModelCategory &category) const
{
    // Matches by id alone, so a category reloaded with other names or descriptions still counts as
    // ticked.
    return std::any_of(m_selection->cbegin(), m_selection->cend(),
                       [&category](const CatalogueModelCategory &held) { return held.id == category.id; });
}

void ModelCategoriesScreen::toggle(const CatalogueModelCategory &category)
{
    if (isTicked(category))
        m_selection->removeIf([&category](const CatalogueModelCategory &held) { return held.id == category.id; });
    else
        m_selection->append(category);
    refreshSelection();
}

void ModelCategoriesScreen::refreshSelection()
{
    for (const Row &row : m_rows) {
        // Rows whose widgets were already deleted are skipped.
        if (!row.card || !row.box)
            continue;
        const bool ticked = isTicked(row.category);
        // Blocking toggled is needed: without it setChecked would call toggle again and flip the
        // selection back.
        const QSignalBlocker blocker(row.box);
        row.box->setChecked(ticked);
        row.card->setStyleSheet(theme::sheet(ticked
                                                 ? u"#categoryRow { background: @indigo/0.08; border-radius: 8px; }"_s
                                                 : u"#categoryRow { background: white; border-radius: 8px; }"_s));
    }
    // The count reads the shared list, for example "Valider (3)" with three categories ticked.
    m_validate->setText(u"Valider ("_s + QString::number(m_selection->size()) + u")"_s);
    m_validate->setAccessibleName(m_validate->text());
    // The bar is shown only while at least one category is held.
    m_bottomBar->setVisible(!m_selection->isEmpty());
}

void ModelCategoriesScreen::openBottomSheet()
{
    // An existing sheet is shown again rather than built twice.
    if (BottomSheet::openAgain(m_sheet))
        return;
    auto *sheet = new BottomSheet(this, BottomSheet::Sizing{}, BottomSheet::Handle::Grey);
    sheet->setObjectName(u"categoryBottomSheet"_s);
    m_sheet = sheet;
    QWidget *panel = sheet->panel();
    QVBoxLayout *body = sheet->body();
    body->setContentsMargins(20, 20, 20, 20);
    body->setSpacing(12);
    body->addWidget(
        labels::text(u"Ajouter une catégorie"_s, 18, QFont::Bold, shades::grey800, panel, u"sheetTitleLabel"_s));
    // Labelled fields: the label stays on the outline once the field holds text.
    m_nameField = std::make_unique<form_page::Field>(form_page::field(panel, u"Entrez le nom"_s, u"categoryName"_s));
    theme::setRole(m_nameField->edit, theme::Role::None);
    m_nameField->edit->setPlaceholderText(QString());
    // The field is seeded from m_name, so text typed before the sheet was closed reappears.
    m_nameField->edit->setText(m_name);
    connect(m_nameField->edit, &QLineEdit::textChanged, this, [this](const QString &text) { m_name = text; });
    auto *name = new OutlinedField(u"Entrez le nom"_s, m_nameField->edit, panel);
    name->setRadius(12);
    body->addWidget(name);
    body->addWidget(m_nameField->error);
    QPlainTextEdit *description
        = catalogue_kit::multilineField(u"Entrez la description"_s, 4, u"categoryDescriptionPlainTextEdit"_s, panel);
    description->setPlaceholderText(QString());
    description->setPlainText(m_description);
    connect(description, &QPlainTextEdit::textChanged, this,
            [this, description] { m_description = description->toPlainText(); });
    m_descriptionField = description;
    auto *describe = new OutlinedField(u"Entrez la description"_s, description, panel);
    describe->setRadius(12);
    body->addWidget(describe);
    auto *save = new QPushButton(u"Enregistrer"_s, panel);
    save->setObjectName(u"saveCategoryPushButton"_s);
    save->setAccessibleName(u"Enregistrer"_s);
    theme::setRole(save, theme::Role::Primary);
    save->setMinimumHeight(46);
    auto *spinner = new ProgressSpinner(colours::orange, panel);
    spinner->setObjectName(u"categorySpinner"_s);
    spinner->hide();
    body->addWidget(save);
    body->addWidget(spinner, 0, Qt::AlignHCenter);
    // Return in the panel presses the save button.
    form_page::pressedByReturn(panel, save);
    m_save = save;
    m_saveSpinner = spinner;
    connect(save, &QPushButton::clicked, this, [this] {
        if (m_busy)
            return;
        // The check is on the untrimmed stored name; an empty name shows the error and nothing is
        // sent, otherwise the error is cleared.
        const bool valid = !m_name.isEmpty();
        m_nameField->setError(valid ? std::nullopt : std::optional<QString>(u"Saisissez un titre pour votre guide"_s));
        if (valid)
            addCategory();
    });
    // Forgetting the button and spinner on close keeps addCategory's settle from touching them.
    connect(sheet, &BottomSheet::closed, this, [this] {
        m_save = nullptr;
        m_saveSpinner = nullptr;
    });
    sheet->open();
}

QCoro::Task<void> ModelCategoriesScreen::addCategory()
{
    // The Outcome reloads the categories, keeps the sheet open for another entry, resets the busy
    // state in settle and, in done, clears the stored texts and, if the sheet still exists, its
    // fields.
    Outcome outcome(this, m_sheet,
                    {.reload = {reloads::modelCategories},
                     .settle =
                         [this] {
                             m_busy = false;
                             if (m_save) {
                                 m_save->show();
                                 m_saveSpinner->hide();
                             }
                         },
                     .done =
                         [this] {
                             m_name.clear();
                             m_description.clear();
                             if (m_sheet) {
                                 m_nameField->edit->clear();
                                 // The description pointer may have become null; the cast then
                                 // yields null and the clear is skipped.
                                 if (auto *description = qobject_cast<QPlainTextEdit *>(m_descriptionField.data()))
                                     description->clear();
                             }
                         },
                     .sheetStaysOpen = true});
    m_busy = true;
    // The spinner replaces the button only while a sheet is open.
    if (m_save) {
        m_save->hide();
        m_saveSpinner->show();
    }
    const ApiResponse<CatalogueModelCategory> response
        = co_await model_category_service::addModelCategory(m_name.trimmed(), m_description.trimmed());
    co_await outcome.land(response);
}

QCoro::Task<void> ModelCategoriesScreen::reconnect()
{
    // Once set, the flag is never cleared here, so later calls return at once.
    if (m_reconnecting)
        co_return;
    m_reconnecting = true;
    co_await Session::signInAgain(this);
}
