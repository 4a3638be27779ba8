/*
 * Shows the product categories held by the shared category provider and adds new ones through a
 * bottom sheet. The screen redraws each time the provider signals a change, and shows one of three
 * things: a loading view, an error (the authorisation failure gets its own page with a reconnect
 * button), or the list. The list is a model filled with the categories, painted by a row delegate,
 * and placed inside a pull-to-refresh area. In picker mode a tapped row is popped back to the
 * awaiting caller, at most once. The sheet's text lives in the screen, and saving hands the
 * server's answer to an Outcome that reloads the categories and empties the fields.
 */
#include "views/product/product_categorie.h"

#include "providers/product_category_provider.h"
#include "providers/reloads.h"
#include "services/product/product_category_service.h"
#include "views/auth/session.h"
#include "views/base/constants.h"
#include "views/base/icons.h"
#include "views/base/shades.h"
#include "views/base/theme.h"
#include "views/product/product_page.h"
#include "views/widgets/app_bar.h"
#include "views/widgets/async_value_view.h"
#include "views/widgets/bottom_sheet.h"
#include "views/widgets/card_list.h"
#include "views/widgets/form_page.h"
#include "views/widgets/navigator.h"
#include "views/widgets/outcome.h"
#include "views/widgets/refresh_area.h"
#include "views/widgets/text_lines.h"

#include <QAbstractListModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The categories as the list shows them: the name and the description as text, "null" when absent.
class ProductCategoryListModel final : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    // The role starts just past Qt::UserRole so that it cannot collide with Qt's built-in roles.
    enum Role { SubtitleRole = Qt::UserRole + 1 };

    void setCategories(const QList<ProductCategorie> &categories)
    {
        // The whole list is replaced by a reset rather than by row inserts, so attached views drop
        // their rows and the sizes they cached.
        beginResetModel();
        m_categories = categories;
        endResetModel();
    }

    const ProductCategorie &categoryAt(int row) const { return m_categories.at(row); }

    // A missing name or description shows the literal text "null", not an empty line.
    static QString titleOf(const ProductCategorie &category) { return category.name.value_or(u"null"_s); }
    static QString subtitleOf(const ProductCategorie &category) { return category.description.value_or(u"null"_s); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // The list is flat: a valid parent index has no children.
        return parent.isValid() ? 0 : int(m_categories.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // Rows outside the list give an empty variant, as do roles that are not handled.
        if (!index.isValid() || index.row() >= m_categories.size())
            return {};
        const ProductCategorie &category = m_categories.at(index.row());
        switch (role) {
        case Qt::DisplayRole:
            return titleOf(category);
        case SubtitleRole:
            return subtitleOf(category);
        case Qt::AccessibleTextRole:
            // For example, a category named "Tissus" with no description reads "Tissus, null".
            return titleOf(category) + u", "_s + subtitleOf(category);
        default:
            return {};
        }
    }

private:
    QList<ProductCategorie> m_categories;
};

namespace {

// The error text is compared with this exact text to choose between the reconnect page and the
// plain error view.
const QString authorisationText = failure::authorisation;

// A category row: the title on one line and the subtitle on two at most, both cut with an ellipsis; under every
// row but the last, a dark grey line indented at the left.
class CategoryRowDelegate final : public QStyledItemDelegate
{
public:
    explicit CategoryRowDelegate(QListView *view) : QStyledItemDelegate(view), m_view(view) { }

    // These are pixel sizes shared by sizeHint and paint; each row's height depends on them.
    static constexpr int paddingX = 16;
    static constexpr int paddingY = 8;
    static constexpr int lineGap = 2;
    static constexpr int separatorHeight = 16;
    static constexpr int separatorIndent = 15;

    static QFont titleFont(const QFont &base)
    {
        QFont font = base;
        font.setPixelSize(16);
        font.setWeight(QFont::Medium);
        return font;
    }
    static QFont subtitleFont(const QFont &base)
    {
        QFont font = base;
        font.setPixelSize(14);
        font.setWeight(QFont::Light);
        return font;
    }

    // The height is 2·8 padding, plus the title height, plus a 2 px gap, plus one subtitle line
    // spacing per wrapped line, plus 16 for the separator unless the row is the last. With a 19 px
    // title and two 17 px lines this is 16+19+2+34+16 = 87.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int width = textWidth();
        // The subtitle is wrapped exactly as paint wraps it, at most 2 lines, so the reserved
        // height matches what is drawn.
        const QStringList subtitle = wrappedLines(index.data(ProductCategoryListModel::SubtitleRole).toString(),
                                                  subtitleFont(option.font), width, 2);
        int height = 2 * paddingY + QFontMetrics(titleFont(option.font)).height() + lineGap
            + int(subtitle.size()) * QFontMetrics(subtitleFont(option.font)).lineSpacing();
        if (!isLast(index))
            height += separatorHeight;
        // Using the viewport width makes each row span the whole view.
        return {m_view->viewport()->width(), height};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->save();
        painter->setRenderHint(QPainter::TextAntialiasing);
        QRect row = option.rect;
        // The separator band is cut off first, so the hover and focus fills cover only the text
        // area.
        if (!isLast(index))
            row.setBottom(row.bottom() - separatorHeight);
        if (option.state & QStyle::State_HasFocus)
            painter->fillRect(row, shades::black8);
        else if (option.state & QStyle::State_MouseOver)
            painter->fillRect(row, shades::black4);

        const QFont title = titleFont(option.font);
        const QFontMetrics titleMetrics(title);
        const int width = textWidth();
        const int left = row.left() + paddingX;
        int y = row.top() + paddingY;
        const QString titleText = index.data(Qt::DisplayRole).toString();
        painter->setFont(title);
        painter->setPen(colours::black);
        // The title is elided only when its advance exceeds the text width.
        painter->drawText(QRect(left, y, width, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          titleMetrics.horizontalAdvance(titleText) <= width
                              ? titleText
                              : titleMetrics.elidedText(titleText, Qt::ElideRight, width));
        y += titleMetrics.height() + lineGap;

        const QFont subtitle = subtitleFont(option.font);
        const QFontMetrics subtitleMetrics(subtitle);
        painter->setFont(subtitle);
        const QStringList lines
            = wrappedLines(index.data(ProductCategoryListModel::SubtitleRole).toString(), subtitle, width, 2);
        for (const QString &line : lines) {
            painter->drawText(QRect(left, y, width, subtitleMetrics.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter,
                              line);
            y += subtitleMetrics.lineSpacing();
        }

        if (!isLast(index)) {
            // The one-pixel line sits in the middle of the 16 px band, 8 px above the bottom of
            // the cell.
            const int lineY = option.rect.bottom() - separatorHeight / 2;
            painter->fillRect(
                QRect(option.rect.left() + separatorIndent, lineY, option.rect.width() - separatorIndent, 1),
                colours::darkGrey);
        }
        painter->restore();
    }

private:
    // The result is clamped to at least 1, so a viewport narrower than 32 px still gives a
    // positive wrap width.
    int textWidth() const { return qMax(1, m_view->viewport()->width() - 2 * paddingX); }
    // The last row is detected from the model's row count, so the separator disappears from
    // whichever row ends the list.
    static bool isLast(const QModelIndex &index) { return index.row() + 1 >= index.model()->rowCount(); }

    QListView *m_view;
};

// Plain text format keeps category and error text from being read as rich text.
QLabel *centredText(const QString &text, const QString &name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

// Pulling the list starts a reload and is done at once: the body shows the loading view until the list is back.
QCoro::Task<void> startReload()
{
    // Nothing is awaited here: the provider's change signal drives render, which shows the loading
    // view and then the list.
    productCategoryProvider().getAllCategories();
    co_return;
}

} // namespace

const QString CategoryProductScreen::pickerTitle = u"Quelle Catégorie?"_s;

CategoryProductScreen::CategoryProductScreen(const QString &title, QWidget *parent)
    : QWidget(parent), m_title(title), m_body(new AsyncValueView(AsyncValueView::Style::orange())),
      m_model(new ProductCategoryListModel(this))
{
    setObjectName(u"categoryProductScreen"_s);
    const product_page::Frame frame = product_page::build(this, title, u"Catégorie"_s, u"addCategoryPushButton"_s);
    product_page::fitTitle(frame.bar);
    connect(frame.action, &QPushButton::clicked, this, &CategoryProductScreen::openBottomSheet);

    m_body->setParent(this);
    m_body->setObjectName(u"categoriesAsyncValueView"_s);
    frame.column->addWidget(m_body, 1);

    // render is also called once directly, so the current state shows right away without waiting
    // for the first signal.
    connect(&productCategoryProvider(), &Notifier::changed, this, &CategoryProductScreen::render);
    render();
}

CategoryProductScreen::~CategoryProductScreen()
{
    // The sheet closes with the page; what it tells the page on closing must not reach a page half destroyed.
    if (m_sheet) {
        disconnect(m_sheet, nullptr, this, nullptr);
        m_sheet->dismiss();
    }
}

bool CategoryProductScreen::isPicker() const
{
    return m_title == pickerTitle;
}

void CategoryProductScreen::render()
{
    // Loading is checked before the error, and the list is shown only when neither is set.
    const ListState<ProductCategorie> &state = productCategoryProvider().state();
    if (state.isLoading()) {
        m_body->showLoading();
    } else if (state.hasError()) {
        // Only the authorisation failure gets the page with the reconnect button; any other error
        // goes to the standard error view.
        if (state.errorText() == authorisationText)
            m_body->showData(buildAuthorisationError(state.errorText()));
        else
            m_body->showError(state.errorText());
    } else {
        m_body->showData(buildList(*state.value()));
    }
}

QWidget *CategoryProductScreen::buildList(const QList<ProductCategorie> &categories)
{
    // The model is refilled even when the list is empty, so rows from an earlier list do not
    // linger.
    m_model->setCategories(categories);
    if (categories.isEmpty())
        return centredText(u"Aucune catégorie déjà enregistré."_s, u"noCategoryLabel"_s, m_body);

    QListView *list = card_list::make(u"categoriesListView"_s, m_title, m_body);
    // Mouse tracking makes the view report State_MouseOver, which the delegate turns into the
    // hover fill.
    list->setMouseTracking(true);
    list->setStyleSheet(u"QListView { background: white; border: none; padding: 10px; }"_s);
    list->setModel(m_model);
    list->setItemDelegate(new CategoryRowDelegate(list));
    // Every tap is routed to pick, which ignores it unless the screen is a picker.
    card_list::openOnTap(list, this, [this](const QModelIndex &index) { pick(index.row()); });

    auto *pull = new RefreshArea(list, colours::orange, m_body);
    pull->setObjectName(u"categoriesRefreshArea"_s);
    pull->setHandler(&startReload);
    return pull;
}

QWidget *CategoryProductScreen::buildAuthorisationError(const QString &text)
{
    auto *page = new QWidget(m_body);
    page->setObjectName(u"authorisationErrorView"_s);
    auto *column = new QVBoxLayout(page);
    column->addStretch(1);
    column->addWidget(centredText(u"Erreur: "_s + text, u"authorisationErrorLabel"_s, page));
    auto *reconnectRow = new QPushButton(icons::icon(icons::logout, colours::black), u"Reconnectez-vous"_s, page);
    reconnectRow->setObjectName(u"reconnectPushButton"_s);
    theme::setRole(reconnectRow, theme::Role::Text);
    reconnectRow->setAccessibleName(u"Reconnectez-vous"_s);
    reconnectRow->setIconSize(QSize(24, 24));
    reconnectRow->setCursor(Qt::PointingHandCursor);
    column->addWidget(reconnectRow, 0, Qt::AlignHCenter);
    column->addStretch(1);
    // The button is disabled before signing in again, so a second tap cannot start a second
    // sign-in.
    connect(reconnectRow, &QPushButton::clicked, this, [this, reconnectRow] {
        reconnectRow->setEnabled(false);
        reconnect();
    });
    return page;
}

QCoro::Task<void> CategoryProductScreen::reconnect()
{
    // The session's task is returned as it is; the click handler does not await it.
    return Session::signInAgain(this);
}

void CategoryProductScreen::pick(int row)
{
    // m_handedBack makes the first valid tap the only one handed back, and the bounds check
    // rejects stale rows.
    if (!isPicker() || m_handedBack || row < 0 || row >= m_model->rowCount())
        return;
    Navigator *navigator = Navigator::of(this);
    // Popping happens only while this screen is on top, so a tap cannot close a page pushed above
    // it.
    if (!navigator || navigator->currentPage() != this)
        return;
    m_handedBack = true;
    navigator->pop<ProductCategorie>(m_model->categoryAt(row));
}

void CategoryProductScreen::openBottomSheet()
{
    // When openAgain returns true for the current sheet, no second sheet is built.
    if (BottomSheet::openAgain(m_sheet))
        return;
    auto *sheet = new BottomSheet(this);
    sheet->setAccessibleName(u"Ajouter une catégorie"_s);
    QVBoxLayout *form = sheet->body();

    auto *heading = new QLabel(u"Ajouter une catégorie"_s);
    heading->setObjectName(u"categorySheetTitleLabel"_s);
    QFont headingFont = heading->font();
    headingFont.setPixelSize(18);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    form->addWidget(heading);

    // Both fields under labels that stay while they hold text, in boxes outlined and rounded 12.
    form_page::Field name = form_page::labelledField(sheet->panel(), u"Entrez le nom"_s, u"categoryName"_s,
                                                     OutlinedField::Look::Outlined, 12);
    // The name kept from an earlier opening is restored, and each edit writes back to m_name.
    name.edit->setText(m_name);
    connect(name.edit, &QLineEdit::textChanged, this, [this](const QString &text) { m_name = text; });
    auto *nameBox = new QVBoxLayout();
    nameBox->setSpacing(0);
    name.addTo(nameBox);
    form->addLayout(nameBox);

    QPlainTextEdit *description
        = product_page::growingTextEdit(sheet->panel(), QString(), u"categoryDescription"_s, 4, QString());
    description->setPlainText(m_description);
    connect(description, &QPlainTextEdit::textChanged, this,
            [this, description] { m_description = description->toPlainText(); });
    form->addWidget(
        new OutlinedField(u"Entrez la description"_s, description, sheet->panel(), OutlinedField::Look::Outlined, 12));

    // Each opening creates a new SaveButton, which replaces the one from the previous sheet.
    m_save = std::make_unique<form_page::SaveButton>(sheet->panel(), u"Enregistrer"_s, colours::orange,
                                                     u"categoryProgressSpinner"_s, u"saveCategoryPushButton"_s);
    theme::setOwnStyleSheet(m_save->button(), u"QPushButton { border-radius: 10px; }"_s);
    m_save->addTo(form);
    form_page::pressedByReturn(sheet->panel(), m_save->button());
    // The current busy state is applied again, so a sheet reopened during a save shows its
    // spinner.
    m_save->setBusy(m_busy);
    connect(m_save->button(), &QPushButton::clicked, this, [this] {
        // The click is ignored while busy; a blank name only shows its error.
        if (!m_busy && validateSheet())
            addCategory();
    });

    m_sheet = sheet;
    m_nameEdit = name.edit;
    m_nameError = name.error;
    m_descriptionEdit = description;
    // A closed sheet is deleted later: from now on it is as good as gone, and the next tap opens a new one.
    connect(sheet, &BottomSheet::closed, this, [this] {
        // The button belongs to the closed sheet, so it is dropped together with the field
        // pointers.
        m_save.reset();
        m_sheet = nullptr;
        m_nameEdit = nullptr;
        m_nameError = nullptr;
        m_descriptionEdit = nullptr;
    });
    sheet->open();
    name.edit->setFocus(Qt::OtherFocusReason);
}

bool CategoryProductScreen::validateSheet()
{
    // With no open sheet there is nothing to validate, so the check fails.
    if (!m_nameEdit)
        return false;
    const bool empty = m_nameEdit->text().isEmpty();
    // Only the name is required; the description may stay empty. The error under the name is set
    // or cleared on every check.
    form_page::Field{m_nameEdit, m_nameError}.setError(empty ? std::optional(u"Saisissez un titre pour votre guide"_s)
                                                             : std::nullopt);
    return !empty;
}

void CategoryProductScreen::setBusy(bool busy)
{
    m_busy = busy;
    // The screen's flag always follows the call, but the button exists only while a sheet is open.
    if (m_sheet && m_save)
        m_save->setBusy(busy);
}

QCoro::Task<void> CategoryProductScreen::addCategory()
{
    // A save already in progress makes a second call return at once.
    if (m_busy)
        co_return;
    Outcome outcome(this, m_sheet,
                    {.reload = {reloads::productCategories},
                     .settle = [this] { setBusy(false); },
                     .done =
                         [this] {
                             // Both the stored text and any still-open fields are emptied; the
                             // QPointers are null once the sheet has closed.
                             m_name.clear();
                             m_description.clear();
                             if (m_nameEdit)
                                 m_nameEdit->clear();
                             if (m_descriptionEdit)
                                 m_descriptionEdit->clear();
                         }});
    // The flag is set before the request is awaited, so presses during the wait are ignored.
    setBusy(true);
    const ApiResponse<ProductCategorie> response
        = co_await product_category_service::addProductCategory(m_name.trimmed(), m_description.trimmed());
    co_await outcome.land(response);
}
