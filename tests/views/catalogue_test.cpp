// The catalogue list and the models of a catalogue, driven through their widgets against the fake back-end.

#include "catalogue_fixture.h"
#include "screen_fixture.h"
#include "typing.h"

#include "providers/catalogue_provider.h"
#include "services/api_core.h"
#include "services/base_service.h"
#include "views/base/shades.h"
#include "views/base/theme.h"
#include "views/home/catalogue/catalogue_model_details.h"
#include "views/home/catalogue/catalogues.h"
#include "views/home/catalogue/models_catalogue.h"
#include "views/home/catalogue/network_picture.h"
#include "views/widgets/async_value_view.h"
#include "views/widgets/bottom_sheet.h"
#include "views/widgets/chip.h"
#include "views/widgets/labels.h"
#include "views/widgets/lazy_column.h"
#include "views/widgets/navigator.h"
#include "views/widgets/refresh_area.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <QWheelEvent>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using catalogue_fixture::ModelFields;
using fakebackend::ScriptedReply;
using testsupport::ScreenScene;
using testsupport::textOf;
using testsupport::textsOf;
using testsupport::visibleChild;

namespace {

// The catalogue list that every screen loads for atelier 1. Tests count GETs on it to see reloads.
const QString cataloguesPath = u"/api/catalogues/1"_s;

// Keeps only the buttons shown now. A view being replaced may still hold hidden buttons with the
// same name until it is deleted.
QList<QAbstractButton *> visibleButtons(const QWidget *root, const QString &name)
{
    QList<QAbstractButton *> shown;
    for (QAbstractButton *button : root->findChildren<QAbstractButton *>(name)) {
        if (button->isVisible())
            shown.append(button);
    }
    return shown;
}

// The text of the widget named `name` that shows now (older views may wait for their deletion).
QString shownText(const QWidget *root, const QString &name)
{
    // Returns the first visible label with that name. It returns "(none)" when no label shows, so
    // a missing label fails a comparison instead of matching an empty text.
    for (QLabel *label : root->findChildren<QLabel *>(name)) {
        if (label->isVisible())
            return label->text();
    }
    return u"(none)"_s;
}

// The filter chips shown, as assistive technologies read them.
QStringList chipTexts(const ModelsCatalogueScreen *screen)
{
    // Reads the chips through the accessibility tree rather than the model, so the test sees what
    // a screen reader is given.
    QListView *strip = screen->chipStrip();
    QStringList texts;
    // A missing or hidden strip yields an empty list. The tests use this to check that no chip,
    // not even "Toutes", is offered when there is no category.
    QAccessibleInterface *list = strip && strip->isVisible() ? QAccessible::queryAccessibleInterface(strip) : nullptr;
    for (int row = 0; list && row < list->childCount(); ++row)
        texts.append(list->child(row)->text(QAccessible::Name));
    return texts;
}

// Clicks the chip at `row` of the strip, as the user does.
void clickChip(const ModelsCatalogueScreen *screen, int row)
{
    // Scrolling to the chip first keeps its rectangle inside the viewport. Without this, a chip
    // far to the right would be clicked outside the visible area and the click would be lost.
    QListView *strip = screen->chipStrip();
    const QModelIndex index = strip->model()->index(row, 0);
    strip->scrollTo(index);
    QTest::mouseClick(strip->viewport(), Qt::LeftButton, {}, strip->visualRect(index).center());
}

// The accessible face of the row `row` of a list view, and its actions.
QAccessibleInterface *rowInterface(QListView *view, int row)
{
    // Returns null when the view has no accessible interface. Callers check the result before
    // using its actions.
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(view);
    return list ? list->child(row) : nullptr;
}

// Six notches of the wheel towards the top, each sent to the page shown at that moment, a little apart.
// Notches 40 ms apart by their event times, however long the window takes to handle them (after the notch busyAfter
// it stays busy for 300 ms); each turn starts a second after the last one ended, so the wheel has rested between
// turns.
void turnWheelUp(const std::function<QWidget *()> &viewport, int notches, int busyAfter = -1)
{
    // Static, so timestamps keep growing across calls in the same run. Each call's +1000 ms leaves
    // a second of rest after the previous turn's last notch.
    static quint64 eventTime = 0;
    eventTime += 1000;
    // The timestamp advances by 40 ms per notch whatever the real time spent. A gesture detector
    // that reads event times therefore sees evenly spaced notches even when the window was
    // blocked.
    for (int notch = 0; notch < notches; ++notch, eventTime += 40) {
        // The target is asked for again on each notch, because a reload can replace the page. A
        // null target, as while loading, skips the event but still spends the notch's time.
        if (QWidget *target = viewport()) {
            const QPoint at(target->width() / 2, 40);
            // An angle delta of (0, 120) is one standard wheel notch towards the top. It is sent
            // 40 px below the viewport's top edge, centred horizontally.
            QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            wheel.setTimestamp(eventTime);
            QCoreApplication::sendEvent(target, &wheel);
        }
        // msleep blocks the thread without handling events, so the window is busy for 300 ms. The
        // following notches are then delivered late, while their timestamps stay 40 ms apart.
        if (notch == busyAfter)
            QThread::msleep(300);
        QTest::qWait(40);
    }
}

// The picture requests the server received, by path.
QStringList pictureRequests(const fakebackend::FakeBackend &server)
{
    // Keeps repeated paths, so a picture fetched twice is counted twice and a duplicate fetch can
    // be caught.
    QStringList paths;
    for (const fakebackend::RecordedRequest &request : server.requests()) {
        if (request.path.startsWith(u"/storage/"_s))
            paths.append(request.path);
    }
    return paths;
}

} // namespace

// Each test calls start() for a fresh scene with its own fake back-end and store. It seeds the
// store through catalogue_fixture, pushes a screen and drives it through its widgets. cleanup()
// drops the scene after each test.
class CatalogueTest : public testsupport::ScreenTestCase
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test and every data row. Each one gets a new picture-cache folder, for
    // example "<tmp>/3" for the third run. This way covers cached by an earlier test never spare a
    // fetch.
    void init()
    {
        QVERIFY(m_cache.isValid());
        PictureCache::shared().setFolder(m_cache.path() + u"/"_s + QString::number(++m_run));
    }

    // Destroying the scene closes its window and its back-end. The next test's start() then begins
    // from nothing.
    void cleanup() { m_scene.reset(); }

    // ---- the catalogue list

    void accentColour_data()
    {
        // An optional id, so the case where the catalogue has no id can be given.
        QTest::addColumn<std::optional<int>>("id");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("4 indigo") << std::optional<int>(4) << QColor::fromRgba(0xFF3F51B5);
        QTest::newRow("5 teal") << std::optional<int>(5) << QColor::fromRgba(0xFF009688);
        QTest::newRow("6 purple") << std::optional<int>(6) << QColor::fromRgba(0xFF9C27B0);
        QTest::newRow("7 orange") << std::optional<int>(7) << QColor::fromRgba(0xFFEF6C00);
        // A catalogue without an id is expected to get the same colour as id 4.
        QTest::newRow("no id") << std::optional<int>() << QColor::fromRgba(0xFF3F51B5);
        // The expected colour for -1 is the one id 7 gets, so a negative id must still land on one
        // of the four colours.
        QTest::newRow("-1 never negative") << std::optional<int>(-1) << QColor::fromRgba(0xFFEF6C00);
    }
    void accentColour()
    {
        QFETCH(std::optional<int>, id);
        QFETCH(QColor, colour);
        QCOMPARE(CataloguesScreen::accentColour(id), colour);
    }

    // The three catalogues cover the three shapes of a row. The first has a name and an empty
    // description, the second has no name but a description, and the third has a name and no
    // description.
    void catalogueRows()
    {
        start();
        using catalogue_fixture::addCatalogue;
        const qint64 none = addCatalogue(store(), u"Mariage"_s, u""_s, 4);
        const qint64 one = addCatalogue(store(), std::nullopt, u"Tenues de fête"_s, 5);
        const qint64 two = addCatalogue(store(), u"Wax"_s, std::nullopt, 6);
        Q_UNUSED(none);
        // Gives the catalogues 0, 1 and 2 models, so both the singular and the plural unit are
        // seen.
        catalogue_fixture::addModel(store(), one, {});
        catalogue_fixture::addModel(store(), two, {});
        catalogue_fixture::addModel(store(), two, {});
        auto *screen = m_scene->push(new CataloguesScreen());
        // The header counts the catalogues loaded. QTRY waits for the first load to finish before
        // the rows are read.
        QTRY_COMPARE(textOf(screen, u"cataloguesHeaderLabel"_s), u"Mes catalogues (3)"_s);
        // In the server's order (the newest first).
        QCOMPARE(textsOf(screen, u"catalogueNameLabel"_s), (QStringList{u"Wax"_s, u"Sans nom"_s, u"Mariage"_s}));
        // Only the non-empty description shows. Both the empty string and the null description
        // leave no label.
        QCOMPARE(textsOf(screen, u"catalogueDescriptionLabel"_s), QStringList{u"Tenues de fête"_s});
        QCOMPARE(textsOf(screen, u"modelCountLabel"_s), (QStringList{u"2"_s, u"1"_s, u"0"_s}));
        // The word "modèle" stays singular for 0 as well as 1. Only 2 takes the plural.
        QCOMPARE(textsOf(screen, u"modelUnitLabel"_s), (QStringList{u"modèles"_s, u"modèle"_s, u"modèle"_s}));
        const QList<QWidget *> stripes = screen->findChildren<QWidget *>(u"catalogueStripe"_s);
        // Stripe 0 is the catalogue with id 6 and stripe 2 the one with id 4. Their colours are
        // the ones accentColour gives for those ids.
        QCOMPARE(stripes[0]->property("accent").value<QColor>(), QColor::fromRgba(0xFF9C27B0));
        QCOMPARE(stripes[2]->property("accent").value<QColor>(), QColor::fromRgba(0xFF3F51B5));

        // A row leads to its catalogue's models.
        QList<QAbstractButton *> rows = visibleButtons(screen, u"catalogueCardButton"_s);
        // All three rows show, one card button each.
        QCOMPARE(rows.size(), 3);
        QTest::mouseClick(rows[0], Qt::LeftButton);
        // A click opens the models screen through the navigator, which is checked by the type of
        // the current page.
        QTRY_VERIFY(qobject_cast<ModelsCatalogueScreen *>(m_scene->navigator()->currentPage()));
    }

    void noCatalogue()
    {
        start();
        auto *screen = m_scene->push(new CataloguesScreen());
        QTRY_COMPARE(textOf(screen, u"cataloguesHeaderLabel"_s), u"Mes catalogues (0)"_s);
        QVERIFY(visibleChild<QLabel>(screen, u"noCatalogueLabel"_s));
        QCOMPARE(textOf(screen, u"noCatalogueLabel"_s), u"Aucun catalogue créé"_s);
    }

    // A 401 on the first load must show the error branch, with its message and its colour.
    void listError()
    {
        start();
        // This scripted reply is meant for the next GET only. The refresh below then reaches the
        // store and gets data.
        server().scriptNext("GET", cataloguesPath, ScriptedReply::json(401, {{"message", "Unauthenticated."}}));
        auto *screen = m_scene->push(new CataloguesScreen());
        auto *body = screen->findChild<AsyncValueView *>(u"cataloguesAsyncValueView"_s);
        QTRY_COMPARE(body->branch(), AsyncValueView::Branch::Error);
        // The message given by the server is replaced by the screen's own French text for a
        // missing authorisation.
        QCOMPARE(body->shownErrorText(), u"Erreur : Autorisation requière"_s);
        QCOMPARE(testsupport::colourOf(body->errorLabel()), colours::red);
        // The refresh icon still works.
        QTest::mouseClick(screen->findChild<QToolButton *>(u"refreshToolButton"_s), Qt::LeftButton);
        QTRY_COMPARE(body->branch(), AsyncValueView::Branch::Data);
    }

    void shareLink_data()
    {
        QTest::addColumn<QString>("slug");
        QTest::newRow("stored slug") << u"atelier-amina"_s;
        QTest::newRow("no slug") << QString();
    }
    // With a stored slug, the copied link ends with it. With no slug stored, the link ends right
    // after "/catalogues/".
    void shareLink()
    {
        QFETCH(QString, slug);
        start();
        if (!slug.isEmpty())
            base_service::saveValue(base_service::atelierSlugKey, slug);
        // The clipboard is cleared first, so text left by an earlier run cannot pass the
        // comparison.
        QGuiApplication::clipboard()->clear();
        auto *screen = m_scene->push(new CataloguesScreen());
        QTRY_VERIFY(visibleChild<QPushButton>(screen, u"bannerSharePushButton"_s));
        QTest::mouseClick(screen->findChild<QToolButton *>(u"shareLinkToolButton"_s), Qt::LeftButton);
        QVERIFY(m_scene->waitForMessage(u"Lien copié dans le presse-papier !"_s));
        // The copied text is a fixed French invitation, then the server root and the path of the
        // atelier's public catalogue.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 u"Découvrez notre catalogue en ligne 👗✂️\n"_s + api::serverRootText() + u"/catalogues/"_s
                     + slug);
        // The confirmation is shown in the success colour.
        QCOMPARE(m_scene->messages().constLast().textColour, QColor(0xFF4CAF50));
    }

    void createCatalogue()
    {
        start();
        auto *screen = m_scene->push(new CataloguesScreen());
        QTRY_VERIFY(visibleChild<QLabel>(screen, u"noCatalogueLabel"_s));
        QTest::mouseClick(screen->findChild<QToolButton *>(u"addCatalogueToolButton"_s), Qt::LeftButton);
        // The sheet opened by the add button. QPointer turns null if the sheet is deleted once it
        // closes.
        QPointer<BottomSheet> sheet = BottomSheet::current();
        QVERIFY(sheet);
        auto *save = sheet->findChild<QPushButton *>(u"saveCataloguePushButton"_s);
        QTest::mouseClick(save, Qt::LeftButton);
        // Saving with an empty name shows the field's error and sends no POST at all.
        QCOMPARE(textOf(sheet, u"catalogueNameErrorLabel"_s), u"Nom requis"_s);
        QCOMPARE(m_scene->countRequests(u"/api/catalogues"_s, "POST"), 0);

        // Refused: the sheet stays with what was typed.
        server().scriptNext("POST", u"/api/catalogues"_s, ScriptedReply::json(401, {{"message", "Unauthenticated."}}));
        // Both fields are typed with spaces around them, to check what is sent against what stays
        // in the fields.
        auto *name = sheet->findChild<QLineEdit *>(u"catalogueNameLineEdit"_s);
        testsupport::typeText(name, u"  Cérémonies & fêtes "_s);
        testsupport::typeText(sheet->findChild<QPlainTextEdit *>(u"catalogueDescriptionPlainTextEdit"_s),
                              u" Tenues "_s);
        QTest::mouseClick(save, Qt::LeftButton);
        QVERIFY(m_scene->waitForMessage(u"Autorisation requière"_s));
        QCOMPARE(m_scene->messages().constLast().textColour, QColor(0xFFF44336));
        // After a refusal the sheet stays open and the name keeps its spaces. The user loses
        // nothing typed.
        QVERIFY(sheet->isOpen());
        QCOMPARE(name->text(), u"  Cérémonies & fêtes "_s);

        // Counts the list loads before the successful save, so the reload it triggers can be seen.
        const int loads = m_scene->countRequests(cataloguesPath, "GET");
        // The scripted 401 has been used up, so this second press reaches the store and succeeds.
        QTest::mouseClick(save, Qt::LeftButton);
        QVERIFY(m_scene->waitForMessage(u"Catalogue créé avec succès"_s));
        const fakebackend::RecordedRequest sent = m_scene->requestsTo(u"/api/catalogues"_s, "POST").constLast();
        // The form body carries the trimmed name and description, percent-encoded. The "&" in the
        // name becomes %26, so it is not read as a field separator.
        QCOMPARE(sent.body, "atelier_id=1&name=C%C3%A9r%C3%A9monies%20%26%20f%C3%AAtes&description=Tenues");
        // The sheet may already be deleted, hence the QPointer check before isOpen.
        QTRY_VERIFY(!sheet || !sheet->isOpen());
        QTRY_COMPARE(textsOf(screen, u"catalogueNameLabel"_s), QStringList{u"Cérémonies & fêtes"_s});
        // A successful creation reloads the list, so the new catalogue appears without a manual
        // refresh.
        QVERIFY(m_scene->countRequests(cataloguesPath, "GET") > loads);
    }

    // ---- the models of a catalogue

    void filterChips_data()
    {
        // One list of category names per model, in the order the models are created.
        QTest::addColumn<QList<QStringList>>("modelCategories");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("categoryPill");
        // " Robe " and "Robe" are two categories in the store. They collapse into one chip once
        // trimmed, so the pill counts 1.
        QTest::newRow("blanks trimmed") << QList<QStringList>{{u" Robe "_s}, {u"Robe"_s}}
                                        << QStringList{u"Toutes"_s, u"Robe"_s} << u"1 catégorie"_s;
        // Chips follow the order in which names first appear across models. Each name appears only
        // once, and "Toutes" is always first.
        QTest::newRow("first appearance order")
            << QList<QStringList>{{u"Robe"_s, u"Boubou"_s}, {u"Boubou"_s, u"Jupe"_s}}
            << QStringList{u"Toutes"_s, u"Robe"_s, u"Boubou"_s, u"Jupe"_s} << u"3 catégories"_s;
        QTest::newRow("one") << QList<QStringList>{{u"Robe"_s}} << QStringList{u"Toutes"_s, u"Robe"_s}
                             << u"1 catégorie"_s;
    }
    void filterChips()
    {
        QFETCH(QList<QStringList>, modelCategories);
        QFETCH(QStringList, labels);
        QFETCH(QString, categoryPill);
        start();
        const qint64 catalogue = catalogue_fixture::addCatalogue(store(), u"Wax"_s);
        // Each distinct name is created as a category once. Models that share a name then point to
        // the same category id.
        QHash<QString, qint64> ids;
        int number = 0;
        for (const QStringList &names : modelCategories) {
            ModelFields fields;
            fields.name = u"Modèle %1"_s.arg(++number);
            for (const QString &name : names) {
                if (!ids.contains(name))
                    ids.insert(name, catalogue_fixture::addCategory(store(), name));
                fields.categoryIds.append(ids.value(name));
            }
            catalogue_fixture::addModel(store(), catalogue, fields);
        }
        auto *screen = m_scene->push(new ModelsCatalogueScreen(int(catalogue)));
        // QTRY waits for the models to load and the strip to fill.
        QTRY_COMPARE(chipTexts(screen), labels);
        QCOMPARE(shownText(screen, u"categoryCountLabel"_s), categoryPill);
        // The count pill is singular only for one model.
        QCOMPARE(shownText(screen, u"modelCountLabel"_s),
                 modelCategories.size() == 1 ? u"1 modèle"_s : u"%1 modèles"_s.arg(modelCategories.size()));

        // "Robe" keeps only the models whose category is named exactly so.
        clickChip(screen, 1);
        QCOMPARE(screen->selectedLabel(), labels[1]);
        // Counts the models with a category named exactly like the chip, untrimmed. For "blanks
        // trimmed" that is 1, because the " Robe " model does not match "Robe".
        int expected = 0;
        for (const QStringList &names : modelCategories)
            expected += names.contains(labels[1]) ? 1 : 0;
        QCOMPARE(screen->grid()->model()->rowCount(), expected);
    }

    // The selected category disappears from the data, and the screen must fall back to "Toutes"
    // rather than keep an empty filter.
    void selectionFallsBackWhenTheCategoryGoes()
    {
        start();
        const qint64 catalogue = catalogue_fixture::addCatalogue(store(), u"Wax"_s);
        const qint64 jupe = catalogue_fixture::addCategory(store(), u"Jupe"_s);
        const qint64 model = catalogue_fixture::addModel(
            store(), catalogue, catalogue_fixture::modelFields([&](ModelFields &s) { s.categoryIds = {jupe}; }));
        auto *screen = m_scene->push(new ModelsCatalogueScreen(int(catalogue)));
        QTRY_COMPARE(chipTexts(screen).size(), 2);
        clickChip(screen, 1);
        QCOMPARE(screen->grid()->model()->rowCount(), 1);
        (*store().find(fakebackend::Table::CatalogueModels, model))["category_ids"] = fakebackend::Json::array();
        // Reloads all catalogues through the provider, as a refresh would, so the screen gets the
        // edited model.
        catalogueProvider().getAllCatalogues();
        // With "Jupe" gone, the selection returns to "Toutes" and the single model shows again.
        QTRY_COMPARE(screen->selectedLabel(), u"Toutes"_s);
        QTRY_COMPARE(screen->grid()->model()->rowCount(), 1);
        // With no category left, the strip offers no chip at all, not even "Toutes".
        QVERIFY(chipTexts(screen).isEmpty());
        QCOMPARE(shownText(screen, u"categoryCountLabel"_s), u"0 catégorie"_s);
    }

    void emptyCatalogue()
    {
        start();
        // A catalogue without a name and without models.
        const qint64 catalogue = catalogue_fixture::addCatalogue(store(), std::nullopt);
        auto *screen = m_scene->push(new ModelsCatalogueScreen(int(catalogue)));
        QTRY_COMPARE(shownText(screen, u"noModelLabel"_s), u"Aucun modèle dans ce catalogue"_s);
        // A nameless catalogue is titled "Catalogue" on this screen, whereas the list shows "Sans
        // nom".
        QCOMPARE(shownText(screen, u"catalogueNameLabel"_s), u"Catalogue"_s);
        QCOMPARE(shownText(screen, u"modelCountLabel"_s), u"0 modèle"_s);
        QCOMPARE(shownText(screen, u"categoryCountLabel"_s), u"0 catégorie"_s);
        QVERIFY(chipTexts(screen).isEmpty());
    }

    // Widths on both sides of each breakpoint. Below 600 there are 2 columns, below 900 there are
    // 3, below 1200 there are 4, and 1200 and above gives 6.
    void columns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        for (const auto &[width, columns] : {std::pair{599, 2}, {600, 3}, {899, 3}, {900, 4}, {1199, 4}, {1200, 6}})
            QTest::addRow("%d wide", width) << width << columns;
    }
    void columns()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        start();
        const qint64 catalogue = catalogue_fixture::addCatalogue(store(), u"Wax"_s);
        // Eight models are enough to fill a first row of six columns, the widest case.
        for (int i = 0; i < 8; ++i)
            catalogue_fixture::addModel(store(), catalogue, {});
        // The window is resized before the screen is pushed, so the grid lays out at that width.
        m_scene->window()->resize(width, 900);
        auto *screen = m_scene->push(new ModelsCatalogueScreen(int(catalogue)));
        QTRY_VERIFY(screen->grid() && screen->grid()->isVisible());
        // Counts the cells whose top matches the first cell's top, which is the number of cells in
        // the first row.
        const auto firstRow = [&] {
            QListView *grid = screen->grid();
            const int top = grid->visualRect(grid->model()->index(0, 0)).top();
            int count = 0;
            for (int row = 0; row < grid->model()->rowCount(); ++row)
                count += grid->visualRect(grid->model()->index(row, 0)).top() == top ? 1 : 0;
            return count;
        };
        QTRY_COMPARE(firstRow(), columns);
        // Each card keeps the 0.68 ratio.
        const QRect card = screen->grid()->visualRect(screen->grid()->model()->index(0, 0));
        // Each card's width over its height, both taken 10 px smaller, stays within 0.02 of 0.68
        // whatever the column count.
        QVERIFY(qAbs(double(card.width() - 10) / (card.height() - 10) - 0.68) < 0.02);
    }

    void editCatalogue()
    {
        start();
        const qint64 catalogue = catalogue_fixture::addCatalogue(store(), u"Wax"_s, u"Ancienne"_s);
        auto *screen = m_scene->push(new ModelsCatalogueScreen(int(catalogue)));
        QTRY_VERIFY(visibleChild<QPushButton>(screen, u"editCataloguePushButton"_s));
        QTest::mouseClick(visibleChild<QPushButton>(screen, u"editCataloguePushButton"_s), Qt::LeftButton);
        QPointer<BottomSheet> sheet = BottomSheet::current();
        QVERIFY(sheet);
        auto *name = sheet->findChild<QLineEdit *>(u"catalogueNameLineEdit"_s);
        QCOMPARE(name->text(), u"Wax"_s);
        QCOMPARE(sheet->findChild<QPlainTextEdit *>(u"catalogueDescriptionPlainTextEdit"_s)->toPlainText(),
                 u"Ancienne"_s);
        // Selecting all first makes the typed text replace "Wax" rather than add to it.
        name->selectAll();
        testsupport::typeText(name, u"Wax 2027 "_s);
        QTest::mouseClick(sheet->findChild<QPushButton *>(u"saveCataloguePushButton"_s), Qt::LeftButton);
        QVERIFY(m_scene->waitForMessage(u"Catalogue mis à jour avec succès"_s));
        const QString path = u"/api/catalogues/%1"_s.arg(catalogue);
        // The PUT body carries the trimmed new name and the description as loaded, unchanged.
        QCOMPARE(m_scene->requestsTo(path, "PUT").constLast().body, "name=Wax%202027&description=Ancienne");
        QTRY_COMPARE(shownText(screen, u"catalogueNameLabel"_s), u"Wax 2027"_s);
    }

    // Covers three outcomes of the delete dialog: cancel, a refusal from the server, and success.
    void deleteCatalogue()
    {
        start();
        const qint64 catalogue = catalogue_fixture::addCatalogue(store(), u"Wax"_s);
        auto *screen = m_scene->push(new ModelsCatalogueScreen(int(catalogue)));
        QTRY_VERIFY(visibleChild<QLabel>(screen, u"catalogueNameLabel"_s));
        auto *remove = screen->findChild<QPushButton *>(u"deleteCataloguePushButton"_s);
        // The deletion is sent as DELETE to this path, which the scripted refusal and the request
        // counts use.
        const QString path = u"/api/catalogues/%1/delete"_s.arg(catalogue);

        // "Annuler" deletes nothing.
        QTest::mouseClick(remove, Qt::LeftButton);
        QDialog *dialog = m_scene->window()->findChild<QDialog *>(u"deleteCatalogueDialog"_s);
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        QCOMPARE(textOf(dialog, u"dialogQuestionLabel"_s),
                 u"Êtes-vous sûr de vouloir supprimer ce catalogue ? Cette action est irréversible."_s);
        // Cancelling closes the dialog and destroys it. This is why it is looked up again below
        // instead of kept.
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"cancelPushButton"_s), Qt::LeftButton);
        QTRY_VERIFY(!m_scene->window()->findChild<QDialog *>(u"deleteCatalogueDialog"_s));

        // A refusal keeps the dialog open, in red on white.
        QTest::mouseClick(remove, Qt::LeftButton);
        dialog = m_scene->window()->findChild<QDialog *>(u"deleteCatalogueDialog"_s);
        QTRY_VERIFY(dialog && dialog->isVisible());
        // A 404 whose message is under "error". The screen must show that text as it stands.
        server().scriptNext("DELETE", path, ScriptedReply::json(404, {{"error", "Catalogue introuvable."}}));
        auto *confirm = dialog->findChild<QPushButton *>(u"confirmDeletePushButton"_s);
        QTest::mouseClick(confirm, Qt::LeftButton);
        QVERIFY(m_scene->waitForMessage(u"Catalogue introuvable."_s));
        // The refusal is shown on a white background.
        QCOMPARE(m_scene->messages().constLast().backgroundColour, QColor(Qt::white));
        // The dialog stays open after the refusal, so the user can try again.
        QVERIFY(dialog->isVisible());

        // Deleted: the reload is awaited before the message, then the dialog closes; a second press sends nothing.
        const int loads = m_scene->countRequests(cataloguesPath, "GET");
        // Clearing the recorded requests lets the checks below see only what this press sends.
        server().clearRequests();
        QTest::mouseClick(confirm, Qt::LeftButton);
        // The second press comes while the first is in flight, and must not send a second DELETE.
        QTest::mouseClick(confirm, Qt::LeftButton);
        QVERIFY(m_scene->waitForMessage(u"Catalogue supprimé avec succès"_s));
        // The list had been loaded before, so the reload that follows is a real second load.
        QVERIFY(loads > 0);
        const QList<fakebackend::RecordedRequest> sent = server().requests();
        QCOMPARE(m_scene->countRequests(path, "DELETE"), 1);
        // Exactly two requests, the DELETE and then the list GET. The message appears only after
        // the reload.
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[0].path, path);
        QCOMPARE(sent[1].path, cataloguesPath);
        QTRY_VERIFY(!m_scene->window()->findChild<QDialog *>(u"deleteCatalogueDialog"_s));
        // The catalogue is gone from the reloaded list, so the screen shows that it is missing.
        QTRY_COMPARE(shownText(screen, u"catalogueMissingLabel"_s), u"Catalogue introuvable"_s);
        // The models screen is not popped after the deletion. It stays current.
        QCOMPARE(m_scene->navigator()->currentPage(), screen);
    }

    // ---- long lists built as they come into view, long texts cut

    void catalogueRowsBuiltAsTheyComeIntoView()
    {
        start();
        // A thousand catalogues. The server returns them newest first, so row 999 is "Catalogue
        // 1".
        for (int i = 1; i <= 1000; ++i)
            catalogue_fixture::addCatalogue(store(), u"Catalogue %1"_s.arg(i), u"Description %1"_s.arg(i));
        auto *screen = m_scene->push(new CataloguesScreen());
        QTRY_COMPARE(textOf(screen, u"cataloguesHeaderLabel"_s), u"Mes catalogues (1000)"_s);
        auto *column = screen->findChild<LazyColumn *>(u"catalogueRowsColumn"_s);
        QVERIFY(column);
        QCOMPARE(column->count(), 1000);
        // Rows are built lazily. At first only the ones near the view exist, fewer than 30 out of
        // 1000.
        QTRY_VERIFY(column->builtCount() > 0);
        const int builtAtFirst = column->builtCount();
        QVERIFY2(builtAtFirst < 30, qPrintable(QString::number(builtAtFirst)));

        // Scrolled to the end: the last rows are there, the middle ones still not.
        auto *scroll = screen->findChild<QScrollArea *>(u"cataloguesScrollArea"_s);
        // Jumping straight to the end must build the last rows without building those in between.
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        QTRY_VERIFY(column->row(999));
        QCOMPARE(textOf(column->row(999), u"catalogueNameLabel"_s), u"Catalogue 1"_s);
        QVERIFY(!column->row(500));
        // The jump adds roughly one screenful of rows, well under twice what the first screen
        // built, plus 10.
        QVERIFY(column->builtCount() < 2 * builtAtFirst + 10);

        // The keyboard goes on through rows that were not built when it started.
        scroll->verticalScrollBar()->setValue(0);
        QTRY_VERIFY(column->row(0));
        column->row(0)->setFocus(Qt::TabFocusReason);
        QWidget *window = screen->window();
        // Tabs through twice as many rows as were built at first, so focus must reach rows that
        // did not exist when it started.
        for (int row = 1; row <= 2 * builtAtFirst; ++row) {
            QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
            QTRY_COMPARE(window->focusWidget(), column->row(row));
        }
        // Row r shows "Catalogue 1000 − r". For example, with 12 rows built at first, 24 tabs end
        // on row 24, "Catalogue 976".
        QCOMPARE(textOf(window->focusWidget(), u"catalogueNameLabel"_s),
                 u"Catalogue %1"_s.arg(1000 - 2 * builtAtFirst));
        // Shown as it takes the focus.
        const QRect shown(window->focusWidget()->mapTo(scroll->viewport(), QPoint(0, 0)),
                          window->focusWidget()->size());
        // The focused row is scrolled fully into the viewport.
        QVERIFY(scroll->viewport()->rect().contains(shown));
    }

    void textsCutWithAnEllipsis()
    {
        start();
        const QString longName = u"Collection de tenues de cérémonie pour la saison des mariages et des baptêmes"_s;
        const QString longText = u"Des boubous brodés, des robes de soirée en wax et en bazin, des ensembles pour "
                                 u"enfants, des chemises en pagne tissé et des tenues de tous les jours pour toute la "
                                 u"famille, cousus sur mesure dans notre atelier."_s;
        const qint64 catalogue = catalogue_fixture::addCatalogue(store(), longName, longText);
        auto *list = m_scene->push(new CataloguesScreen());
        QTRY_VERIFY(visibleChild<QLabel>(list, u"catalogueNameLabel"_s));
        // Checks that the label keeps the whole text, shows the expected number of lines, and ends
        // its last line with an ellipsis. Every shown line must fit the label's contents width.
        const auto checkCut = [](const QLabel *label, const QString &whole, int lines) {
            const auto *elided = qobject_cast<const ElidedLabel *>(label);
            QVERIFY(elided);
            QCOMPARE(elided->text(), whole);
            const QStringList shown = elided->shownLines();
            QCOMPARE(shown.size(), lines);
            QVERIFY2(shown.constLast().endsWith(u'…'), qPrintable(shown.constLast()));
            for (const QString &line : shown)
                QVERIFY(elided->fontMetrics().horizontalAdvance(line) <= elided->contentsRect().width());
        };
        // In the list, the name and the description are each cut to one line.
        checkCut(visibleChild<QLabel>(list, u"catalogueNameLabel"_s), longName, 1);
        checkCut(visibleChild<QLabel>(list, u"catalogueDescriptionLabel"_s), longText, 1);

        auto *models = m_scene->push(new ModelsCatalogueScreen(int(catalogue)));
        QTRY_VERIFY(visibleChild<QLabel>(models, u"catalogueDescriptionLabel"_s));
        // On the models screen the description gets two lines before it is cut.
        checkCut(visibleChild<QLabel>(models, u"catalogueDescriptionLabel"_s), longText, 2);
        // A description that fits keeps its lines whole.
        auto *fits = new ElidedLabel(u"Wax"_s, 2);
        fits->resize(300, 60);
        QCOMPARE(fits->shownLines(), QStringList{u"Wax"_s});
        delete fits;
    }

    void chipsFitAndFollowTheKeyboard()
    {
        start();
        const qint64 catalogue = catalogue_fixture::addCatalogue(store(), u"Wax"_s);
        QList<qint64> categories;
        // 200 categories, all on the first model. The second model, "Pagne", has only the last
        // one.
        for (int i = 1; i <= 200; ++i)
            categories.append(catalogue_fixture::addCategory(store(), u"Catégorie %1"_s.arg(i)));
        catalogue_fixture::addModel(
            store(), catalogue, catalogue_fixture::modelFields([&](ModelFields &s) { s.categoryIds = categories; }));
        catalogue_fixture::addModel(store(), catalogue, catalogue_fixture::modelFields([&](ModelFields &s) {
                                        s.name = u"Pagne"_s;
                                        s.categoryIds = {categories.constLast()};
                                    }));
        auto *screen = m_scene->push(new ModelsCatalogueScreen(int(catalogue)));
        // 201 chips: "Toutes" plus one per category.
        QTRY_COMPARE(chipTexts(screen).size(), 201);
        QListView *strip = screen->chipStrip();

        // Every chip is as wide as its text in the chosen chip's semi-bold, the first one from the strip's edge.
        QFont semiBold = chip::textFont(ChipStyle::solid(Qt::white, Qt::black));
        semiBold.setPixelSize(13);
        semiBold.setWeight(QFont::DemiBold);
        // The first chip starts at the strip's left edge.
        QCOMPARE(strip->visualRect(strip->model()->index(0, 0)).left(), 0);
        for (int row : {0, 1, 200}) {
            const QString label = strip->model()->index(row, 0).data().toString();
            QVERIFY(strip->visualRect(strip->model()->index(row, 0)).width()
                    >= QFontMetrics(semiBold).horizontalAdvance(label) + 28);
        }

        // From the keyboard, the last chip (far off to the right) filters the grid.
        strip->setFocus(Qt::TabFocusReason);
        // End selects the last chip, "Catégorie 200", which both models carry, so the grid keeps
        // 2.
        QTest::keyClick(strip, Qt::Key_End);
        QCOMPARE(screen->selectedLabel(), u"Catégorie 200"_s);
        QCOMPARE(screen->grid()->model()->rowCount(), 2);
        // The strip scrolls so that the chip reached from the keyboard is visible.
        QVERIFY(strip->viewport()->rect().intersects(strip->visualRect(strip->currentIndex())));
        // Left moves to "Catégorie 199", which only the first model has.
        QTest::keyClick(strip, Qt::Key_Left);
        QCOMPARE(screen->selectedLabel(), u"Catégorie 199"_s);
        QCOMPARE(screen->grid()->model()->rowCount(), 1);

        // And through the accessibility tree: a chip's press and its "Toggle" both choose it.
        QAccessibleInterface *toutes = rowInterface(strip, 0);
        QVERIFY(toutes);
        QCOMPARE(toutes->text(QAccessible::Name), u"Toutes"_s);
        toutes->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(screen->selectedLabel(), u"Toutes"_s);
        // Row 3 is "Catégorie 3", because the chips follow the first model's category order after
        // "Toutes".
        rowInterface(strip, 3)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(screen->selectedLabel(), u"Catégorie 3"_s);
        QVERIFY(rowInterface(strip, 3)->state().selected);
    }

    void modelCardThroughTheAccessibilityTree()
    {
        start();
        const qint64 catalogue = catalogue_fixture::addCatalogue(store(), u"Wax"_s);
        // The default fields plus two stored pictures. The card's accessible name then has a name,
        // a price and a picture count.
        catalogue_fixture::addModel(store(), catalogue,
                                    catalogue_fixture::modelFields([](ModelFields &s) { s.pictures = 2; }));
        auto *screen = m_scene->push(new ModelsCatalogueScreen(int(catalogue)));
        QTRY_VERIFY(screen->grid() && screen->grid()->model()->rowCount() == 1);
        QListView *grid = screen->grid();
        QAccessibleInterface *card = rowInterface(grid, 0);
        QVERIFY(card);
        QCOMPARE(card->role(), QAccessible::ListItem);
        // The accessible name joins the name, the base price with its currency, and the number of
        // images.
        QCOMPARE(card->text(QAccessible::Name), u"Robe, 15000.00 FCFA, 2 images"_s);
        QAccessibleActionInterface *actions = card->actionInterface();
        QVERIFY(actions);
        // The card offers exactly these two actions, in this order.
        QCOMPARE(
            actions->actionNames(),
            (QStringList{QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::setFocusAction()}));

        // "SetFocus" chooses the card without opening it; Return then opens it.
        actions->doAction(QAccessibleActionInterface::setFocusAction());
        // SetFocus makes the card current and focused without opening it.
        QCOMPARE(grid->currentIndex().row(), 0);
        QVERIFY(card->state().focused);
        // The short wait would let a stray navigation show, so the unchanged page proves nothing
        // was opened.
        QTest::qWait(20);
        QCOMPARE(m_scene->navigator()->currentPage(), screen);
        grid->setFocus(Qt::TabFocusReason);
        QTest::keyClick(grid, Qt::Key_Return);
        QTRY_VERIFY(qobject_cast<CatalogueModelDetailsScreen *>(m_scene->navigator()->currentPage()));
        // Going back returns to the models screen, so the press below starts from the same page.
        m_scene->navigator()->pop();
        QTRY_COMPARE(m_scene->navigator()->currentPage(), screen);

        // Its press opens the model file, as a click does.
        rowInterface(grid, 0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(qobject_cast<CatalogueModelDetailsScreen *>(m_scene->navigator()->currentPage()));
        // After the pop, depth 3 means the press added a single details page.
        QCOMPARE(m_scene->navigator()->depth(), 3);
    }

    // The pull of a wheel: one gesture is one reload, even though the reload puts a new page in place.
    void oneWheelGestureOneReload()
    {
        start();
        catalogue_fixture::addCatalogue(store(), u"Wax"_s);
        auto *screen = m_scene->push(new CataloguesScreen());
        auto *body = screen->findChild<AsyncValueView *>(u"cataloguesAsyncValueView"_s);
        QTRY_COMPARE(body->branch(), AsyncValueView::Branch::Data);
        // Returns the viewport of the page shown now, and null while the view is loading. Notches
        // that arrive during a reload are then dropped, as the user's would be.
        const auto shownViewport = [body]() -> QWidget * {
            auto *area = qobject_cast<RefreshArea *>(body->content());
            return body->branch() == AsyncValueView::Branch::Data && area ? area->content()->viewport() : nullptr;
        };
        // Counts the list loads before the wheel turns.
        const int loads = m_scene->countRequests(cataloguesPath, "GET");
        // Two notches reach the threshold; a window kept busy past the rest time by the reload still sees the
        // notches after them as the same gesture.
        turnWheelUp(shownViewport, 6, 1);
        // Waits until the reloaded page is shown again.
        QTRY_COMPARE(body->branch(), AsyncValueView::Branch::Data);
        // Leaves time for any extra reload the late notches might start, before counting.
        QTest::qWait(300);
        // Six notches, two of them delivered late, have made exactly one reload.
        QCOMPARE(m_scene->countRequests(cataloguesPath, "GET"), loads + 1);

        // Once the wheel has rested, a new gesture reloads again.
        turnWheelUp(shownViewport, 2);
        // A new turn after a second of rest reloads again.
        QVERIFY(m_scene->waitForRequests(cataloguesPath, loads + 2, "GET"));
        QTest::qWait(300);
        // The two notches of the new turn reload only once.
        QCOMPARE(m_scene->countRequests(cataloguesPath, "GET"), loads + 2);
    }

    // The grid shows what its cards paint afresh once their covers have arrived, after a change of filter has put
    // other models in the same rows, and after scrolling, where a step paints only the strip that comes into view and
    // what the floating button covers. The cells' corners show the grid's own background.
    void gridShowsItsCardsAsPaintedAfresh()
    {
        // A wide window, so the grid shows several columns of cards.
        start(QSize(1200, 900));
        const qint64 catalogue = catalogue_fixture::addCatalogue(store(), u"Grand catalogue"_s);
        const qint64 robe = catalogue_fixture::addCategory(store(), u"Robe"_s);
        const qint64 jupe = catalogue_fixture::addCategory(store(), u"Jupe"_s);
        // Sixty models, alternately "Robe" and "Jupe". The first 18 have 0, 1 or 2 pictures in
        // turn.
        for (int i = 0; i < 60; ++i)
            catalogue_fixture::addModel(store(), catalogue, catalogue_fixture::modelFields([&](ModelFields &s) {
                                            s.name = u"Modèle %1"_s.arg(i + 1);
                                            s.basePrice = QString::number(1000 * (i + 1)) + u".00"_s;
                                            // Covers only in the first rows: nothing arrives while scrolling.
                                            s.pictures = i < 18 ? i % 3 : 0;
                                            s.categoryIds = {i % 2 == 0 ? robe : jupe};
                                        }));
        // m_arrived lists the covers the cache has reported ready in this test only.
        m_arrived.clear();
        // The scene is the connection's context, so the connection goes away when cleanup resets
        // the scene.
        connect(&PictureCache::shared(), &PictureCache::ready, m_scene.get(),
                [this](const QUrl &url) { m_arrived += url; });
        auto *screen = m_scene->push(new ModelsCatalogueScreen(int(catalogue)));
        QTRY_VERIFY(screen->grid() && screen->grid()->model()->rowCount() == 60);
        QMainWindow *window = m_scene->window();
        // Returns a reason while a visible card's cover is still expected. Otherwise it returns
        // the first difference between the shown pixels and a fresh paint, which is empty when
        // they match.
        const auto showsWhatItPaints = [&] {
            // Every cover in view has arrived.
            QListView *grid = screen->grid();
            for (int row = 0; row < grid->model()->rowCount(); ++row) {
                const QModelIndex index = grid->model()->index(row, 0);
                if (!grid->visualRect(index).intersects(grid->viewport()->rect()))
                    continue;
                // The cover is the first image's address. A model without images has no cover to
                // wait for.
                const CatalogueModel &model = static_cast<const ModelGridModel *>(grid->model())->modelAt(row);
                const std::optional<QUrl> cover = model.images && !model.images->isEmpty()
                    ? api::pictureAddress(model.images->constFirst().mediaUrl.value_or(QString()))
                    : std::nullopt;
                if (cover && !m_arrived.contains(*cover))
                    return QStringLiteral("a cover in view on its way");
            }
            // A short wait lets pending paints reach the screen before the pixels are taken.
            QTest::qWait(20);
            const QImage shown = testsupport::shownPixels(window);
            return testsupport::firstDifference(shown, testsupport::freshPixels(window));
        };
        QTRY_COMPARE(showsWhatItPaints(), QString());

        // Jupe: the models of the odd numbers, in the rows of the others.
        clickChip(screen, 2);
        QCOMPARE(screen->selectedLabel(), u"Jupe"_s);
        // Only the 30 odd-numbered models remain, drawn in the rows the others held.
        QTRY_COMPARE(screen->grid()->model()->rowCount(), 30);
        QTRY_COMPARE(showsWhatItPaints(), QString());

        QListView *grid = screen->grid();
        const QRect cell = grid->visualRect(grid->model()->index(0, 0));
        const QImage shown = testsupport::shownPixels(window);
        // Takes the cell's top-left corner and a point 5 px past its right edge, at mid-height,
        // between two cards.
        const QPoint corner = grid->viewport()->mapTo(window, cell.topLeft());
        const QPoint gap = grid->viewport()->mapTo(window, QPoint(cell.right() + 5, cell.center().y()));
        QCOMPARE(QColor(shown.pixel(corner)), QColor(shown.pixel(gap)));
        // The corner and the gap between cells both show the grid's own background.
        QCOMPARE(QColor(shown.pixel(gap)), shades::grey100);

        // Records the parts of the viewport that are painted from here on.
        testsupport::PaintRecorder painted(grid->viewport());
        const qint64 whole = qint64(grid->viewport()->width()) * grid->viewport()->height();
        QScrollBar *bar = grid->verticalScrollBar();
        // Steps of several sizes, down and then back up. Each must repaint less than a third of
        // the viewport.
        for (const int step : {60, 60, 60, 60, 60, 25, -60, -60, -85, 120}) {
            painted.clear();
            bar->setValue(bar->value() + step);
            QTRY_VERIFY(!painted.painted().isEmpty());
            QVERIFY2(painted.paintedArea() * 3 < whole,
                     qPrintable(u"%1 of %2 pixels painted for %3"_s.arg(painted.paintedArea()).arg(whole).arg(step)));
        }
        // After all the scrolling, what shows still matches a fresh paint.
        QTRY_COMPARE(showsWhatItPaints(), QString());
    }

    // ---- figures: covers fetched for the cards in view, each once

    void coversFetchedOnDemand()
    {
        // A wide window, with one picture per model for a thousand models.
        start(QSize(1200, 900));
        const qint64 catalogue = catalogue_fixture::addCatalogue(store(), u"Grand catalogue"_s);
        for (int i = 0; i < 1000; ++i)
            catalogue_fixture::addModel(store(), catalogue, catalogue_fixture::modelFields([&](ModelFields &s) {
                                            s.name = u"Modèle %1"_s.arg(i + 1);
                                            s.pictures = 1;
                                        }));
        auto *screen = m_scene->push(new ModelsCatalogueScreen(int(catalogue)));
        QTRY_VERIFY(screen->grid() && screen->grid()->model()->rowCount() == 1000);
        QListView *grid = screen->grid();
        // Counts the cards whose rectangle meets the viewport.
        const auto cardsInView = [grid] {
            int count = 0;
            for (int row = 0; row < grid->model()->rowCount(); ++row)
                count += grid->visualRect(grid->model()->index(row, 0)).intersects(grid->viewport()->rect()) ? 1 : 0;
            return count;
        };
        QTRY_VERIFY(!pictureRequests(server()).isEmpty());
        // Leaves time for every fetch already requested to arrive, so the counts below are final.
        QTest::qWait(300); // every fetch asked for has arrived
        const int inView = cardsInView();
        const int fetched = int(pictureRequests(server()).size());
        qInfo("covers fetched on opening: %d, for %d cards in view out of 1000", fetched, inView);
        // Opening fetches covers only for cards in view, never ahead of them.
        QVERIFY2(fetched <= inView, qPrintable(u"%1 fetched, %2 in view"_s.arg(fetched).arg(inView)));
        // Fewer than 40 cards in view keeps the check above meaningful against 1000 models.
        QVERIFY(inView < 40);

        QScrollBar *bar = grid->verticalScrollBar();
        // Scrolls one viewport height at a time, with a short pause, so each screenful comes into
        // view on its way down.
        while (bar->value() < bar->maximum()) {
            bar->setValue(bar->value() + grid->viewport()->height());
            QTest::qWait(5);
        }
        // Waits, for up to 60 s, until a cover has been requested for each of the 1000 models.
        QTRY_COMPARE_WITH_TIMEOUT(int(pictureRequests(server()).size()), 1000, 60000);
        bar->setValue(0);
        QTest::qWait(50);
        const QStringList all = pictureRequests(server());
        qInfo("covers fetched after scrolling to the end and back: %lld (%lld distinct)", qlonglong(all.size()),
              qlonglong(QSet<QString>(all.cbegin(), all.cend()).size()));
        // Back at the top, nothing is fetched again. There are 1000 requests in all, each for a
        // different path.
        QCOMPARE(all.size(), 1000);
        QCOMPARE(QSet<QString>(all.cbegin(), all.cend()).size(), 1000);
    }

private:
    // Builds a new scene with its window at this size, 480×900 unless a test asks for more.
    void start(QSize window = QSize(480, 900))
    {
        ScreenScene::Options options;
        options.windowSize = window;
        m_scene = std::make_unique<ScreenScene>(options);
    }
    fakebackend::Store &store() { return m_scene->store(); }
    fakebackend::FakeBackend &server() { return m_scene->server(); }

    std::unique_ptr<ScreenScene> m_scene;
    // Filled by the cover test through PictureCache::ready and cleared at its start.
    QSet<QUrl> m_arrived; // covers decoded
    // The parent folder of the per-test picture caches, removed when the test object goes.
    QTemporaryDir m_cache;
    // Counts the init() calls, giving each one its own cache subfolder.
    int m_run = 0;
};

QTEST_MAIN(CatalogueTest)
#include "catalogue_test.moc"
