/*
 * Shows one catalogue's models as a grid of painted cards, with a strip of category chips that
 * filters them. Each change of the catalogue provider runs render, which hands the loaded list to
 * buildView. buildView finds the catalogue by id, copies it into m_current and rebuilds the
 * header, chip strip, grid and empty view. applyFilter then refills ModelGridModel, and layoutGrid
 * sizes the cells from the window and viewport widths. ModelCardDelegate paints each card and asks
 * the shared PictureCache for covers, repainting the viewport whenever any cover arrives or fails.
 * Editing goes through a bottom sheet and deletion through a modal dialog, each finished by a
 * coroutine that awaits the service call and hands the response to Outcome.
 */
#include "views/home/catalogue/models_catalogue.h"

#include "providers/catalogue_provider.h"
#include "providers/reloads.h"
#include "services/api_core.h"
#include "services/catalogue/catalogue_service.h"
#include "views/base/constants.h"
#include "views/base/icons.h"
#include "views/base/shades.h"
#include "views/base/theme.h"
#include "views/home/catalogue/add_model.h"
#include "views/home/catalogue/catalogue_model_details.h"
#include "views/home/catalogue/network_picture.h"
#include "views/widgets/after_press.h"
#include "views/widgets/app_bar.h"
#include "views/widgets/async_value_view.h"
#include "views/widgets/bottom_sheet.h"
#include "views/widgets/card.h"
#include "views/widgets/card_list.h"
#include "views/widgets/chip.h"
#include "views/widgets/empty_view.h"
#include "views/widgets/floating_button.h"
#include "views/widgets/labels.h"
#include "views/widgets/navigator.h"
#include "views/widgets/outcome.h"
#include "views/widgets/pressable.h"
#include "views/widgets/window_hold.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStringListModel>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The gap between cells. layoutGrid subtracts it once from the viewport width and once from each
// cell, then adds it back into the grid size.
constexpr int gridSpacing = 10;
// Width over height of a cell: a 136 px wide cell is round(136 / 0.68) = 200 px tall.
constexpr double cellRatio = 0.68;
// The label that keeps every model. It is also the first filter label and the default selection,
// and must equal the header's initial "Toutes" values.
const QString all = u"Toutes"_s;

// The "s" is added only from 2 on, so 0 and 1 stay singular: (1, "modèle") gives "1 modèle", (0,
// …) gives "0 modèle", (3, …) gives "3 modèles".
QString countText(qsizetype count, const QString &word)
{
    return QString::number(count) + u' ' + word + (count >= 2 ? u"s"_s : QString());
}

QLabel *statPill(const QString &text, const QColor &colour, const QString &objectName, QWidget *parent)
{
    QLabel *pill = labels::text(text, 12, QFont::DemiBold, colour, parent, objectName);
    // The fill is the text colour at 10% opacity; HexArgb keeps that alpha in the style sheet
    // colour.
    QColor fill = colour;
    fill.setAlphaF(0.10f);
    pill->setStyleSheet(
        u"QLabel { background: %1; border-radius: 10px; padding: 4px 10px; }"_s.arg(fill.name(QColor::HexArgb)));
    return pill;
}

std::optional<QUrl> coverOf(const CatalogueModel &model)
{
    // No images list, an empty one, or a first image without a usable path all mean no cover, and
    // the card then paints the placeholder icon.
    if (!model.images || model.images->isEmpty())
        return std::nullopt;
    const QString path = model.images->constFirst().mediaUrl.value_or(QString());
    if (path.isEmpty())
        return std::nullopt;
    // Only the first image is used as the cover; its path is turned into a full address by the API
    // layer.
    return api::pictureAddress(path);
}

ChipStyle chipStyle(bool selected)
{
    // Selected chips are white on indigo, others dark grey on light grey. Only colours and weight
    // differ, so geometry is the same in both states.
    ChipStyle style = selected ? ChipStyle::solid(colours::white, colours::indigo)
                               : ChipStyle::solid(shades::grey800, shades::grey200);
    style.radius = 16;
    style.padding = QMargins(14, 6, 14, 6);
    style.pixelSize = 13;
    style.weight = selected ? 600 : 400;
    return style;
}

// Space after each chip inside its cell: sizeHint adds it and paint takes it off again, so the gap
// is never painted.
constexpr int chipGap = 8;

// Paints the filter chips along their strip: the chip of the current label indigo with white semi-bold text, the
// others light grey. Each cell is the chip and the gap after it.
class FilterChipDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        // As wide as the semi-bold text, so that a chip never changes its width when it is chosen.
        const QSize chip = chip::sizeFor(index.data().toString(), chipStyle(true));
        // 44 is the strip's fixed height, so each chip cell fills the strip vertically.
        return QSize(chip.width() + chipGap, 44);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
        // "Selected" means the view's current index, not its selection model. Painted outside an
        // item view, no chip is selected.
        const bool selected = view && view->currentIndex() == index;
        const ChipStyle style = chipStyle(selected);
        const QString text = index.data().toString();
        // Measured with the selected style, as in sizeHint, so the shape fits the cell minus the
        // gap; it is then centred vertically within the 44 px row.
        const QSize size = chip::sizeFor(text, chipStyle(true));
        const QRect shape(option.rect.left(), option.rect.top() + (option.rect.height() - size.height()) / 2,
                          option.rect.width() - chipGap, size.height());
        chip::paint(*painter, shape, text, style);
        // The focus ring shows only while the strip itself has keyboard focus, and only around the
        // current chip. It is inset by 1 px so the 2 px pen stays inside the chip's outline.
        if (view && view->hasFocus() && selected) {
            // save and restore keep the ring's pen, brush and antialiasing from leaking into the
            // next cell painted with the same painter.
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(QPen(shades::indigo900, 2));
            painter->setBrush(Qt::NoBrush);
            painter->drawRoundedRect(QRectF(shape).adjusted(1, 1, -1, -1), 15, 15);
            painter->restore();
        }
    }
};

} // namespace

// ---- the grid's model

void ModelGridModel::setModels(const QList<CatalogueModel> &models)
{
    // A full reset rather than row inserts or removals: the filtered list is replaced as a whole,
    // and attached views drop their current index and selection.
    beginResetModel();
    m_models = models;
    endResetModel();
}

int ModelGridModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: any valid parent has no children.
    return parent.isValid() ? 0 : int(m_models.size());
}

QVariant ModelGridModel::data(const QModelIndex &index, int role) const
{
    // Rows past the end give an empty value rather than reading outside the list.
    if (!index.isValid() || index.row() >= m_models.size())
        return {};
    const CatalogueModel &model = m_models[index.row()];
    // The display and accessible texts are the same string. For example, a model with 3 images and
    // two categories reads "name, price FCFA, 3 images, first · second"; with no images that part
    // is left out.
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        QString text = model.name.value_or(u"Sans nom"_s) + u", "_s + model.basePrice.value_or(QString()) + u" FCFA"_s;
        const qsizetype pictures = model.images ? model.images->size() : 0;
        if (pictures > 0)
            text += u", "_s + QString::number(pictures) + (pictures >= 2 ? u" images"_s : u" image"_s);
        const QStringList categories = catalogue_kit::categoryNames(model);
        if (!categories.isEmpty())
            text += u", "_s + categories.join(u" · "_s);
        return text;
    }
    // Every other role is empty, because the card delegate paints everything from the model
    // itself.
    return {};
}

// ---- the card painter

namespace {

CardStyle modelCardStyle()
{
    CardStyle style;
    // Radius 12 is shared by the card, its focus ring, the rounded top of the picture and the
    // cover shape requested from the cache.
    style.radius = 12;
    return style;
}

// The card's outline inside its cell.
QRectF cardShape(const QRect &cell)
{
    // Removing the shadow margins keeps the card's shadow inside its cell.
    return QRectF(cell).marginsRemoved(card::shadowMargins(modelCardStyle()));
}

// The upper five eighths of the card, in whole pixels, so that the cover, decoded at this size, is copied as it is.
QRect pictureAreaOf(const QRectF &shape)
{
    // Left, top and width are truncated and the height is rounded. For example, a shape 140.5 ×
    // 200 gives a 140 × 125 area, since 200 × 5 / 8 = 125.
    return QRect(int(shape.left()), int(shape.top()), int(shape.width()), int(std::lround(shape.height() * 5.0 / 8.0)));
}

} // namespace

// The result of one cache lookup. url is empty when the model has no cover, and image is null
// while the cover is pending or after it failed; failed tells those two apart.
struct ModelCardDelegate::Cover
{
    std::optional<QUrl> url;
    PictureShape shape;
    QImage image;
    bool failed = false;
};

ModelCardDelegate::ModelCardDelegate(QListView *view) : QStyledItemDelegate(view)
{
    // The delegate cannot tell which rows a finished picture belongs to, so any ready or failed
    // picture repaints the whole viewport. Using view as the context drops both connections when
    // the view is destroyed.
    connect(&PictureCache::shared(), &PictureCache::ready, view, [view] { view->viewport()->update(); });
    connect(&PictureCache::shared(), &PictureCache::failed, view, [view] { view->viewport()->update(); });
}

QSize ModelCardDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // Every cell gets the same size, set by layoutGrid; until then it is the header's default of
    // 160 × 235.
    return m_cell;
}

ModelCardDelegate::Cover ModelCardDelegate::coverFor(const CatalogueModel &model, const QRect &cell, qreal ratio) const
{
    Cover cover;
    cover.url = coverOf(model);
    if (!cover.url)
        return cover;
    PictureCache &cache = PictureCache::shared();
    // The shape is derived from the picture area of this very cell and the painter's pixel ratio.
    // This lets the cached image be drawn without scaling.
    cover.shape = PictureShape::of(pictureAreaOf(cardShape(cell)).size(), ratio, 12, true);
    cover.image = cache.picture(*cover.url, cover.shape);
    // A null image is either still loading or failed; only the cache's Failed state turns it into
    // the failed placeholder.
    cover.failed = cover.image.isNull() && cache.state(*cover.url, cover.shape) == PictureCache::State::Failed;
    return cover;
}

void ModelCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Precondition: this delegate is installed only on a view whose model is a ModelGridModel,
    // which buildView ensures for m_grid.
    const auto *grid = static_cast<const ModelGridModel *>(index.model());
    const CatalogueModel &model = grid->modelAt(index.row());
    // The pixel ratio comes from the paint device, so covers are decoded for the screen the grid
    // is on.
    paintCard(*painter, option, model, coverFor(model, option.rect, painter->device()->devicePixelRatioF()));
}

void ModelCardDelegate::paintCard(QPainter &painter, const QStyleOptionViewItem &option, const CatalogueModel &model,
                                  const Cover &cover) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape = cardShape(option.rect);
    card::paint(painter, shape, modelCardStyle());
    // A focused or selected card gets a 2 px indigo outline, inset 1 px so it stays on the card.
    if (option.state & (QStyle::State_HasFocus | QStyle::State_Selected)) {
        painter.setPen(QPen(colours::indigo, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(shape.adjusted(1, 1, -1, -1), 12, 12);
    }

    const QRect pictureArea = pictureAreaOf(shape);
    const QRectF picture(pictureArea);
    QPainterPath top;
    // The rounded rectangle joined with the lower half as a plain rectangle rounds only the top
    // corners. WindingFill makes the overlap fill, and simplified() merges them into one outline.
    top.setFillRule(Qt::WindingFill);
    top.addRoundedRect(picture, 12, 12);
    top.addRect(picture.adjusted(0, picture.height() / 2, 0, 0));
    // The placeholder is a grey top with a 40 px grey icon centred on the picture area.
    const auto placeholder = [&](char16_t icon) {
        painter.fillPath(top.simplified(), shades::grey200);
        const int side = 40;
        painter.drawPixmap(QPointF(picture.center().x() - side / 2.0, picture.center().y() - side / 2.0),
                           icons::icon(icon, shades::grey500).pixmap(side, side));
    };
    // Three cases: no cover or a failed one shows the garment icon; a ready image is drawn as
    // decoded at the area's top-left; anything else is pending and shows a grey top with a spinner
    // arc.
    if (!cover.url || cover.failed) {
        placeholder(icons::checkroom);
    } else if (!cover.image.isNull()) {
        painter.drawImage(pictureArea.topLeft(), cover.image);
    } else {
        painter.fillPath(top.simplified(), shades::grey200);
        painter.setPen(QPen(colours::indigo, 2));
        // Angles are in sixteenths of a degree: the arc starts at 12 o'clock and spans 270°.
        painter.drawArc(QRectF(picture.center().x() - 9, picture.center().y() - 9, 18, 18), 90 * 16, 270 * 16);
        // Only for the cards of a settled layout: a frame painted before the grid has its width shows cards that
        // the laid-out grid does not.
        const auto *shownIn = qobject_cast<const QListView *>(option.widget);
        if (!shownIn || shownIn->viewport()->width() == m_laidOutWidth)
            PictureCache::shared().request(*cover.url, cover.shape);
    }

    QFont small = option.font;
    small.setPixelSize(11);
    small.setWeight(QFont::DemiBold);
    painter.setFont(small);
    // The count pill is the text's advance plus 30 px wide, covering a 6 px left inset, the 14 px
    // icon, a small gap and a 6 px right inset. It sits 8 px in from the picture's top-right
    // corner; for a 7 px wide "3" it is 37 px wide.
    const qsizetype pictures = model.images ? model.images->size() : 0;
    if (pictures > 0) {
        const QString count = QString::number(pictures);
        const int w = QFontMetrics(small).horizontalAdvance(count) + 30;
        const QRectF pill(picture.right() - w - 8, picture.top() + 8, w, 22);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 140));
        painter.drawRoundedRect(pill, 11, 11);
        painter.drawPixmap(QPointF(pill.left() + 6, pill.top() + 4),
                           icons::icon(icons::photoLibrary, colours::white).pixmap(14, 14));
        painter.setPen(colours::white);
        painter.drawText(pill.adjusted(22, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, count);
    }
    // The category box sits 8 px from the picture's bottom-left. The text is elided to the picture
    // width less 16 px margins and 12 px padding, so the box never passes the picture's right
    // edge.
    const QString categories = catalogue_kit::categoryNames(model).join(u" · "_s);
    if (!categories.isEmpty()) {
        const QFontMetrics metrics(small);
        const int maxWidth = int(picture.width()) - 16;
        const QString shown = metrics.elidedText(categories, Qt::ElideRight, maxWidth - 12);
        const QRectF box(picture.left() + 8, picture.bottom() - 30, metrics.horizontalAdvance(shown) + 12, 22);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 150));
        painter.drawRoundedRect(box, 6, 6);
        painter.setPen(colours::white);
        painter.drawText(box.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, shown);
    }

    // The text area below the picture, 10 px in from each side, with 8 px above and below.
    const QRectF lower(shape.left() + 10, picture.bottom() + 8, shape.width() - 20,
                       shape.bottom() - picture.bottom() - 16);
    QFont bold = option.font;
    bold.setPixelSize(14);
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(shades::grey800);
    const QString name
        = QFontMetrics(bold).elidedText(model.name.value_or(u"Sans nom"_s), Qt::ElideRight, int(lower.width()));
    painter.drawText(QRectF(lower.left(), lower.top(), lower.width(), 20), Qt::AlignLeft | Qt::AlignVCenter, name);
    painter.drawPixmap(QPointF(lower.left(), lower.top() + 26),
                       icons::icon(icons::payments, colours::indigo).pixmap(16, 16));
    QFont price = bold;
    price.setPixelSize(13);
    painter.setFont(price);
    painter.setPen(colours::indigo);
    // The price is elided to the row width less the 22 px taken by the payments icon and its gap.
    const QString priceText = QFontMetrics(price).elidedText(model.basePrice.value_or(QString()) + u" FCFA"_s,
                                                             Qt::ElideRight, int(lower.width()) - 22);
    painter.drawText(QRectF(lower.left() + 22, lower.top() + 24, lower.width() - 22, 20),
                     Qt::AlignLeft | Qt::AlignVCenter, priceText);
    // Matches the save at the top, so the painter is handed back to the view as it was received.
    painter.restore();
}

// ---- the screen

ModelsCatalogueScreen::ModelsCatalogueScreen(int catalogueId, QWidget *parent)
    : QWidget(parent), m_catalogueId(catalogueId), m_body(new AsyncValueView(AsyncValueView::Style::standard(), this)),
      m_addModel(new FloatingButton(icons::add, u"Ajouter un modèle"_s, u"addModelPushButton"_s, this)),
      m_model(new ModelGridModel(this))
{
    setObjectName(u"modelsCatalogueScreen"_s);
    // The screen fills its own background in the same grey used for the grid's base, so the two
    // join without a seam.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, shades::grey100);
    setPalette(palette);
    setAutoFillBackground(true);

    auto *bar = new AppBar(u"Modèles"_s, this);
    bar->addBackButton();
    QPushButton *remove = catalogue_kit::textAction(icons::deleteForever, u"Supprimer"_s, colours::orange,
                                                    u"deleteCataloguePushButton"_s, bar);
    connect(remove, &QPushButton::clicked, this, [this] {
        // m_current is set only once buildView has found the catalogue, so a press before that
        // does nothing.
        if (m_current)
            deleteCatalogue(*m_current);
    });
    bar->addActionWidget(remove);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);
    m_body->setObjectName(u"modelsAsyncValueView"_s);
    column->addWidget(m_body, 1);

    connect(m_addModel, &QPushButton::clicked, this, &ModelsCatalogueScreen::openAddModel);

    // Each provider change rebuilds the whole body through render, not just the grid.
    connect(&catalogueProvider(), &Notifier::changed, this, &ModelsCatalogueScreen::render);
    render();
    // The floating button is placed after the first render, and again on every resize.
    m_addModel->place();
}

ModelsCatalogueScreen::~ModelsCatalogueScreen()
{
    // The sheet is dismissed here so it does not outlive the screen. The delete dialog's parent is
    // the window, not this screen, so it is deleted explicitly.
    if (m_form.sheet)
        m_form.sheet->dismiss();
    if (m_deleteDialog)
        m_deleteDialog->deleteLater();
}

int ModelsCatalogueScreen::crossAxisCount(double width)
{
    // NaN or infinite widths fall back to two columns. For example, 1200 gives 6, 1199 gives 4,
    // 600 gives 3 and 599 gives 2.
    if (!std::isfinite(width))
        return 2;
    if (width >= 1200)
        return 6;
    if (width >= 900)
        return 4;
    if (width >= 600)
        return 3;
    return 2;
}

QStringList ModelsCatalogueScreen::filterLabels(const Catalogue &catalogue)
{
    // The first label is always the one that keeps every model.
    QStringList labels{all};
    for (const CatalogueModel &model : catalogue.models.value_or(QList<CatalogueModel>())) {
        for (const CatalogueModelCategory &category : model.categories.value_or(QList<CatalogueModelCategory>())) {
            if (!category.name)
                continue;
            // Names are trimmed first, so " Robe" and "Robe" count once; names empty after
            // trimming are skipped, and comparison is case-sensitive.
            const QString name = category.name->trimmed();
            if (!name.isEmpty() && !labels.contains(name))
                labels.append(name);
        }
    }
    return labels;
}

void ModelsCatalogueScreen::render()
{
    // The body shows the provider's current state, and buildView runs with the loaded list.
    m_body->render(catalogueProvider().state(), [this](const QList<Catalogue> &list) { return buildView(list); });
}

QWidget *ModelsCatalogueScreen::buildView(const QList<Catalogue> &catalogues)
{
    const Catalogue *found = nullptr;
    for (const Catalogue &catalogue : catalogues) {
        // The first catalogue with the screen's id wins.
        if (catalogue.id == m_catalogueId) {
            found = &catalogue;
            break;
        }
    }
    if (!found || !found->id) {
        auto *missing = new QWidget();
        auto *column = new QVBoxLayout(missing);
        column->addWidget(labels::text(u"Catalogue introuvable"_s, 16, QFont::Normal, shades::grey700, missing,
                                       u"catalogueMissingLabel"_s),
                          0, Qt::AlignCenter);
        return missing;
    }
    // A copy, so the button handlers and applyFilter keep a catalogue even after the provider
    // replaces its list.
    m_current = *found;
    const Catalogue &catalogue = *found;

    const QStringList newLabels = filterLabels(catalogue);
    // New labels are applied on the next turn of the event loop, not while this body is still
    // being built. That deferred step renders again, so this build still shows the previous chips
    // and category count. The lambda checks again in case an earlier queued update already applied
    // them, and falls back to all if the selected label is gone.
    if (newLabels != m_labels) {
        QTimer::singleShot(0, this, [this, newLabels] {
            if (newLabels == m_labels)
                return;
            m_labels = newLabels;
            if (!m_labels.contains(m_selected))
                m_selected = all;
            render();
        });
    }

    auto *view = new QWidget();
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QWidget(view);
    catalogue_kit::paintWhite(header);
    auto *headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(16, 12, 16, 12);
    headerColumn->setSpacing(10);
    auto *titleRow = new QHBoxLayout();
    auto *titles = new QVBoxLayout();
    titles->setSpacing(2);
    // A long name wraps rather than widen the screen beyond its window.
    QLabel *name = labels::text(catalogue.name.value_or(u"Catalogue"_s), 18, QFont::Bold, shades::grey800, header,
                                u"catalogueNameLabel"_s);
    name->setWordWrap(true);
    titles->addWidget(name);
    const QString description = catalogue.description.value_or(QString());
    // A description appears only when non-empty, elided to two lines.
    if (!description.isEmpty())
        titles->addWidget(
            labels::elided(description, 2, 13, QFont::Normal, shades::grey600, header, u"catalogueDescriptionLabel"_s));
    titleRow->addLayout(titles, 1);
    QPushButton *edit
        = catalogue_kit::textAction(icons::edit, u"Modifier"_s, colours::indigo, u"editCataloguePushButton"_s, header);
    connect(edit, &QPushButton::clicked, this, [this] {
        if (m_current)
            openEditBottomSheet(*m_current);
    });
    titleRow->addWidget(edit, 0, Qt::AlignTop);
    headerColumn->addLayout(titleRow);

    const QList<CatalogueModel> models = catalogue.models.value_or(QList<CatalogueModel>());
    auto *pills = new QHBoxLayout();
    pills->setSpacing(8);
    pills->addWidget(statPill(countText(models.size(), u"modèle"_s), colours::indigo, u"modelCountLabel"_s, header));
    // One less than the labels, so the all label is not counted as a category.
    pills->addWidget(
        statPill(countText(m_labels.size() - 1, u"catégorie"_s), colours::teal, u"categoryCountLabel"_s, header));
    pills->addStretch(1);
    headerColumn->addLayout(pills);

    // The strip appears only when there is at least one category besides all.
    if (m_labels.size() >= 2)
        headerColumn->addWidget(buildChipStrip(header));
    column->addWidget(header);

    // Page 0 is the grid and page 1 the empty view; applyFilter picks between them.
    m_modelArea = new QStackedWidget(view);
    m_grid = new PressableListView();
    m_grid->setObjectName(u"modelsListView"_s);
    m_grid->setAccessibleName(u"Modèles"_s);
    m_grid->setViewMode(QListView::IconMode);
    m_grid->setFlow(QListView::LeftToRight);
    m_grid->setWrapping(true);
    m_grid->setMovement(QListView::Static);
    // Adjust lays the items out again on each resize, and uniform sizes let the view ask the
    // delegate's sizeHint only once.
    m_grid->setResizeMode(QListView::Adjust);
    m_grid->setUniformItemSizes(true);
    // A row selected from the keyboard or by an assistive technology opens with Return.
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setFrameShape(QFrame::NoFrame);
    m_grid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the scroll bar always shown, the viewport's width does not jump when the content
    // outgrows the screen, and the cell width depends on that width.
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Opaque, in the screen's grey: a scroll then moves what is painted and paints only the strip it uncovers. A
    // style sheet background would not do: the style paints it, and the toolkit then repaints the whole grid.
    QPalette gridPalette = m_grid->palette();
    gridPalette.setColor(QPalette::Base, shades::grey100);
    m_grid->setPalette(gridPalette);
    m_grid->viewport()->setAutoFillBackground(true);
    m_grid->setModel(m_model);
    m_delegate = new ModelCardDelegate(m_grid);
    // The viewport is kept only for comparison in eventFilter, which lays the cells out again
    // after each resize.
    m_gridViewport = m_grid->viewport();
    m_grid->viewport()->installEventFilter(this);
    m_grid->setItemDelegate(m_delegate);
    // A tap or activation opens that model's details through openModel.
    card_list::openOnTap(m_grid, this, [this](const QModelIndex &index) { openModel(index); });
    m_modelArea->addWidget(m_grid);
    auto *empty = new EmptyView(icons::image, QString(), m_modelArea);
    // The empty view's text is written by applyFilter, which knows whether a filter is set.
    m_emptyLabel = empty->label();
    m_emptyLabel->setObjectName(u"noModelLabel"_s);
    m_modelArea->addWidget(empty);
    column->addWidget(m_modelArea, 1);

    // The rows are filled now. The grid is laid out again after the event loop, once the new view
    // has been given its real width.
    applyFilter();
    QTimer::singleShot(0, this, [this] { layoutGrid(); });
    return view;
}

QWidget *ModelsCatalogueScreen::buildChipStrip(QWidget *parent)
{
    auto *strip = new PressableListView(parent);
    strip->setObjectName(u"filterChipsListView"_s);
    strip->setAccessibleName(u"Catégories"_s);
    strip->setFlow(QListView::LeftToRight);
    strip->setWrapping(false);
    strip->setMovement(QListView::Static);
    strip->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setSelectionMode(QAbstractItemView::SingleSelection);
    strip->setFrameShape(QFrame::NoFrame);
    strip->setFixedHeight(44);
    strip->setStyleSheet(u"QListView { background: white; }"_s);
    // The strip's model is its own copy of the labels, owned by the strip.
    strip->setModel(new QStringListModel(m_labels, strip));
    strip->setItemDelegate(new FilterChipDelegate(strip));
    // A selection no longer in the labels (indexOf gives -1) puts the current chip on row 0, the
    // all label.
    strip->setCurrentIndex(strip->model()->index(int(std::max<qsizetype>(0, m_labels.indexOf(m_selected))), 0));
    // Captured by value so rows map to the labels this strip shows, even after m_labels changes.
    const QStringList labels = m_labels;
    connect(strip->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, labels](const QModelIndex &current) {
                if (current.isValid())
                    select(labels.value(current.row()));
            });
    // A press only moves the current index; the currentChanged connection above then applies the
    // filter.
    strip->setPressHandler([strip](const QModelIndex &index) { strip->setCurrentIndex(index); });
    // A mouse wheel turns the strip sideways.
    strip->viewport()->installEventFilter(this);
    // Kept so eventFilter can recognise the strip's viewport and scroll the strip.
    m_chipStrip = strip;
    m_chipViewport = strip->viewport();
    return strip;
}

void ModelsCatalogueScreen::select(const QString &label)
{
    // Choosing the label already shown does nothing, so the grid is not refilled.
    if (label == m_selected)
        return;
    m_selected = label;
    applyFilter();
}

void ModelsCatalogueScreen::applyFilter()
{
    // Nothing to filter before buildView has found the catalogue and made the grid.
    if (!m_current || !m_grid)
        return;
    QList<CatalogueModel> shown;
    for (const CatalogueModel &model : m_current->models.value_or(QList<CatalogueModel>())) {
        bool keep = m_selected == all;
        for (const CatalogueModelCategory &category : model.categories.value_or(QList<CatalogueModelCategory>()))
            keep = keep || category.name == m_selected;
        if (keep)
            shown.append(model);
    }
    m_model->setModels(shown);
    if (shown.isEmpty()) {
        // The empty text names the chosen category, or says the catalogue has no models when all
        // is selected.
        m_emptyLabel->setText(m_selected == all ? u"Aucun modèle dans ce catalogue"_s
                                                : u"Aucun modèle pour \""_s + m_selected + u"\""_s);
        m_modelArea->setCurrentIndex(1);
    } else {
        m_modelArea->setCurrentIndex(0);
    }
    // The number of rows changed, so the cells are laid out again.
    layoutGrid();
}

void ModelsCatalogueScreen::layoutGrid()
{
    if (!m_grid || !m_delegate)
        return;
    // The column count follows the window's width, while the cell width follows the grid's
    // viewport. For example, a 1000 px window gives 4 columns; with a 970 px viewport, available
    // is 960 and cells are 960 / 4 − 10 = 230 × 338, in a 240 × 348 grid.
    const int columns = crossAxisCount(window()->width());
    const int available = m_grid->viewport()->width() - gridSpacing;
    // Cells are at least 60 px wide, however narrow the viewport.
    const int cellWidth = std::max(60, available / columns - gridSpacing);
    const QSize cell(cellWidth, int(std::round(cellWidth / cellRatio)));
    // The width is recorded so paintCard requests covers only for a layout that matches the
    // viewport.
    m_delegate->setCellSize(cell, m_grid->viewport()->width());
    // The view's own spacing is zero because the gap is already part of the grid size.
    m_grid->setSpacing(0);
    m_grid->setGridSize(QSize(cellWidth + gridSpacing, cell.height() + gridSpacing));
    m_grid->setContentsMargins(gridSpacing / 2, gridSpacing / 2, 0, 0);
    // The items are laid out now, not at the view's next scheduled layout.
    m_grid->doItemsLayout();
}

void ModelsCatalogueScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The floating button keeps its place on the resized screen, and the cells follow the new
    // window width.
    m_addModel->place();
    layoutGrid();
}

bool ModelsCatalogueScreen::eventFilter(QObject *watched, QEvent *event)
{
    // The cells follow the grid's width: laid out again once the resize is over.
    if (watched == m_gridViewport && event->type() == QEvent::Resize)
        QTimer::singleShot(0, this, [this] { layoutGrid(); });
    // Only the chip strip's viewport is handled, and only while the strip exists.
    if (watched == m_chipViewport && event->type() == QEvent::Wheel && m_chipStrip) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        // Pixel deltas from touchpads are used as they are; otherwise the wheel angle is halved,
        // so one 120-unit notch moves the strip 60 px.
        const int delta = wheel->pixelDelta().y() != 0 ? wheel->pixelDelta().y() : wheel->angleDelta().y() / 2;
        // Wheel events with a sideways part are left to the view. A vertical turn moves the strip
        // sideways, and wheel up (positive) scrolls it left.
        if (delta != 0 && wheel->angleDelta().x() == 0) {
            QScrollBar *bar = m_chipStrip->horizontalScrollBar();
            bar->setValue(bar->value() - delta);
            // The event is consumed so the strip does not also scroll on its own.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ModelsCatalogueScreen::openAddModel()
{
    // The catalogue is looked up again in the provider's state; nothing opens before the list has
    // loaded or if the catalogue is gone.
    const QList<Catalogue> *list = catalogueProvider().state().value();
    if (!list)
        return;
    for (const Catalogue &catalogue : *list) {
        if (catalogue.id == m_catalogueId) {
            if (Navigator *navigator = Navigator::of(this))
                navigator->push(new AddModelScreen(catalogue, std::nullopt));
            return;
        }
    }
}

void ModelsCatalogueScreen::openModel(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    Navigator *navigator = Navigator::of(this);
    // A model opens only while this screen is the navigator's current page, so a tap while another
    // page is on top pushes nothing.
    if (!navigator || navigator->currentPage() != this)
        return;
    const CatalogueModel &model = m_model->modelAt(index.row());
    // A model without an id is passed as 0.
    navigator->push(new CatalogueModelDetailsScreen(model, model.id.value_or(0)));
}

void ModelsCatalogueScreen::openEditBottomSheet(const Catalogue &catalogue)
{
    // When openAgain reports that the existing sheet was reopened, no new form is built.
    if (BottomSheet::openAgain(m_form.sheet))
        return;
    // The catalogue as it was when the sheet opened is captured for the submit handler.
    const Catalogue edited = catalogue;
    m_form = catalogue_kit::catalogueForm(this, u"Modifier le catalogue"_s, u"Description"_s,
                                          u"Enregistrer les modifications"_s, [this, edited] {
                                              // Submitting is ignored while a save is running or
                                              // the form does not validate.
                                              if (!m_busy && m_form.validate())
                                                  updateCatalogue(edited);
                                          });
    m_form.name.edit->setText(catalogue.name.value_or(QString()));
    m_form.description->setPlainText(catalogue.description.value_or(QString()));
    m_form.sheet->open();
}

QCoro::Task<void> ModelsCatalogueScreen::updateCatalogue(Catalogue catalogue)
{
    Outcome outcome(this, m_form.sheet, m_form.landing(m_busy));
    m_busy = true;
    m_form.save.setBusy(true);
    const ApiResponse<Catalogue> response = co_await catalogue_service::updateCatalogue(
        catalogue.id.value_or(0), m_form.name.edit->text().trimmed(), m_form.description->toPlainText().trimmed());
    // Outcome settles the form and sheet from the response; m_busy is handed to it through the
    // form's landing.
    co_await outcome.land(response);
}

void ModelsCatalogueScreen::deleteCatalogue(const Catalogue &catalogue)
{
    // Only one delete dialog at a time; the QPointer clears itself when the dialog is deleted on
    // close.
    if (m_deleteDialog)
        return;
    auto *dialog = new QDialog(window());
    dialog->setObjectName(u"deleteCatalogueDialog"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    dialog->setWindowTitle(u"Supprimer le catalogue"_s);
    dialog->setAccessibleName(u"Supprimer le catalogue"_s);
    catalogue_kit::paintWhite(dialog);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(14);
    auto *titleRow = new QHBoxLayout();
    titleRow->addWidget(icons::iconLabel(icons::deleteForever, colours::red, 24, dialog));
    titleRow->addWidget(
        labels::text(u"Supprimer le catalogue"_s, 18, QFont::Bold, shades::grey800, dialog, u"dialogTitleLabel"_s), 1);
    column->addLayout(titleRow);
    QLabel *question
        = labels::text(u"Êtes-vous sûr de vouloir supprimer ce catalogue ? Cette action est irréversible."_s, 14,
                       QFont::Normal, shades::grey700, dialog, u"dialogQuestionLabel"_s);
    question->setWordWrap(true);
    column->addWidget(question);
    auto *actions = new QHBoxLayout();
    actions->addStretch(1);
    // No icon is passed, and any icon set is cleared, so the cancel button shows text only.
    QPushButton *cancel = catalogue_kit::textAction(0, u"Annuler"_s, shades::grey800, u"cancelPushButton"_s, dialog);
    cancel->setIcon(QIcon());
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    actions->addWidget(cancel);
    auto *confirm = new QPushButton(u"Supprimer"_s, dialog);
    confirm->setObjectName(u"confirmDeletePushButton"_s);
    confirm->setAccessibleName(u"Supprimer"_s);
    confirm->setStyleSheet(
        theme::sheet(u"QPushButton { background: @red; color: white; border: none; border-radius: 8px;"
                     " padding: 8px 16px; font-weight: 600; } QPushButton:focus { border: 2px solid @red900; }"_s));
    // A copy of the catalogue is captured so the confirm handler does not depend on the caller's
    // reference.
    const Catalogue target = catalogue;
    connect(confirm, &QPushButton::clicked, this, [this, target] { deleteCatalogueInDB(target); });
    actions->addWidget(confirm);
    column->addLayout(actions);
    m_deleteDialog = dialog;
    WindowHold::whileShown(dialog);
    // The dialog opens after the current press has been handled, through after_press, rather than
    // at once.
    after_press::run(dialog, [dialog] { dialog->open(); });
}

QCoro::Task<void> ModelsCatalogueScreen::deleteCatalogueInDB(Catalogue catalogue)
{
    // A second confirm press while the delete is running is ignored; settle clears the flag once
    // the outcome lands.
    if (m_deleting)
        co_return;
    Outcome outcome(this,
                    {.reloadThenTell = {reloads::catalogues},
                     .successBackground = colours::white,
                     .failureBackground = colours::white,
                     .settle = [this] { m_deleting = false; },
                     .done =
                         [this] {
                             // On success the dialog is accepted, which closes it and, through
                             // WA_DeleteOnClose, deletes it.
                             if (m_deleteDialog)
                                 m_deleteDialog->accept();
                         }});
    m_deleting = true;
    // The catalogues are reloaded before the result is told, as set in reloadThenTell; a catalogue
    // without an id is sent as 0.
    const ApiResponse<> response = co_await catalogue_service::deleteCatalogue(catalogue.id.value_or(0));
    co_await outcome.land(response);
}
