/*
 * Gathers the widgets and small rules the catalogue screens share: action buttons, a fixed-height
 * multiline field, the bottom-sheet catalogue form, category and difficulty helpers, price
 * reading, a local picture preview and a category choice. CategoryChoice keeps the chosen
 * categories in a shared list and draws them as a box built by categoryBox. When the box is
 * pressed, it opens ModelCategoriesScreen through the page's Navigator and hands over that same
 * list, so the picker starts from the current choice. The box's chips report removals by index
 * back to CategoryChoice, which rebuilds the box after each change.
 */
#include "views/home/catalogue/catalogue_kit.h"

#include "providers/reloads.h"
#include "support/decimal.h"
#include "views/base/icons.h"
#include "views/base/shades.h"
#include "views/base/theme.h"
#include "views/home/catalogue/model_categories.h"
#include "views/home/catalogue/network_picture.h"
#include "views/widgets/bottom_sheet.h"
#include "views/widgets/button_text.h"
#include "views/widgets/card.h"
#include "views/widgets/chip.h"
#include "views/widgets/flow_layout.h"
#include "views/widgets/labels.h"
#include "views/widgets/navigator.h"
#include "views/widgets/page_frame.h"

#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace catalogue_kit {

QToolButton *iconAction(char16_t icon, const QString &tip, const QColor &colour, const QString &objectName,
                        QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setIcon(icons::icon(icon, colour));
    // categoryBox shrinks this to 16 px for its chip buttons.
    button->setIconSize(QSize(24, 24));
    button->setToolTip(tip);
    // The tip also serves as the accessible name, since the button shows no text.
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QPushButton *textAction(char16_t icon, const QString &text, const QColor &colour, const QString &objectName,
                        QWidget *parent)
{
    return page_frame::textButton(icon, text, colour, objectName, parent, 18);
}

QPlainTextEdit *multilineField(const QString &hint, int lines, const QString &objectName, QWidget *parent)
{
    auto *edit = new QPlainTextEdit(parent);
    edit->setObjectName(objectName);
    edit->setPlaceholderText(hint);
    edit->setAccessibleName(hint);
    // Tab moves the focus on instead of typing a tab, so keyboard navigation through the form can
    // pass this field.
    edit->setTabChangesFocus(true);
    edit->setStyleSheet(theme::sheet(u"QPlainTextEdit { background: @grey300; border: none; border-radius: 12px;"
                                     " padding: 8px 8px; font-size: 16px; color: @onSurface; }"
                                     " QPlainTextEdit:focus { border: 2px solid @indigo; }"_s));
    const int line = QFontMetrics(edit->font()).lineSpacing();
    // The height fits the requested lines plus room for padding and the focus border, counting
    // each line as at least 20 px. Three lines at 18 px spacing give 3 × 20 + 28 = 88.
    edit->setFixedHeight(lines * std::max(line, 20) + 28);
    return edit;
}

void paintWhite(QWidget *widget)
{
    // Without auto-fill, the Window colour set below would not be painted behind the widget.
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colours::white);
    widget->setPalette(palette);
}

QString buttonText(const QString &text)
{
    return button_text::asTyped(text);
}

bool CatalogueForm::validate() const
{
    // Only an entirely empty name is refused, and the error is cleared again once a name is
    // present.
    const bool valid = !name.edit->text().isEmpty();
    name.setError(valid ? std::nullopt : std::optional<QString>(u"Nom requis"_s));
    return valid;
}

Outcome::Landing CatalogueForm::landing(bool &busy)
{
    // The form and the caller's busy flag are both captured by address, so both must still exist
    // when settle runs. The save button is reset only while sheet is still set.
    return {.reload = {reloads::catalogues}, .settle = [this, &busy] {
                busy = false;
                if (sheet)
                    save.setBusy(false);
            }};
}

CatalogueForm catalogueForm(QWidget *context, const QString &title, const QString &descriptionHint,
                            const QString &buttonLabel, std::function<void()> submit)
{
    CatalogueForm form;
    // The sheet is parented to context, so it goes away with the calling page.
    auto *sheet = new BottomSheet(context, BottomSheet::Handle::Grey);
    sheet->setObjectName(u"catalogueBottomSheet"_s);
    form.sheet = sheet;
    QWidget *panel = sheet->panel();
    QVBoxLayout *body = sheet->body();
    body->setContentsMargins(20, 8, 20, 20);
    body->setSpacing(12);
    body->addWidget(labels::text(title, 18, QFont::Bold, shades::grey800, panel, u"sheetTitleLabel"_s));
    form.name = form_page::field(panel, u"Nom du catalogue"_s, u"catalogueName"_s);
    form.name.addTo(body);
    form.description = multilineField(descriptionHint, 3, u"catalogueDescriptionPlainTextEdit"_s, panel);
    body->addWidget(form.description);
    form.save = form_page::SaveButton(panel, buttonLabel, colours::indigo, u"catalogueSpinner"_s,
                                      u"saveCataloguePushButton"_s);
    form.save.addTo(body);
    form_page::pressedByReturn(panel, form.save.button());
    // submit is copied into the slot, and the connection belongs to the sheet, so it ends when the
    // sheet is destroyed.
    QObject::connect(form.save.button(), &QPushButton::clicked, sheet, [submit] { submit(); });
    return form;
}

QStringList categoryNames(const CatalogueModel &model)
{
    QStringList names;
    // A model without categories gives an empty list; categories with a missing or empty name are
    // left out.
    for (const CatalogueModelCategory &category : model.categories.value_or(QList<CatalogueModelCategory>())) {
        const QString name = category.name.value_or(QString());
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

QList<int> categoryIds(const QList<CatalogueModelCategory> &categories, bool dropZeros)
{
    QList<int> ids;
    for (const CatalogueModelCategory &category : categories) {
        const int id = category.id.value_or(0);
        // For ids {3, missing, 5}, dropping zeros gives {3, 5}, and keeping them gives {3, 0, 5},
        // whose positions still match the categories.
        if (id != 0 || !dropZeros)
            ids.append(id);
    }
    return ids;
}

Difficulty shownDifficulty(const QString &code)
{
    if (code == u"easy"_s)
        return {u"Facile"_s, colours::green};
    if (code == u"medium"_s)
        return {u"Intermédiaire"_s, colours::orange};
    if (code == u"hard"_s)
        return {u"Avancé"_s, colours::red};
    // Any other code, such as "low", is shown as typed, in grey.
    return {code, colours::grey};
}

const QList<std::pair<QString, QString>> &difficultyChoices()
{
    // Built once and returned by reference. Its order is the order of the combo rows, pairing each
    // shown label with the code sent.
    static const QList<std::pair<QString, QString>> choices{
        {u"Bas"_s, u"low"_s}, {u"Moyen"_s, u"medium"_s}, {u"Élevé"_s, u"high"_s}, {u"Très Élevé"_s, u"very_high"_s}};
    return choices;
}

double typedPrice(const QString &text)
{
    const std::optional<double> value = decimal::read(text.trimmed());
    // The text is trimmed before reading; unreadable text and infinite or NaN values all become
    // 0.0, so "abc" gives 0.0.
    return value && std::isfinite(*value) ? *value : 0.0;
}

QWidget *categoryBox(const QList<CatalogueModelCategory> &categories, const CategoryBoxActions &actions,
                     QWidget *parent)
{
    auto *holder = new QWidget(parent);
    holder->setObjectName(u"categoryBox"_s);
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    // The whole box opens the picker; the chips' own buttons remove their category.
    CardStyle look;
    look.background = shades::grey100;
    look.border = shades::grey300;
    look.radius = 12;
    look.shadow = CardStyle::Shadow::None;
    auto *box = new CardButton(look, holder);
    box->setObjectName(u"chooseCategoriesCardButton"_s);
    box->setPadding(10);
    box->setCursor(Qt::PointingHandCursor);
    box->setAccessibleDescription(u"Choisir les catégories"_s);
    auto *chips = new QWidget(box);
    auto *flow = new FlowLayout(chips, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    box->body()->addWidget(chips);
    column->addWidget(box);
    // Copied out so the slot no longer depends on the actions argument after this function
    // returns.
    const auto choose = actions.choose;
    QObject::connect(box, &CardButton::clicked, box, [choose] { choose(); });

    // With no category, the box holds a prompt instead of chips, and a red hint below asks for at
    // least one.
    if (categories.isEmpty()) {
        box->setAccessibleName(u"Choisir les catégories"_s);
        auto *prompt = new QWidget(chips);
        auto *row = new QHBoxLayout(prompt);
        row->setContentsMargins(4, 4, 4, 4);
        row->setSpacing(6);
        row->addWidget(icons::iconLabel(icons::localOffer, shades::grey600, 18, prompt));
        row->addWidget(labels::text(u"Choisir les catégories"_s, 14, QFont::Normal, shades::grey600, prompt,
                                    u"chooseCategoriesLabel"_s));
        flow->addWidget(prompt);
        auto *hint = labels::text(u"Veuillez sélectionner au moins une catégorie"_s, 12, QFont::Normal, colours::red,
                                  holder, u"categoryHintLabel"_s);
        column->addWidget(hint);
        return holder;
    }
    QStringList names;
    for (int i = 0; i < categories.size(); ++i) {
        const QString name = categories[i].name.value_or(QString());
        names.append(name);
        auto *chipBox = new QWidget(chips);
        chipBox->setObjectName(u"categoryChip"_s);
        chipBox->setAttribute(Qt::WA_StyledBackground);
        chipBox->setStyleSheet(theme::sheet(u"#categoryChip { background: @indigo/0.12; border-radius: 14px; }"_s));
        auto *row = new QHBoxLayout(chipBox);
        row->setContentsMargins(10, 2, 2, 2);
        row->setSpacing(2);
        row->addWidget(labels::text(name, 13, QFont::DemiBold, colours::indigo, chipBox, u"categoryChipLabel"_s));
        auto *remove
            = iconAction(icons::cancel, u"Retirer "_s + name, colours::indigo, u"removeCategoryToolButton"_s, chipBox);
        remove->setIconSize(QSize(16, 16));
        const auto removeAction = actions.remove;
        // Each chip reports its position in categories. CategoryChoice::remove rebuilds the box
        // after every removal, so the positions stay current.
        QObject::connect(remove, &QToolButton::clicked, chipBox, [removeAction, i] { removeAction(i); });
        row->addWidget(remove);
        flow->addWidget(chipBox);
    }
    // Screen readers hear the chosen categories, joined by commas.
    box->setAccessibleName(names.join(u", "_s));
    return holder;
}

LocalPictureView::LocalPictureView(const QString &path, QWidget *parent)
    : QWidget(parent), m_path(path), m_remove(new QToolButton(this))
{
    setObjectName(u"localPictureView"_s);
    QImageReader reader(path);
    // Applies the orientation stored in the file, so camera pictures appear upright.
    reader.setAutoTransform(true);
    // A preview needs no more than a screen's worth of pixels.
    const QSize full = reader.size();
    // Only large images are scaled while decoding: 4000 × 3000 is read as 1600 × 1200, and 1200 ×
    // 900 at full size. An invalid size, as for an unreadable file, skips scaling, and the read
    // then gives a null image.
    if (full.isValid() && std::max(full.width(), full.height()) > 1600)
        reader.setScaledSize(full.scaled(1600, 1600, Qt::KeepAspectRatio));
    m_image = reader.read();
    m_remove->setObjectName(u"removePictureToolButton"_s);
    m_remove->setIcon(icons::icon(icons::cancel, colours::red));
    m_remove->setIconSize(QSize(22, 22));
    m_remove->setToolTip(u"Retirer l'image"_s);
    m_remove->setAccessibleName(u"Retirer l'image"_s);
    m_remove->setAutoRaise(true);
    m_remove->setCursor(Qt::PointingHandCursor);
    m_remove->setStyleSheet(u"QToolButton { background: white; border-radius: 13px; border: none; }"_s);
    m_remove->setFixedSize(26, 26);
    connect(m_remove, &QToolButton::clicked, this, &LocalPictureView::removeRequested);
}

void LocalPictureView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Keeps the remove button in the top-right corner, 4 px from both edges, at any preview size.
    m_remove->move(width() - m_remove->width() - 4, 4);
}

void LocalPictureView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // An image that could not be read is drawn as a grey rounded card with a broken-image icon.
    if (m_image.isNull()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(shades::grey200);
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
        // The icon is at most 40 px and at most half the shorter side: 100 × 100 gives 40, and 60
        // × 80 gives 30.
        const int side = std::min(40, std::min(width(), height()) / 2);
        painter.drawPixmap(QPointF((width() - side) / 2.0, (height() - side) / 2.0),
                           icons::icon(icons::brokenImage, shades::grey500).pixmap(side, side));
        return;
    }
    network_picture::paintCover(painter, QRectF(rect()), m_image, 10);
}

// The list is shared so the picker screen works on the same categories.
CategoryChoice::CategoryChoice(QWidget *page)
    : m_page(page), m_categories(std::make_shared<QList<CatalogueModelCategory>>())
{
}

void CategoryChoice::set(const QList<CatalogueModelCategory> &categories)
{
    *m_categories = categories;
    // Zero ids are dropped here, so m_ids holds only the categories that have an id.
    m_ids = categoryIds(*m_categories, true);
    redraw();
}

void CategoryChoice::showIn(QVBoxLayout *holder, QWidget *parent)
{
    m_holder = holder;
    m_parent = parent;
    redraw();
}

void CategoryChoice::redraw()
{
    // Does nothing until showIn has given it a place.
    if (!m_parent)
        return;
    // The previous box is deleted later, since a press on one of its chips can be what led here.
    if (m_box)
        m_box->deleteLater();
    m_box = categoryBox(*m_categories, {[this] { pick(); }, [this](int index) { remove(index); }}, m_parent);
    m_holder->addWidget(m_box);
}

QCoro::Task<void> CategoryChoice::pick()
{
    QPointer<QWidget> page(m_page);
    // Without a Navigator above the page, no picker opens and the choice stays unchanged.
    Navigator *navigator = Navigator::of(m_page);
    if (!navigator)
        co_return;
    const std::optional<QList<CatalogueModelCategory>> chosen = co_await navigator->push<QList<CatalogueModelCategory>>(
        new ModelCategoriesScreen(u"Choisir les catégories"_s, m_categories));
    // The choice went with its page.
    if (!page || !chosen)
        co_return;
    set(*chosen);
}

void CategoryChoice::remove(int index)
{
    // An index outside the list is ignored.
    if (index < 0 || index >= m_categories->size())
        return;
    m_categories->removeAt(index);
    m_ids = categoryIds(*m_categories, false);
    redraw();
}

} // namespace catalogue_kit
