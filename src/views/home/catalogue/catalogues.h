#pragma once

#include "models/catalogue.h"
#include "views/home/catalogue/catalogue_kit.h"

#include <QCoroTask>
#include <QWidget>

class AsyncValueView;

// The workshop's catalogues: the list, the creation of a catalogue, the public link, and the way to the models
// of a catalogue and to the model categories.
class CataloguesScreen final : public QWidget
{
    Q_OBJECT
public:
    explicit CataloguesScreen(QWidget *parent = nullptr);
    ~CataloguesScreen() override;

    // The accent of a catalogue's row: indigo, teal, purple, orange by its id modulo 4 (an absent id counts 0).
    static QColor accentColour(std::optional<int> id);
    // "Découvrez notre catalogue en ligne 👗✂️", a line break, the server's root, "/catalogues/" and the slug.
    static QString linkText(const QString &slug);

    QCoro::Task<void> shareLink();

private:
    QWidget *buildPage(const QList<Catalogue> &catalogues);
    QWidget *buildCatalogueCard(const Catalogue &catalogue, QWidget *parent);
    void openAddBottomSheet();
    void showCatalogueForm(std::function<void()> submit);
    QCoro::Task<void> addCatalogue();

    AsyncValueView *m_body;
    catalogue_kit::CatalogueForm m_form;
    bool m_busy = false;
};
