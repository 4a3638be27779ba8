#pragma once

#include "models/catalogue.h"
#include "models/catalogue_model.h"
#include "views/home/catalogue/catalogue_kit.h"
#include "views/widgets/outcome.h"

#include <QCoroTask>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QVBoxLayout;

// The form of a garment model: with a catalogue it creates a model in it (with its categories and first pictures),
// with a model it edits that model's name, description, prices and difficulty. The form stays open, emptied, after
// each successful save.
class AddModelScreen final : public QWidget
{
    Q_OBJECT
public:
    AddModelScreen(std::optional<Catalogue> catalogue, std::optional<CatalogueModel> model, QWidget *parent = nullptr);
    ~AddModelScreen() override;

    bool isEditMode() const { return m_model.has_value(); }
    QStringList pickedPictures() const { return m_pictures; }
    // The code sent for the difficulty now: the chosen level's, or the model's own when none was chosen.
    OptionalText difficultyCode() const;

private:
    void redrawPictures();
    void resetForm();
    void addImage();
    void removeImage(int index);
    void save();
    QCoro::Task<void> addModelInDataBase();
    QCoro::Task<void> updateModelInDataBase();
    Outcome::Landing savedLanding();

    std::optional<Catalogue> m_catalogue;
    std::optional<CatalogueModel> m_model;
    std::unique_ptr<form_page::Field> m_name;
    QPlainTextEdit *m_description = nullptr;
    std::unique_ptr<form_page::Field> m_price;
    std::unique_ptr<form_page::Field> m_couturePrice;
    QComboBox *m_difficulty = nullptr;
    QLabel *m_difficultyError = nullptr;
    OptionalText m_heldCode; // the model's code when it is none of the four levels
    QLabel *m_picturesTitle = nullptr;
    QVBoxLayout *m_pictureHolder = nullptr;
    QPointer<QWidget> m_pictureStrip;
    std::unique_ptr<form_page::SaveButton> m_save;
    catalogue_kit::CategoryChoice m_categories;
    QStringList m_pictures;
    bool m_busy = false;
};
