/*
 * Builds and runs the garment-model form in two modes, chosen by whether a model was given. In
 * create mode the form also shows a category box and a picture strip, and save sends everything to
 * creatCatalogueModel. In edit mode those sections are never built, the fields start from the
 * model, and save sends only the texts, prices and difficulty to updateCatalogueModel. save checks
 * the name and the difficulty first, and both requests land through an Outcome that clears the
 * busy state and, on success, resets the form. The difficulty combo keeps level codes as item
 * data, while m_heldCode keeps a model code that matches no listed level.
 */
#include "views/home/catalogue/add_model.h"

#include "platform/file_dialogs.h"
#include "providers/catalogue_provider.h"
#include "providers/reloads.h"
#include "services/catalogue/catalogue_model_service.h"
#include "views/base/constants.h"
#include "views/base/icons.h"
#include "views/base/shades.h"
#include "views/base/theme.h"
#include "views/home/catalogue/catalogue_kit.h"
#include "views/home/catalogue/model_categories.h"
#include "views/widgets/after_press.h"
#include "views/widgets/app_bar.h"
#include "views/widgets/form_page.h"
#include "views/widgets/labels.h"
#include "views/widgets/navigator.h"
#include "views/widgets/outcome.h"
#include "views/widgets/window_hold.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString defaultLevel = u"Moyen"_s;

// Returns the combo row for a level code, in the order of difficultyChoices, or -1 when the code
// is none of them; "high" gives 2 and "easy" gives -1.
int levelIndex(const QString &code)
{
    const auto &choices = catalogue_kit::difficultyChoices();
    for (int i = 0; i < choices.size(); ++i) {
        if (choices[i].second == code)
            return i;
    }
    return -1;
}

} // namespace

AddModelScreen::AddModelScreen(std::optional<Catalogue> catalogue, std::optional<CatalogueModel> model, QWidget *parent)
    : QWidget(parent), m_catalogue(std::move(catalogue)), m_model(std::move(model)), m_categories(this)
{
    setObjectName(u"addModelScreen"_s);
    const form_page::Page page
        = form_page::build(this, isEditMode() ? u"Modifier le modèle"_s : u"Ajouter un modèle"_s, u"addModel"_s);
    form_page::centreTitle(page);
    QWidget *form = page.form;
    QVBoxLayout *column = page.column;
    column->setSpacing(12);

    m_name = std::make_unique<form_page::Field>(form_page::field(form, u"Nom du modèle"_s, u"modelName"_s));
    m_name->addTo(column);
    m_description = catalogue_kit::multilineField(u"Description"_s, 3, u"descriptionPlainTextEdit"_s, form);
    column->addWidget(m_description);
    m_price = std::make_unique<form_page::Field>(form_page::field(form, u"Prix"_s, u"price"_s));
    m_price->edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_price->addTo(column);
    m_couturePrice
        = std::make_unique<form_page::Field>(form_page::field(form, u"Prix de couture"_s, u"couturePrice"_s));
    m_couturePrice->edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_couturePrice->addTo(column);

    // Only create mode gets the category box. Edit mode never calls showIn, so m_categories has no
    // place to draw and its redraws, including the one in resetForm, do nothing.
    if (!isEditMode()) {
        column->addWidget(labels::text(u"Catégories"_s, 15, QFont::DemiBold, shades::grey800, form));
        auto *holder = new QVBoxLayout();
        column->addLayout(holder);
        m_categories.showIn(holder, this);
    }

    QLabel *difficultyCaption = labels::text(u"Niveau de difficulté"_s, 13, QFont::Normal, shades::grey700, form);
    column->addWidget(difficultyCaption);
    m_difficulty = new QComboBox(form);
    m_difficulty->setObjectName(u"difficultyComboBox"_s);
    for (const auto &[label, code] : catalogue_kit::difficultyChoices())
        m_difficulty->addItem(label, code);
    m_difficulty->setMinimumHeight(44);
    difficultyCaption->setBuddy(m_difficulty);
    column->addWidget(m_difficulty);
    m_difficultyError = labels::text(u"Veuillez sélectionner le type d'ajout."_s, 12, QFont::Normal, colours::error,
                                     form, u"difficultyErrorLabel"_s);
    m_difficultyError->hide();
    column->addWidget(m_difficultyError);

    if (!isEditMode()) {
        m_picturesTitle = labels::text(QString(), 15, QFont::Bold, shades::grey800, form, u"picturesTitleLabel"_s);
        column->addWidget(m_picturesTitle);
        m_pictureHolder = new QVBoxLayout();
        column->addLayout(m_pictureHolder);
        QPushButton *add = catalogue_kit::textAction(icons::addPhotoAlternate, u"Ajouter une image"_s, colours::indigo,
                                                     u"addPicturePushButton"_s, form);
        connect(add, &QPushButton::clicked, this, &AddModelScreen::addImage);
        column->addWidget(add, 0, Qt::AlignLeft);
        // Builds the first, empty strip and sets the title to "Images du modèle (0)".
        redrawPictures();
    }

    m_save = std::make_unique<form_page::SaveButton>(form, u"Enregistrer"_s, colours::orange, u"saveSpinner"_s);
    m_save->addTo(column);
    form_page::pressedByReturn(form, m_save->button());
    connect(m_save->button(), &QPushButton::clicked, this, &AddModelScreen::save);
    column->addStretch(1);

    if (isEditMode()) {
        m_name->edit->setText(m_model->name.value_or(QString()));
        m_description->setPlainText(m_model->description.value_or(QString()));
        m_price->edit->setText(m_model->basePrice.value_or(QString()));
        m_couturePrice->edit->setText(m_model->couturePrice.value_or(QString()));
        // An unknown code gives -1, which leaves the combo with no selection. The code is then
        // held, so saving without touching the combo sends it back unchanged. A model with no
        // level at all leaves nothing held, and save then asks for one.
        const int index = levelIndex(m_model->difficultyLevel.value_or(QString()));
        if (index < 0)
            m_heldCode = m_model->difficultyLevel;
        m_difficulty->setCurrentIndex(index);
    } else {
        // This matches the label, not the code, so a new model starts on the row whose code is
        // "medium".
        m_difficulty->setCurrentText(defaultLevel);
    }
}

AddModelScreen::~AddModelScreen() = default;

OptionalText AddModelScreen::difficultyCode() const
{
    // Once a row is chosen, the held code is no longer sent.
    if (m_difficulty->currentIndex() >= 0)
        return m_difficulty->currentData().toString();
    return m_heldCode;
}

void AddModelScreen::redrawPictures()
{
    // Null in edit mode, where no picture section exists.
    if (!m_pictureHolder)
        return;
    m_picturesTitle->setText(u"Images du modèle ("_s + QString::number(m_pictures.size()) + u")"_s);
    // m_pictureStrip is a QPointer, so a strip that is already destroyed reads as null. The old
    // strip is deleted later because a removal click from one of its pictures may still be
    // running.
    if (m_pictureStrip)
        m_pictureStrip->deleteLater();
    auto *strip = new QScrollArea(this);
    strip->setObjectName(u"picturesScrollArea"_s);
    strip->setFrameShape(QFrame::NoFrame);
    // A zero height hides the strip while no picture is chosen.
    strip->setFixedHeight(m_pictures.isEmpty() ? 0 : 108);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *row = new QWidget();
    catalogue_kit::paintWhite(row);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (int i = 0; i < m_pictures.size(); ++i) {
        auto *picture = new catalogue_kit::LocalPictureView(m_pictures[i], row);
        picture->setFixedSize(100, 100);
        // The index is fixed when the strip is built; every change to m_pictures rebuilds the
        // strip, so it stays current.
        connect(picture, &catalogue_kit::LocalPictureView::removeRequested, this, [this, i] { removeImage(i); });
        layout->addWidget(picture);
    }
    layout->addStretch(1);
    strip->setWidget(row);
    strip->setWidgetResizable(true);
    m_pictureStrip = strip;
    m_pictureHolder->addWidget(strip);
}

void AddModelScreen::addImage()
{
    after_press::run(this, [this] {
        const QStringList picked = WindowHold::around(this, [this] {
            return file_dialogs::openFileNames(this, file_dialogs::picturesRequest(u"Choisir des images"_s));
        });
        if (picked.isEmpty())
            return;
        // A new pick replaces the pictures chosen earlier; a cancelled dialog keeps them.
        m_pictures = picked;
        redrawPictures();
    });
}

void AddModelScreen::removeImage(int index)
{
    if (index < 0 || index >= m_pictures.size())
        return;
    m_pictures.removeAt(index);
    redrawPictures();
}

void AddModelScreen::save()
{
    if (m_busy)
        return;
    // Both checks run before returning, so both errors can show at once; each check also clears
    // its own error once the value is present.
    const bool named = !m_name->edit->text().isEmpty();
    m_name->setError(named ? std::nullopt : std::optional<QString>(u"Le nom du modèle est requis."_s));
    // Passes with either a chosen row or a held code, as difficultyCode decides.
    const bool levelled = difficultyCode().has_value();
    m_difficultyError->setVisible(!levelled);
    if (!named || !levelled)
        return;
    if (isEditMode())
        updateModelInDataBase();
    else
        addModelInDataBase();
}

void AddModelScreen::resetForm()
{
    // Clearing the held code makes the combo row the only source of the difficulty for the next
    // entry.
    m_difficulty->setCurrentText(defaultLevel);
    m_heldCode.reset();
    m_name->edit->clear();
    m_description->clear();
    m_price->edit->clear();
    m_couturePrice->edit->clear();
    // An empty choice rebuilds the category box as the prompt with its red hint.
    m_categories.set({});
    m_pictures.clear();
    redrawPictures();
}

QCoro::Task<void> AddModelScreen::addModelInDataBase()
{
    // The Outcome is built before the busy marks are set, and its settle callback lowers them
    // again.
    Outcome outcome(this, savedLanding());
    m_busy = true;
    m_save->setBusy(true);
    // Without a catalogue the model goes out with catalogue id 0. Unreadable prices go out as 0,
    // and the pictures go out as the local paths picked.
    const ApiResponse<CatalogueModel> response = co_await catalogue_model_service::creatCatalogueModel(
        m_categories.ids(), m_catalogue ? m_catalogue->id.value_or(0) : 0, m_name->edit->text().trimmed(),
        m_description->toPlainText().trimmed(), catalogue_kit::typedPrice(m_price->edit->text()),
        catalogue_kit::typedPrice(m_couturePrice->edit->text()), difficultyCode().value_or(QString()), m_pictures);
    co_await outcome.land(response);
}

QCoro::Task<void> AddModelScreen::updateModelInDataBase()
{
    Outcome outcome(this, savedLanding());
    m_busy = true;
    m_save->setBusy(true);
    // The model is identified by its id and slug; categories and pictures are not part of an
    // update.
    const ApiResponse<CatalogueModel> response = co_await catalogue_model_service::updateCatalogueModel(
        m_model->id.value_or(0), m_model->slug.value_or(QString()), m_name->edit->text().trimmed(),
        m_description->toPlainText().trimmed(), catalogue_kit::typedPrice(m_price->edit->text()),
        catalogue_kit::typedPrice(m_couturePrice->edit->text()), difficultyCode().value_or(QString()));
    co_await outcome.land(response);
}

// Either save reloads the catalogue list, then empties the form for the next entry.
Outcome::Landing AddModelScreen::savedLanding()
{
    return {.reload = {reloads::catalogues},
            .settle =
                [this] {
                    m_busy = false;
                    m_save->setBusy(false);
                },
            .done = [this] { resetForm(); }};
}
