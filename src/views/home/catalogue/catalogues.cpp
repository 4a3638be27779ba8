/*
 * Shows the workshop's catalogues and keeps them current: the body follows the catalogue provider,
 * so each list it delivers rebuilds the whole page through buildPage, and the refresh actions only
 * ask the provider to reload. The page stacks a banner, a card leading to the model categories, a
 * header with the count, and then either an empty state or a lazily built column of fixed-height
 * catalogue cards. Creating a catalogue goes through one bottom-sheet form held in m_form, whose
 * submit is guarded by m_busy and runs the addCatalogue coroutine, which hands the service's
 * response to an Outcome. Sharing fetches the workshop slug asynchronously and copies the link to
 * the clipboard.
 */
#include "views/home/catalogue/catalogues.h"

#include "providers/catalogue_provider.h"
#include "services/api_core.h"
#include "services/base_service.h"
#include "services/catalogue/catalogue_service.h"
#include "views/base/constants.h"
#include "views/base/icons.h"
#include "views/base/shades.h"
#include "views/base/theme.h"
#include "views/home/catalogue/model_categories.h"
#include "views/home/catalogue/models_catalogue.h"
#include "views/widgets/app_bar.h"
#include "views/widgets/async_value_view.h"
#include "views/widgets/bottom_sheet.h"
#include "views/widgets/card.h"
#include "views/widgets/chip.h"
#include "views/widgets/labels.h"
#include "views/widgets/lazy_column.h"
#include "views/widgets/navigator.h"
#include "views/widgets/page_frame.h"
#include "views/widgets/refresh_area.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QColor purple = shades::purple;
const QColor orange800 = shades::orange800;

QColor tint(QColor colour, double opacity)
{
    colour.setAlphaF(float(opacity));
    return colour;
}

// Only for measuring: the sizes and weights must match the name and description labels built in
// buildCatalogueCard, or cardHeight would disagree with the real text.
QFont fontOf(int pixelSize, QFont::Weight weight)
{
    QFont font;
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

// Shared by the cards and by cardHeight, so the shadow margins measured are the ones the cards
// draw.
CardStyle cardStyle()
{
    CardStyle style;
    style.border = shades::grey200;
    style.radius = 14;
    return style;
}

// Every row is as high as one with a description, so that rows can be placed before they are built.
int cardHeight()
{
    // Name line plus the 2-pixel spacing of the text column plus the description line, plus a
    // fixed 2 * 14.
    const int texts = QFontMetrics(fontOf(15, QFont::Bold)).lineSpacing() + 2
        + QFontMetrics(fontOf(12, QFont::Normal)).lineSpacing() + 2 * 14;
    const QMargins shadow = card::shadowMargins(cardStyle());
    // The row is as tall as the taller of the two-line text block and the 44-pixel badge (also
    // with 2 * 14 added), then grows by the shadow drawn above and below the card.
    return std::max(texts, 44 + 2 * 14) + shadow.top() + shadow.bottom();
}

} // namespace

CataloguesScreen::CataloguesScreen(QWidget *parent)
    : QWidget(parent), m_body(new AsyncValueView(AsyncValueView::Style::redError(), this))
{
    setObjectName(u"cataloguesScreen"_s);
    catalogue_kit::paintWhite(this);
    auto *bar = new AppBar(u"Catalogues"_s, this);
    bar->addBackButton();
    auto *share = catalogue_kit::iconAction(icons::share, u"Partager le lien"_s, colours::indigo,
                                            u"shareLinkToolButton"_s, bar);
    // The coroutine's task is not kept; the screen only reacts to its clipboard write and snack
    // bar.
    connect(share, &QToolButton::clicked, this, [this] { shareLink(); });
    bar->addActionWidget(share);
    QToolButton *refresh = page_frame::refreshButton(bar);
    // No page is rebuilt here; the page is rebuilt when the provider delivers the reloaded list to
    // m_body.
    connect(refresh, &QToolButton::clicked, this, [] { catalogueProvider().getAllCatalogues(); });
    bar->addActionWidget(refresh);
    auto *add = catalogue_kit::iconAction(icons::add, u"Créer un catalogue"_s, colours::indigo,
                                          u"addCatalogueToolButton"_s, bar);
    connect(add, &QToolButton::clicked, this, &CataloguesScreen::openAddBottomSheet);
    bar->addActionWidget(add);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);
    m_body->setObjectName(u"cataloguesAsyncValueView"_s);
    column->addWidget(m_body, 1);
    // The page is never built directly: buildPage runs for each list the provider delivers,
    // replacing the previous page.
    m_body->follow(catalogueProvider(), [this](const QList<Catalogue> &list) { return buildPage(list); });
}

CataloguesScreen::~CataloguesScreen()
{
    // Closes the creation form if it is still open, so it does not outlive the screen.
    if (m_form.sheet)
        m_form.sheet->dismiss();
}

QColor CataloguesScreen::accentColour(std::optional<int> id)
{
    // C++ keeps the sign of the dividend in %, so adding 4 and taking % again maps negative ids
    // into 0..3: id -3 gives -3, then 1, so teal; id 6 gives 2, so purple; an absent id gives 0,
    // so indigo.
    const int remainder = ((id.value_or(0) % 4) + 4) % 4;
    switch (remainder) {
    case 1:
        return colours::teal;
    case 2:
        return purple;
    case 3:
        return orange800;
    default:
        return colours::indigo;
    }
}

QString CataloguesScreen::linkText(const QString &slug)
{
    // The server root is read at each call, not cached, so the link follows the current server.
    return u"Découvrez notre catalogue en ligne 👗✂️\n"_s + api::serverRootText() + u"/catalogues/"_s + slug;
}

QWidget *CataloguesScreen::buildPage(const QList<Catalogue> &catalogues)
{
    // Each call builds a fresh scroll area; the RefreshArea wrapping it is what the body shows.
    QScrollArea *scroll = page_frame::scrollArea(u"cataloguesScrollArea"_s, u"cataloguesContent"_s);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QWidget *content = scroll->widget();
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(12);

    // The banner.
    auto *banner = new QWidget(content);
    banner->setObjectName(u"catalogueBanner"_s);
    banner->setAttribute(Qt::WA_StyledBackground);
    banner->setStyleSheet(
        theme::sheet(u"#catalogueBanner { border-radius: 16px; background: qlineargradient(x1:0, y1:0, x2:1, "
                     "y2:1, stop:0 @indigo, stop:1 @indigo400); }"_s));
    auto *bannerRow = new QHBoxLayout(banner);
    bannerRow->setContentsMargins(18, 16, 14, 16);
    auto *bannerTexts = new QVBoxLayout();
    bannerTexts->addWidget(
        labels::text(u"Votre catalogue en ligne"_s, 16, QFont::Bold, colours::white, banner, u"bannerTitleLabel"_s));
    QColor faded = colours::white;
    // The subtitle is the title's white at 75% opacity.
    faded.setAlphaF(0.75f);
    QLabel *subtitle = labels::text(u"Partagez vos modèles avec vos clients"_s, 13, QFont::Normal, faded, banner,
                                    u"bannerSubtitleLabel"_s);
    subtitle->setWordWrap(true);
    bannerTexts->addWidget(subtitle);
    bannerRow->addLayout(bannerTexts, 1);
    auto *shareButton = new QPushButton(icons::icon(icons::share, colours::white), u"Partager"_s, banner);
    shareButton->setObjectName(u"bannerSharePushButton"_s);
    shareButton->setAccessibleName(u"Partager"_s);
    shareButton->setCursor(Qt::PointingHandCursor);
    shareButton->setStyleSheet(u"QPushButton { color: white; background: rgba(255,255,255,0.18); border: 1px solid "
                               "rgba(255,255,255,0.6); border-radius: 10px; padding: 8px 12px; font-weight: 600; }"
                               " QPushButton:focus { border: 2px solid white; }"_s);
    // The same shareLink as the app bar's action.
    connect(shareButton, &QPushButton::clicked, this, [this] { shareLink(); });
    bannerRow->addWidget(shareButton);
    column->addWidget(banner);

    // The way to the model categories.
    auto *categories = new CardButton(content);
    categories->setObjectName(u"modelCategoriesCardButton"_s);
    categories->setAccessibleName(u"Gérer les catégories de modèles"_s);
    categories->setPadding(QMargins(14, 12, 12, 12));
    auto *categoriesRow = new QHBoxLayout();
    categoriesRow->addWidget(icons::iconLabel(icons::category, purple, 22, categories));
    categoriesRow->addWidget(
        labels::text(u"Gérer les catégories de modèles"_s, 15, QFont::DemiBold, shades::grey800, categories), 1);
    categoriesRow->addWidget(icons::iconLabel(icons::arrowForwardIos, shades::grey500, 16, categories));
    categories->body()->addLayout(categoriesRow);
    connect(categories, &CardButton::clicked, this, [this] {
        // Without a Navigator above this screen the click does nothing.
        if (Navigator *navigator = Navigator::of(this))
            navigator->push(new ModelCategoriesScreen(u"Catégories de modèles"_s));
    });
    column->addWidget(categories);

    // The count is the size of the delivered list, so it counts rows with absent names or ids too.
    column->addWidget(labels::text(u"Mes catalogues ("_s + QString::number(catalogues.size()) + u")"_s, 17, QFont::Bold,
                                   shades::grey800, content, u"cataloguesHeaderLabel"_s));

    // Stretches above and below centre the icon, text and button vertically, and the empty view
    // takes the column's remaining height.
    if (catalogues.isEmpty()) {
        auto *empty = new QWidget(content);
        empty->setObjectName(u"noCatalogueView"_s);
        auto *emptyColumn = new QVBoxLayout(empty);
        emptyColumn->addStretch(1);
        emptyColumn->addWidget(icons::iconLabel(icons::bookmark, shades::grey300, 72, empty), 0, Qt::AlignHCenter);
        emptyColumn->addWidget(
            labels::text(u"Aucun catalogue créé"_s, 16, QFont::Normal, shades::grey600, empty, u"noCatalogueLabel"_s),
            0, Qt::AlignHCenter);
        QPushButton *create = catalogue_kit::textAction(icons::add, u"Créer un catalogue"_s, colours::indigo,
                                                        u"createCataloguePushButton"_s, empty);
        connect(create, &QPushButton::clicked, this, &CataloguesScreen::openAddBottomSheet);
        emptyColumn->addWidget(create, 0, Qt::AlignHCenter);
        emptyColumn->addStretch(1);
        column->addWidget(empty, 1);
    } else {
        // Built as they scroll into view: a workshop may hold a thousand catalogues.
        const QList<Catalogue> rows = catalogues;
        // The row height passed here must equal each card's fixed height, which is why both come
        // from cardHeight; 12 is the gap between rows.
        auto *list = new LazyColumn(
            int(rows.size()), cardHeight(), 12,
            [this, rows](int index, QWidget *parent) { return buildCatalogueCard(rows[index], parent); }, scroll,
            content);
        list->setObjectName(u"catalogueRowsColumn"_s);
        column->addWidget(list);
        // Keeps a short list at the top instead of spreading its rows.
        column->addStretch(1);
    }

    auto *refresh = new RefreshArea(scroll, colours::indigo);
    refresh->setObjectName(u"cataloguesRefreshArea"_s);
    // Pull-to-refresh hands the area the value returned by the provider's reload call.
    refresh->setHandler([] { return catalogueProvider().getAllCatalogues(); });
    return refresh;
}

QWidget *CataloguesScreen::buildCatalogueCard(const Catalogue &catalogue, QWidget *parent)
{
    // Each card gets the colour of its id, so a catalogue keeps its accent between rebuilds.
    const QColor accent = accentColour(catalogue.id);
    auto *card = new CardButton(cardStyle(), parent);
    card->setObjectName(u"catalogueCardButton"_s);
    card->setPadding(QMargins(0, 0, 12, 0));
    // Every card is this tall, even without a description, so that the lazy column's precomputed
    // positions hold.
    card->setFixedHeight(cardHeight());
    const QString name = catalogue.name.value_or(u"Sans nom"_s);
    const QString description = catalogue.description.value_or(QString());
    // An absent model list counts 0; the plural is used only from 2, so 0 and 1 read "modèle".
    const qsizetype count = catalogue.models ? catalogue.models->size() : 0;
    const QString unit = count >= 2 ? u"modèles"_s : u"modèle"_s;
    // With name "Robes", no description and 3 models, this reads "Robes, 3 modèles"; a description
    // is inserted after the name with its own comma.
    card->setAccessibleName(name + (description.isEmpty() ? QString() : u", "_s + description) + u", "_s
                            + QString::number(count) + u' ' + unit);

    auto *row = new QHBoxLayout();
    row->setSpacing(12);
    auto *stripe = new QWidget(card);
    stripe->setObjectName(u"catalogueStripe"_s);
    stripe->setFixedWidth(5);
    stripe->setAttribute(Qt::WA_StyledBackground);
    stripe->setStyleSheet(u"#catalogueStripe { background: %1; border-top-left-radius: 14px;"
                          " border-bottom-left-radius: 14px; }"_s.arg(accent.name()));
    // The accent is also kept as a dynamic property named "accent" on the stripe.
    stripe->setProperty("accent", accent);
    row->addWidget(stripe);
    row->addWidget(new IconBadge(icons::bookmark, 22, accent, tint(accent, 0.10), 44, 10, card));

    auto *texts = new QVBoxLayout();
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    texts->addStretch(1);
    // The texts take what the stripe, the tile, the pill and the arrow leave.
    ElidedLabel *nameLabel = labels::elided(name, 1, 15, QFont::Bold, shades::grey800, card, u"catalogueNameLabel"_s);
    // Ignored horizontal policy stops a long name from widening the card; the label is elided into
    // whatever width remains.
    nameLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(nameLabel);
    if (!description.isEmpty()) {
        ElidedLabel *descriptionLabel
            = labels::elided(description, 1, 12, QFont::Normal, shades::grey600, card, u"catalogueDescriptionLabel"_s);
        descriptionLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        texts->addWidget(descriptionLabel);
    }
    texts->addStretch(1);
    row->addLayout(texts, 1);

    auto *pill = new QWidget(card);
    pill->setObjectName(u"countPill"_s);
    pill->setAttribute(Qt::WA_StyledBackground);
    pill->setStyleSheet(
        u"#countPill { background: %1; border-radius: 10px; }"_s.arg(tint(accent, 0.10).name(QColor::HexArgb)));
    auto *pillColumn = new QVBoxLayout(pill);
    pillColumn->setContentsMargins(10, 4, 10, 4);
    pillColumn->setSpacing(0);
    pillColumn->addWidget(labels::text(QString::number(count), 15, QFont::Bold, accent, pill, u"modelCountLabel"_s), 0,
                          Qt::AlignHCenter);
    pillColumn->addWidget(labels::text(unit, 10, QFont::Normal, tint(accent, 0.70), pill, u"modelUnitLabel"_s), 0,
                          Qt::AlignHCenter);
    row->addWidget(pill, 0, Qt::AlignVCenter);
    row->addWidget(icons::iconLabel(icons::arrowForwardIos, shades::grey400, 14, card));
    card->body()->addLayout(row);

    // An absent id is sent to the models screen as 0; the id is captured by value, so the card
    // does not need the catalogue later.
    const int id = catalogue.id.value_or(0);
    connect(card, &CardButton::clicked, this, [this, id] {
        if (Navigator *navigator = Navigator::of(this))
            navigator->push(new ModelsCatalogueScreen(id));
    });
    return card;
}

void CataloguesScreen::openAddBottomSheet()
{
    // The creation form's submit is addCatalogue.
    showCatalogueForm([this] { addCatalogue(); });
}

void CataloguesScreen::showCatalogueForm(std::function<void()> submit)
{
    // When openAgain reports the existing sheet was shown again, no second form is built.
    if (BottomSheet::openAgain(m_form.sheet))
        return;
    // The submit wrapper refuses while a save is running or when the form does not validate; a new
    // form replaces m_form each time one is built.
    m_form = catalogue_kit::catalogueForm(this, u"Créer un catalogue"_s, u"Description (optionnelle)"_s,
                                          u"Enregistrer"_s, [this, submit] {
                                              if (!m_busy && m_form.validate())
                                                  submit();
                                          });
    m_form.sheet->open();
}

QCoro::Task<void> CataloguesScreen::addCatalogue()
{
    // The Outcome is built from the form's landing while m_busy is still false, before the busy
    // state is set.
    Outcome outcome(this, m_form.sheet, m_form.landing(m_busy));
    m_busy = true;
    m_form.save.setBusy(true);
    // Both texts are trimmed before they are sent; the response goes to the Outcome, which decides
    // what happens to the sheet.
    const ApiResponse<Catalogue> response = co_await catalogue_service::addCatalogue(
        m_form.name.edit->text().trimmed(), m_form.description->toPlainText().trimmed());
    co_await outcome.land(response);
}

QCoro::Task<void> CataloguesScreen::shareLink()
{
    // The slug request may outlast the screen, so only the snack bar, which needs it, is guarded.
    QPointer<CataloguesScreen> self(this);
    const QString slug = co_await base_service::getAtelierSlug();
    // linkText is static, so the clipboard is written even if the screen is gone.
    QGuiApplication::clipboard()->setText(linkText(slug));
    if (self)
        constants::simpleSnackBarMethod(u"Lien copié dans le presse-papier !"_s, colours::green, colours::black);
}
