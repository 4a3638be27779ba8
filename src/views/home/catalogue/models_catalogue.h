#pragma once

#include "models/catalogue.h"
#include "views/home/catalogue/catalogue_kit.h"
#include "views/widgets/pressable.h"

#include <QAbstractListModel>
#include <QCoroTask>
#include <QDialog>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QWidget>

#include <optional>

class AsyncValueView;
class FloatingButton;

// The models of a grid, in the order shown; each row's accessible text is what its card shows.
class ModelGridModel final : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    void setModels(const QList<CatalogueModel> &models);
    const CatalogueModel &modelAt(int row) const { return m_models.at(row); }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<CatalogueModel> m_models;
};

// Paints a model card: the cover (fetched when the card is first painted), the picture count, the categories, the
// name and the price.
class ModelCardDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit ModelCardDelegate(QListView *view);
    // The cells' size, laid out for a grid `width` wide.
    void setCellSize(const QSize &size, int width)
    {
        m_cell = size;
        m_laidOutWidth = width;
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    struct Cover;
    Cover coverFor(const CatalogueModel &model, const QRect &cell, qreal ratio) const;
    void paintCard(QPainter &painter, const QStyleOptionViewItem &option, const CatalogueModel &model,
                   const Cover &cover) const;

    QSize m_cell{160, 235};
    int m_laidOutWidth = -1;
};

// The models of one catalogue as a grid of cards, filtered by model category; the catalogue is renamed, described
// again or deleted from here, and models are added.
class ModelsCatalogueScreen final : public QWidget
{
    Q_OBJECT
public:
    explicit ModelsCatalogueScreen(int catalogueId, QWidget *parent = nullptr);
    ~ModelsCatalogueScreen() override;

    // Grid columns for a window `width` wide: 6 from 1200, 4 from 900, 3 from 600, else 2.
    static int crossAxisCount(double width);
    // "Toutes" and the distinct trimmed category names, in order of first appearance.
    static QStringList filterLabels(const Catalogue &catalogue);

    QStringList labels() const { return m_labels; }
    QString selectedLabel() const { return m_selected; }
    QListView *grid() const { return m_grid; }
    // The strip of filter chips, while there is one.
    QListView *chipStrip() const { return m_chipStrip; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildView(const QList<Catalogue> &catalogues);
    QWidget *buildChipStrip(QWidget *parent);
    void render();
    void select(const QString &label);
    void applyFilter();
    void layoutGrid();
    void openAddModel();
    void openModel(const QModelIndex &index);
    void openEditBottomSheet(const Catalogue &catalogue);
    QCoro::Task<void> updateCatalogue(Catalogue catalogue);
    void deleteCatalogue(const Catalogue &catalogue);
    QCoro::Task<void> deleteCatalogueInDB(Catalogue catalogue);

    int m_catalogueId;
    std::optional<Catalogue> m_current;
    QStringList m_labels{QStringLiteral("Toutes")};
    QString m_selected = QStringLiteral("Toutes");
    AsyncValueView *m_body;
    FloatingButton *m_addModel;
    ModelGridModel *m_model;
    QPointer<PressableListView> m_grid;
    // Compared only, never followed: the event filter also sees the viewport while it is being destroyed.
    const QObject *m_gridViewport = nullptr;
    QPointer<ModelCardDelegate> m_delegate;
    QPointer<QStackedWidget> m_modelArea;
    QPointer<QLabel> m_emptyLabel;
    QPointer<PressableListView> m_chipStrip;
    const QObject *m_chipViewport = nullptr; // compared only, as the grid's
    catalogue_kit::CatalogueForm m_form;
    bool m_busy = false;
    QPointer<QDialog> m_deleteDialog;
    bool m_deleting = false;
};
