/*
 * Builds the file of one model under an app bar: a scroll area holding a picture carousel (or an
 * empty placeholder), a header card, a pricing card, a description card when there is text, and an
 * add-images button, all drawn once from the model given to the constructor. The categories sheet
 * edits a catalogue_kit::CategoryChoice that belongs to the screen and sends its ids. Deleting the
 * model or one picture first asks for confirmation. Each request is guarded by m_busy: it is set
 * just before the await and cleared by the Outcome's settle callback, so taps made while a request
 * runs do nothing.
 */
#include "views/home/catalogue/catalogue_model_details.h"

#include "providers/catalogue_provider.h"
#include "providers/reloads.h"
#include "services/catalogue/catalogue_model_service.h"
#include "services/catalogue/model_image_service.h"
#include "views/base/constants.h"
#include "views/base/icons.h"
#include "views/base/shades.h"
#include "views/base/theme.h"
#include "views/home/catalogue/add_images.h"
#include "views/home/catalogue/add_model.h"
#include "views/home/catalogue/catalogue_kit.h"
#include "views/home/catalogue/model_categories.h"
#include "views/home/catalogue/network_picture.h"
#include "views/widgets/app_bar.h"
#include "views/widgets/bottom_sheet.h"
#include "views/widgets/chip.h"
#include "views/widgets/confirmation_dialog.h"
#include "views/widgets/labels.h"
#include "views/widgets/navigator.h"
#include "views/widgets/outcome.h"
#include "views/widgets/page_carousel.h"
#include "views/widgets/page_frame.h"
#include "views/widgets/section_card.h"
#include "views/widgets/tag_flow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Colour of the description card's title icon.
const QColor blueGrey = shades::blueGrey;

// Grey icon and caption in one row, with the price under them in bold. The price string is
// compared, not parsed: exactly "0.00" shows "Non indiqué", and any other text gets " FCFA"
// appended, so "1500.00" gives "1500.00 FCFA" and "0" gives "0 FCFA".
QWidget *priceColumn(char16_t icon, const QString &caption, const QString &price, const QColor &colour,
                     const QString &objectName, QWidget *parent)
{
    auto *column = new QWidget(parent);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto *captionRow = new QHBoxLayout();
    captionRow->setSpacing(4);
    captionRow->addWidget(icons::iconLabel(icon, shades::grey600, 16, column));
    captionRow->addWidget(labels::text(caption, 12, QFont::Normal, shades::grey600, column), 1);
    layout->addLayout(captionRow);
    const QString shown = price == u"0.00"_s ? u"Non indiqué"_s : price + u" FCFA"_s;
    layout->addWidget(labels::text(shown, 16, QFont::Bold, colour, column, objectName));
    return column;
}

// One page of the carousel: the picture, with its delete button at the top right.
class PicturePage final : public QWidget
{
public:
    // The picture is created before the button, so the button starts stacked above it. The
    // button's 36 px size and 18 px radius make it a round, translucent dark badge, with a white
    // ring when it has focus.
    explicit PicturePage(QWidget *parent)
        : QWidget(parent), picture(new NetworkPictureView(icons::brokenImage, this)), remove(new QToolButton(this))
    {
        setObjectName(u"picturePage"_s);
        picture->setObjectName(u"modelPictureView"_s);
        remove->setObjectName(u"deleteImageToolButton"_s);
        remove->setIcon(icons::icon(icons::deleteForever, colours::red));
        remove->setIconSize(QSize(20, 20));
        remove->setToolTip(u"Supprimer l'image"_s);
        remove->setAccessibleName(u"Supprimer l'image"_s);
        remove->setFixedSize(36, 36);
        remove->setCursor(Qt::PointingHandCursor);
        remove->setStyleSheet(u"QToolButton { background: rgba(0,0,0,0.45); border: none; border-radius: 18px; }"
                              " QToolButton:focus { border: 2px solid white; }"_s);
    }

    NetworkPictureView *picture;
    QToolButton *remove;

protected:
    // The picture is stretched over the whole page on every resize. The button is pinned 12 px
    // from the top and right edges, and raise() keeps it drawn over the picture.
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        picture->setGeometry(rect());
        remove->move(width() - remove->width() - 12, 12);
        remove->raise();
    }
};

} // namespace

// m_categories is built with this screen as the page its picker opens from. The window palette
// gives the grey background behind the cards, and autoFill makes it paint.
CatalogueModelDetailsScreen::CatalogueModelDetailsScreen(const CatalogueModel &model, int modelId, QWidget *parent)
    : QWidget(parent), m_model(model), m_modelId(modelId), m_categories(this)
{
    setObjectName(u"catalogueModelDetailsScreen"_s);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, shades::grey100);
    setPalette(palette);
    setAutoFillBackground(true);

    // The bar title falls back to "Détail du modèle" when the model has no name.
    auto *bar = new AppBar(m_model.name.value_or(u"Détail du modèle"_s), this);
    bar->addBackButton();
    QPushButton *edit
        = catalogue_kit::textAction(icons::edit, u"Modifier"_s, colours::indigo, u"editModelPushButton"_s, bar);
    connect(edit, &QPushButton::clicked, this, &CatalogueModelDetailsScreen::openEdit);
    bar->addActionWidget(edit);
    QPushButton *remove = catalogue_kit::textAction(icons::deleteForever, u"Supprimer"_s, colours::orange,
                                                    u"deleteModelPushButton"_s, bar);
    // Deleting uses the model's own id, with 0 when it is absent. It does not use the modelId
    // argument, which only the categories update uses.
    connect(remove, &QPushButton::clicked, this, [this] { confirmDeleteModel(m_model.id.value_or(0)); });
    bar->addActionWidget(remove);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);

    // The scroll area holds the content widget. With widgetResizable set, that widget follows the
    // viewport's width.
    QScrollArea *scroll = page_frame::scrollArea(u"modelScrollArea"_s, u"modelContent"_s, this);
    scroll->setWidgetResizable(true);
    QWidget *content = scroll->widget();
    auto *contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 24);
    contentColumn->setSpacing(0);
    contentColumn->addWidget(buildImageCarousel(content));
    auto *cards = new QVBoxLayout();
    cards->setContentsMargins(16, 16, 16, 0);
    cards->setSpacing(14);
    cards->addWidget(buildHeaderCard(content));
    cards->addWidget(buildPricingCard(content));
    // The description card is left out when the description is absent or empty.
    if (!m_model.description.value_or(QString()).isEmpty())
        cards->addWidget(buildDescriptionCard(content));
    auto *addImages
        = new QPushButton(icons::icon(icons::addPhotoAlternate, colours::white), u"Ajouter des images"_s, content);
    addImages->setObjectName(u"addImagesPushButton"_s);
    addImages->setAccessibleName(u"Ajouter des images"_s);
    theme::setRole(addImages, theme::Role::Primary);
    addImages->setMinimumHeight(50);
    addImages->setCursor(Qt::PointingHandCursor);
    connect(addImages, &QPushButton::clicked, this, &CatalogueModelDetailsScreen::openAddImages);
    cards->addWidget(addImages);
    contentColumn->addLayout(cards);
    contentColumn->addStretch(1);
    column->addWidget(scroll, 1);
}

// Dismisses a categories sheet that is still open when the screen goes. The QPointer is null if
// the sheet is already gone.
CatalogueModelDetailsScreen::~CatalogueModelDetailsScreen()
{
    if (m_sheet)
        m_sheet->dismiss();
}

// With no pictures, a 260 px placeholder offers the same add-images action, and m_carousel stays
// null, so carousel() returns null. Otherwise the factory captures its own copy of the list, so it
// can build pages after this method has returned.
QWidget *CatalogueModelDetailsScreen::buildImageCarousel(QWidget *parent)
{
    const QList<CatalogueModelImage> images = m_model.images.value_or(QList<CatalogueModelImage>());
    if (images.isEmpty()) {
        auto *empty = new QWidget(parent);
        empty->setObjectName(u"noImageView"_s);
        catalogue_kit::paintWhite(empty);
        empty->setFixedHeight(260);
        auto *column = new QVBoxLayout(empty);
        column->addStretch(1);
        column->addWidget(icons::iconLabel(icons::checkroom, shades::grey300, 72, empty), 0, Qt::AlignHCenter);
        column->addWidget(labels::text(u"Aucune image pour ce modèle"_s, 15, QFont::Normal, shades::grey600, empty,
                                       u"noImageLabel"_s),
                          0, Qt::AlignHCenter);
        QPushButton *add = catalogue_kit::textAction(icons::addPhotoAlternate, u"Ajouter des images"_s, colours::indigo,
                                                     u"emptyAddImagesPushButton"_s, empty);
        connect(add, &QPushButton::clicked, this, &CatalogueModelDetailsScreen::openAddImages);
        column->addWidget(add, 0, Qt::AlignHCenter);
        column->addStretch(1);
        return empty;
    }
    auto factory = [this, images](int index, QWidget *pageParent) -> QWidget * {
        auto *page = new PicturePage(pageParent);
        page->picture->setPath(images[index].mediaUrl.value_or(QString()));
        // A picture without an id passes 0 to confirmDeleteImage.
        const int imageId = images[index].id.value_or(0);
        connect(page->remove, &QToolButton::clicked, this, [this, imageId] { confirmDeleteImage(imageId); });
        return page;
    };
    m_carousel = new PageCarousel(int(images.size()), factory, parent);
    m_carousel->setObjectName(u"modelPageCarousel"_s);
    m_carousel->setFixedHeight(300);
    return m_carousel;
}

// categoryNames drops absent and empty names, so a model whose categories all lack names counts as
// uncategorised. The button then reads "Ajouter catégories" and the "Non catégorisé" label shows.
QWidget *CatalogueModelDetailsScreen::buildHeaderCard(QWidget *parent)
{
    auto *card = new SectionCard(parent);
    card->setObjectName(u"headerSectionCard"_s);
    QVBoxLayout *body = card->body();
    body->setSpacing(10);
    const QStringList names = catalogue_kit::categoryNames(m_model);
    auto *titleRow = new QHBoxLayout();
    QLabel *name = labels::text(m_model.name.value_or(u"Sans nom"_s), 20, QFont::Bold, shades::grey800, card,
                                u"modelNameLabel"_s);
    name->setWordWrap(true);
    titleRow->addWidget(name, 1);
    QPushButton *categories = catalogue_kit::textAction(
        icons::localOffer, names.isEmpty() ? u"Ajouter catégories"_s : u"Modifier catégories"_s, colours::indigo,
        u"editCategoriesPushButton"_s, card);
    connect(categories, &QPushButton::clicked, this, &CatalogueModelDetailsScreen::openBottomSheet);
    titleRow->addWidget(categories, 0, Qt::AlignTop);
    body->addLayout(titleRow);

    if (names.isEmpty())
        body->addWidget(
            labels::text(u"Non catégorisé"_s, 13, QFont::Normal, shades::grey600, card, u"uncategorisedLabel"_s));
    else
        body->addWidget(tag_flow::tags(names, ChipStyle::tinted(colours::indigo, 0.10), u"categoryTagChip"_s, card));

    auto *badges = new QHBoxLayout();
    badges->setSpacing(8);
    // The difficulty chip appears only when a level is present. Codes it does not know are shown
    // as they stand, in grey.
    if (m_model.difficultyLevel) {
        const catalogue_kit::Difficulty difficulty = catalogue_kit::shownDifficulty(*m_model.difficultyLevel);
        ChipStyle style = ChipStyle::tinted(difficulty.colour);
        style.icon = icons::signalCellularAlt;
        style.pixelSize = 12;
        style.padding = QMargins(8, 4, 10, 4);
        auto *badge = new Chip(difficulty.label, style, card);
        badge->setObjectName(u"difficultyChip"_s);
        badges->addWidget(badge);
    }
    // Only the value 1 counts as public. An absent value or any other value shows the grey "Privé"
    // chip with the lock icon.
    const bool isPublic = m_model.isPublic == 1;
    ChipStyle visibility = ChipStyle::tinted(isPublic ? colours::green : colours::grey);
    visibility.icon = isPublic ? icons::publicGlobe : icons::lock;
    visibility.pixelSize = 12;
    visibility.padding = QMargins(8, 4, 10, 4);
    auto *visibilityBadge = new Chip(isPublic ? u"Public"_s : u"Privé"_s, visibility, card);
    visibilityBadge->setObjectName(u"visibilityChip"_s);
    badges->addWidget(visibilityBadge);
    badges->addStretch(1);
    body->addLayout(badges);

    // The tags line is shown only for non-empty text and is elided to two lines.
    const QString tags = m_model.tags.value_or(QString());
    if (!tags.isEmpty()) {
        auto *tagRow = new QHBoxLayout();
        tagRow->addWidget(icons::iconLabel(icons::localOffer, shades::grey500, 16, card), 0, Qt::AlignTop);
        tagRow->addWidget(labels::elided(tags, 2, 13, QFont::Normal, shades::grey600, card, u"tagsLabel"_s), 1);
        body->addLayout(tagRow);
    }
    return card;
}

// An absent price becomes "0.00" and so reads "Non indiqué". Between the two columns, a 1 px
// widget painted grey300 stands as the divider.
QWidget *CatalogueModelDetailsScreen::buildPricingCard(QWidget *parent)
{
    auto *card = new SectionCard(u"Tarification"_s, icons::attachMoney, colours::green, parent);
    card->setObjectName(u"pricingSectionCard"_s);
    auto *row = new QHBoxLayout();
    row->addWidget(priceColumn(icons::receipt, u"Prix total"_s, m_model.basePrice.value_or(u"0.00"_s), colours::indigo,
                               u"basePriceLabel"_s, card),
                   1);
    auto *line = new QWidget(card);
    line->setFixedWidth(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, shades::grey300);
    line->setPalette(palette);
    row->addWidget(line);
    row->addWidget(priceColumn(icons::contentCut, u"Prix couture"_s, m_model.couturePrice.value_or(u"0.00"_s),
                               colours::teal, u"couturePriceLabel"_s, card),
                   1);
    card->body()->addLayout(row);
    return card;
}

QWidget *CatalogueModelDetailsScreen::buildDescriptionCard(QWidget *parent)
{
    auto *card = new SectionCard(u"Description"_s, icons::notes, blueGrey, parent);
    card->setObjectName(u"descriptionSectionCard"_s);
    card->body()->addWidget(labels::wrapped(m_model.description.value_or(QString()), 14, QFont::Normal, shades::grey800,
                                            card, u"descriptionLabel"_s));
    return card;
}

// Does nothing when the screen is not inside a Navigator.
void CatalogueModelDetailsScreen::openAddImages()
{
    if (Navigator *navigator = Navigator::of(this))
        navigator->push(new AddImagesScreen(m_model));
}

void CatalogueModelDetailsScreen::openEdit()
{
    if (Navigator *navigator = Navigator::of(this))
        navigator->push(new AddModelScreen(std::nullopt, m_model));
}

// ---- the categories sheet

void CatalogueModelDetailsScreen::openBottomSheet()
{
    // When openAgain succeeds with the sheet m_sheet holds, that sheet is kept as it is, along
    // with the choice it shows.
    if (BottomSheet::openAgain(m_sheet))
        return;
    // A new sheet restarts the choice from the model's categories. m_model is never changed here,
    // so a saved change does not appear when the sheet is built again from this screen.
    m_categories.set(m_model.categories.value_or(QList<CatalogueModelCategory>()));

    auto *sheet = new BottomSheet(this, BottomSheet::Sizing{}, BottomSheet::Handle::Grey);
    sheet->setObjectName(u"categoriesBottomSheet"_s);
    m_sheet = sheet;
    QWidget *panel = sheet->panel();
    QVBoxLayout *body = sheet->body();
    body->setContentsMargins(20, 8, 20, 20);
    body->setSpacing(12);
    body->addWidget(labels::text(u"Catégories"_s, 18, QFont::Bold, shades::grey800, panel, u"sheetTitleLabel"_s));
    auto *holder = new QVBoxLayout();
    body->addLayout(holder);
    auto *save = new QPushButton(u"Enregistrer"_s, panel);
    save->setObjectName(u"saveCategoriesPushButton"_s);
    save->setAccessibleName(u"Enregistrer"_s);
    theme::setRole(save, theme::Role::Primary);
    save->setMinimumHeight(50);
    connect(save, &QPushButton::clicked, this, [this] { updateModelCategoriesInDataBase(); });
    body->addWidget(save);
    // Called once the holder sits in the sheet's layout. The box is then redrawn in it at each
    // change for as long as the panel stands.
    m_categories.showIn(holder, panel);
    sheet->open();
}

QCoro::Task<void> CatalogueModelDetailsScreen::updateModelCategoriesInDataBase()
{
    // The ids are what is sent: a pick left by the back arrow changed the list, not the ids.
    if (m_busy || m_categories.ids().isEmpty())
        co_return;
    // The Outcome is tied to the sheet. It reloads the catalogue list before telling the result,
    // and its settle callback releases m_busy whatever the response. An empty ids list sends
    // nothing. After a removal, zero ids are kept, so a list holding only zeros is still sent.
    Outcome outcome(this, m_sheet, {.reloadThenTell = {reloads::catalogues}, .settle = [this] { m_busy = false; }});
    // Set only after the early return, so a refused call never leaves the screen stuck busy.
    m_busy = true;
    const ApiResponse<> response
        = co_await catalogue_model_service::updateCatalogueModelCategories(m_modelId, m_categories.ids());
    co_await outcome.land(response);
}

// ---- deletions

QCoro::Task<bool> CatalogueModelDetailsScreen::showConfirmDialog(QString message, QString title)
{
    // Red filled "Supprimer" and grey "Annuler". The task yields true only when the answer equals
    // ConfirmationDialog::yes. Cancelling, or any answer that is absent, gives false.
    const std::optional<QString> answer = co_await ConfirmationDialog::ask(this,
                                                                           {.title = title,
                                                                            .question = message,
                                                                            .noColour = shades::grey700,
                                                                            .yesColour = colours::red,
                                                                            .noLabel = u"Annuler"_s,
                                                                            .yesLabel = u"Supprimer"_s,
                                                                            .titleIcon = icons::warning,
                                                                            .titleIconColour = colours::red,
                                                                            .filledYes = true});
    co_return answer == ConfirmationDialog::yes;
}

// m_busy is checked twice, because another request can start while the dialog waits. self catches
// the screen being destroyed during the dialog, before this is touched again.
QCoro::Task<void> CatalogueModelDetailsScreen::confirmDeleteModel(int modelId)
{
    if (m_busy)
        co_return;
    QPointer<CatalogueModelDetailsScreen> self(this);
    const bool confirmed = co_await showConfirmDialog(
        u"Voulez-vous vraiment supprimer ce modèle ? Cette action est irréversible."_s, u"Supprimer le modèle"_s);
    if (!self || !confirmed || m_busy)
        co_return;
    Outcome outcome(this,
                    {.reload = {reloads::catalogues},
                     .settle = [this] { m_busy = false; },
                     .done =
                         [this] {
                             // After a successful delete, the screen is popped only if it is still
                             // the current page. A page pushed over it in the meantime is left
                             // alone.
                             Navigator *navigator = Navigator::of(this);
                             if (navigator && navigator->currentPage() == this)
                                 navigator->pop();
                         }});
    m_busy = true;
    const ApiResponse<> response = co_await catalogue_model_service::deleteModel(modelId);
    co_await outcome.land(response);
}

// The picture is deleted on the server and the catalogue list is reloaded. The carousel here keeps
// the page it showed.
QCoro::Task<void> CatalogueModelDetailsScreen::confirmDeleteImage(int imageId)
{
    if (m_busy)
        co_return;
    QPointer<CatalogueModelDetailsScreen> self(this);
    const bool confirmed
        = co_await showConfirmDialog(u"Voulez-vous vraiment supprimer cette image ?"_s, u"Supprimer l'image"_s);
    if (!self || !confirmed || m_busy)
        co_return;
    Outcome outcome(this, {.reload = {reloads::catalogues}, .settle = [this] { m_busy = false; }});
    m_busy = true;
    const ApiResponse<> response = co_await model_image_service::deleteModelImage(imageId);
    co_await outcome.land(response);
}
