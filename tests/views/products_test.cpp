// The product list, the product entry and the product categories with their picker, driven through their widgets
// against the fake back-end.

#include "screen_fixture.h"
#include "typing.h"

#include "fake_backend.h"
#include "providers/product_category_provider.h"
#include "providers/product_provider.h"
#include "services/base_service.h"
#include "views/auth/login.h"
#include "views/base/theme.h"
#include "views/product/add_product.h"
#include "views/product/product_categorie.h"
#include "views/product/products.h"
#include "views/widgets/app_bar.h"
#include "views/widgets/async_value_view.h"
#include "views/widgets/bottom_sheet.h"
#include "views/widgets/navigator.h"
#include "views/widgets/progress_spinner.h"
#include "views/widgets/refresh_area.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;
using fakebackend::Json;
using fakebackend::ScriptedReply;
using fakebackend::Table;
using testsupport::clickRow;

namespace {

// Creation requests POST to the two bare paths, while the lists are fetched with GET from the
// paths ending in /1; every row the tests seed carries atelier_id 1.
const QString productsPath = u"/api/products"_s;
const QString productListPath = u"/api/products/1"_s;
const QString categoriesPath = u"/api/products/categories"_s;
const QString categoryListPath = u"/api/products/categories/1"_s;

// Inserts a category of atelier 1 and returns the id the store gave it. The description is Json,
// so passing nullptr stores a null, which the category list later shows as the text "null".
qint64 addCategory(fakebackend::Store &store, const char *name, const Json &description)
{
    Json row = Json::object();
    row["atelier_id"] = 1;
    row["name"] = name;
    row["description"] = description;
    return store.insert(Table::ProductCategories, std::move(row))["id"].get<qint64>();
}

// Inserts a product of atelier 1 with fixed prices of 1000.00 and 1200.00, a null slug and
// description, and type "product". Name, category, stock and unit are Json, so a test can make any
// of them null to see how a tile renders a missing value.
void addProduct(fakebackend::Store &store, const Json &name, const Json &categoryId, const Json &stock,
                const Json &unit)
{
    Json row = Json::object();
    row["atelier_id"] = 1;
    row["category_id"] = categoryId;
    row["name"] = name;
    row["slug"] = nullptr;
    row["description"] = nullptr;
    row["type"] = "product";
    row["unit"] = unit;
    row["stock_quantity"] = stock;
    row["cost_price"] = "1000.00";
    row["selling_price"] = "1200.00";
    store.insert(Table::Products, std::move(row));
}

// Collects one string per model row, read from column 0 under Qt::AccessibleTextRole, the text the
// list tests compare. An empty model gives an empty list.
QStringList accessibleRows(const QAbstractItemView *view)
{
    QStringList rows;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        rows.append(view->model()->index(row, 0).data(Qt::AccessibleTextRole).toString());
    return rows;
}

} // namespace

// Each test function gets a fresh ScreenScene from init and loses it in cleanup, so the store,
// server, navigator and recorded requests never carry over between tests.
class ProductsTest : public testsupport::ScreenTestCase
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs this before every test. Tissus is inserted before Services, and the category
    // list shows Services first, so row 0 of the picker is m_services and row 1 is m_wax.
    void init()
    {
        m_scene = std::make_unique<testsupport::ScreenScene>();
        m_wax = addCategory(m_scene->store(), "Tissus", "Achats de tissus");
        m_services = addCategory(m_scene->store(), "Services", nullptr);
    }

    // QtTest runs this after every test. A sheet a test left open is dismissed through the static
    // BottomSheet::current() before the scene that owns the screens is destroyed.
    void cleanup()
    {
        if (BottomSheet *sheet = BottomSheet::current())
            sheet->dismiss();
        m_scene.reset();
    }

    // ---- the product list

    void productTilesShowTheRecordsTexts()
    {
        // The seeded rows cover each missing value: a product with no name, one with no unit, one
        // with no category and no stock, and one whose category has no name.
        fakebackend::Store &store = m_scene->store();
        addProduct(store, "Wax hollandais", m_wax, "12.00", "mètre");
        addProduct(store, nullptr, m_wax, "3.00", nullptr);
        addProduct(store, "Fil", nullptr, nullptr, "bobine");
        // A category with a null name is inserted directly, because addCategory takes its name as
        // a plain C string.
        Json row = Json::object();
        row["atelier_id"] = 1;
        row["name"] = nullptr;
        row["description"] = nullptr;
        const qint64 unnamed = store.insert(Table::ProductCategories, std::move(row))["id"].get<qint64>();
        addProduct(store, "Boutons", unnamed, "5.00", "paquet");

        auto *screen = m_scene->push(new ProductsScreen());
        QCOMPARE(screen->findChild<AppBar *>()->title(), u"Produits"_s);
        QListView *grid = nullptr;
        // The grid is polled for, since it only exists once the list has loaded. In the expected
        // texts a null name reads "Sans nom" and a null stock reads "null". A null unit leaves a
        // trailing space after "3.00", and an unnamed category is left out of the text altogether.
        QTRY_VERIFY((grid = screen->findChild<QListView *>(u"productsGridView"_s)));
        // In the order of the list, which the server gives newest first.
        QCOMPARE(accessibleRows(grid),
                 QStringList({u"Boutons, Stock : 5.00 paquet"_s, u"Fil, Stock : null bobine"_s,
                              u"Sans nom, Tissus, Stock : 3.00 "_s, u"Wax hollandais, Tissus, Stock : 12.00 mètre"_s}));
        // A tile does nothing when tapped.
        QVERIFY(clickRow(grid, 0));
        // A short wait gives any navigation the tap might start time to happen before the test
        // checks that the page has not changed.
        QTest::qWait(50);
        QCOMPARE(m_scene->navigator()->currentPage(), screen);
    }

    void productListStates()
    {
        // With no products in the store the load succeeds with an empty list, so the Data branch
        // shows the empty-list label rather than an error.
        auto *slow = m_scene->push(new ProductsScreen());
        auto *view = slow->findChild<AsyncValueView *>(u"productsAsyncValueView"_s);
        QTRY_COMPARE(view->branch(), AsyncValueView::Branch::Data);
        QCOMPARE(testsupport::textOf(view, u"noProductLabel"_s), u"Aucun produit trouvé"_s);
        // The first screen is popped so that the scripted 401 below reaches a new screen's load.
        m_scene->navigator()->pop();

        // The 401 is scripted for the next GET of the product list, which the reload on the next
        // line triggers.
        m_scene->server().scriptNext("GET", productListPath,
                                     ScriptedReply::json(401, {{"message", "Unauthenticated."}}));
        auto *failing = m_scene->push(new ProductsScreen());
        // The list holder is shared: the reload shows on the screen.
        productProvider().getAllProducts();
        view = failing->findChild<AsyncValueView *>(u"productsAsyncValueView"_s);
        QTRY_COMPARE(view->branch(), AsyncValueView::Branch::Error);
        // The 401 is shown with its own fixed text, not the server's "Unauthenticated." message.
        QCOMPARE(view->shownErrorText(), u"Erreur : Autorisation requière"_s);
    }

    // The expected sizes fit tiles at most 250 wide, 10 pixels between columns, widths rounded
    // down and heights of three quarters rounded down. For example, at 1264 five columns give
    // (1264 − 4×10)/5 = 244.8, so 244, and 244×3/4 = 183. At 251 two columns give (251 − 10)/2 =
    // 120.5, so 120 by 90.
    void gridTilesFitTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QSize>("tile");
        QTest::newRow("narrow: one column") << 200 << QSize(200, 150);
        QTest::newRow("the widest single tile") << 250 << QSize(250, 187);
        QTest::newRow("one pixel more: two columns") << 251 << QSize(120, 90);
        QTest::newRow("one tile and a spacing") << 260 << QSize(125, 93);
        QTest::newRow("phone width: two columns") << 464 << QSize(227, 170);
        QTest::newRow("wide: five columns") << 1264 << QSize(244, 183);
    }

    // tileSize is static, so the layout arithmetic is checked without building a screen.
    void gridTilesFitTheWidth()
    {
        QFETCH(int, width);
        QFETCH(QSize, tile);
        QCOMPARE(ProductsScreen::tileSize(width), tile);
    }

    // ---- the product entry

    void productEntrySendsItsFormBody_data()
    {
        QTest::addColumn<bool>("service");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("stock");
        // The name and description typed by the test function are the same in every row. "  Wax "
        // is sent trimmed, and " Beau tissu\n" is sent trimmed and percent-encoded as
        // Beau%20tissu.
        QTest::addColumn<QByteArray>("tail"); // the body after the category id

        // The price " 3500 " is trimmed and sent as 3500.0 for both cost_price and selling_price.
        // No unit field is filled, so unit goes out empty.
        QTest::newRow("product: the price twice, the unit empty")
            << false << u" 3500 "_s << u"12"_s
            << QByteArray("name=Wax&description=Beau%20tissu&type=product&unit=&cost_price=3500.0&"
                          "selling_price=3500.0&stock=12.0");
        // Switching to a service after typing a stock hides the field but still sends the typed 5
        // as stock=5.0.
        QTest::newRow("service after a typed stock")
            << true << u"2000.5"_s << u"5"_s
            << QByteArray("name=Wax&description=Beau%20tissu&type=service&unit=&cost_price=2000.5&"
                          "selling_price=2000.5&stock=5.0");
        // A price with a space in it does not parse, and an untouched stock is empty; both are
        // sent as 0.0.
        QTest::newRow("service never stocked, price not a number")
            << true << u"9 000"_s << QString()
            << QByteArray("name=Wax&description=Beau%20tissu&type=service&unit=&cost_price=0.0&"
                          "selling_price=0.0&stock=0.0");
        // An empty price is sent as 0.0 for both prices.
        QTest::newRow("product, price left empty")
            << false << QString() << u"1.5"_s
            << QByteArray("name=Wax&description=Beau%20tissu&type=product&unit=&cost_price=0.0&"
                          "selling_price=0.0&stock=1.5");
    }

    void productEntrySendsItsFormBody()
    {
        QFETCH(bool, service);
        QFETCH(QString, price);
        QFETCH(QString, stock);
        QFETCH(QByteArray, tail);
        // Row 0 of the picker is Services, so the category id must be m_services and the read-only
        // field must show its name.
        auto *screen = m_scene->push(new AddProduitServiceScreen());
        QVERIFY(pickCategory(screen, 0));
        QCOMPARE(screen->categoryId(), int(m_services));
        QCOMPARE(edit(screen, u"categoryLineEdit"_s)->text(), u"Services"_s);

        typeInto(edit(screen, u"nameLineEdit"_s), u"  Wax "_s);
        typeInto(screen->findChild<QPlainTextEdit *>(u"descriptionPlainTextEdit"_s), u" Beau tissu\n"_s);
        typeInto(edit(screen, u"priceLineEdit"_s), price);
        typeInto(edit(screen, u"stockLineEdit"_s), stock);
        // The kind is switched only after the stock is typed, so the "service after a typed stock"
        // row can check that the typed value survives.
        if (service) {
            kind(screen)->setCurrentIndex(1);
            QVERIFY(!edit(screen, u"stockLineEdit"_s)->isVisible());
            QCOMPARE(edit(screen, u"nameLineEdit"_s)->accessibleName(), u"Nom du Service"_s);
        }
        // The list GETs made so far are counted so that the wait further down can require exactly
        // one more, the reload after creation.
        const int reloads = m_scene->countRequests(productListPath, "GET");
        QTest::mouseClick(saveButton(screen), Qt::LeftButton);
        QVERIFY(m_scene->waitForMessage(u"Produit créé avec succès"_s));

        const QList<fakebackend::RecordedRequest> sent = m_scene->requestsTo(productsPath, "POST");
        QCOMPARE(sent.size(), 1);
        // The body always starts with atelier_id and the chosen category id, followed by the row's
        // expected fields in order.
        QCOMPARE(sent.first().body, "atelier_id=1&category_id=" + QByteArray::number(m_services) + '&' + tail);
        const testsupport::ShownMessage &message = m_scene->messages().constLast();
        QCOMPARE(message.textColour, colours::green);
        QCOMPARE(message.backgroundColour, colours::black);
        // A successful creation reloads the product list.
        QVERIFY(m_scene->waitForRequests(productListPath, reloads + 1, "GET"));

        // The form is empty again, on "Produit", and still open for the next entry.
        QCOMPARE(m_scene->navigator()->currentPage(), screen);
        QCOMPARE(kind(screen)->currentText(), u"Produit"_s);
        QCOMPARE(screen->typeCode(), u"product"_s);
        QCOMPARE(screen->categoryId(), 0);
        for (const QString &name : {u"nameLineEdit"_s, u"priceLineEdit"_s, u"stockLineEdit"_s, u"categoryLineEdit"_s})
            QVERIFY2(edit(screen, name)->text().isEmpty(), qPrintable(name));
        QVERIFY(screen->findChild<QPlainTextEdit *>(u"descriptionPlainTextEdit"_s)->toPlainText().isEmpty());
        QVERIFY(edit(screen, u"stockLineEdit"_s)->isVisible());
        QVERIFY(saveButton(screen)->isVisible());
    }

    // The labelled text fields keep their label in sight above what they hold, a placeholder vanishing with the
    // first character; the label also names the field.
    void textFieldsKeepTheirLabel_data()
    {
        QTest::addColumn<bool>("sheet"); // the category sheet, else the product entry
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("label");
        QTest::newRow("name") << false << u"nameLineEdit"_s << u"Nom du Produit"_s;
        QTest::newRow("description") << false << u"descriptionPlainTextEdit"_s << u"Description"_s;
        QTest::newRow("price") << false << u"priceLineEdit"_s << u"Prix"_s;
        QTest::newRow("stock") << false << u"stockLineEdit"_s << u"Quantité en stock"_s;
        QTest::newRow("category") << false << u"categoryLineEdit"_s << u"Catégorie"_s;
        QTest::newRow("category name") << true << u"categoryNameLineEdit"_s << u"Entrez le nom"_s;
        QTest::newRow("category description")
            << true << u"categoryDescriptionPlainTextEdit"_s << u"Entrez la description"_s;
    }

    void textFieldsKeepTheirLabel()
    {
        QFETCH(bool, sheet);
        QFETCH(QString, field);
        QFETCH(QString, label);
        // The holder is either the product entry screen or the category sheet opened over the
        // category screen, and both are searched the same way below.
        QWidget *holder = nullptr;
        if (sheet) {
            auto *screen = m_scene->push(new CategoryProductScreen(u"Catégories de produits"_s));
            holder = openSheet(screen);
        } else {
            holder = m_scene->push(new AddProduitServiceScreen());
        }
        QVERIFY(holder);
        auto *editor = holder->findChild<QWidget *>(field);
        QVERIFY(editor);
        QTRY_VERIFY(editor->isVisible());
        // Each caption label is found by its field's object name with "CaptionLabel" appended.
        auto *caption = holder->findChild<QLabel *>(field + u"CaptionLabel"_s);
        QVERIFY(caption);
        QVERIFY(caption->isVisible());
        QCOMPARE(caption->text(), label);
        QCOMPARE(editor->accessibleName(), label);
        // The category field is read-only and takes no typing, so it is filled with setText
        // instead. Every other line edit is typed into, and either way it must end up non-empty.
        if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            QCOMPARE(line->placeholderText(), QString());
            if (line->isReadOnly())
                line->setText(u"Tissus"_s);
            else
                typeInto(line, u"12"_s);
            QVERIFY(!line->text().isEmpty());
        } else {
            auto *text = qobject_cast<QPlainTextEdit *>(editor);
            QVERIFY(text);
            QCOMPARE(text->placeholderText(), QString());
            typeInto(text, u"Coton"_s);
            QCOMPARE(text->toPlainText(), u"Coton"_s);
        }
        // The caption is checked again after text is entered, since it must stay visible while the
        // field holds something.
        QVERIFY(caption->isVisible());
        // Above the text: the label and the field do not overlap the text's line.
        const QPoint captionBottom = caption->mapTo(holder, QPoint(0, caption->height()));
        QVERIFY(captionBottom.y() <= editor->mapTo(holder, QPoint(0, editor->height() / 2)).y());
    }

    // The name's label follows the kind.
    void nameLabelFollowsTheKind()
    {
        // Index 1 of the kind box is the service kind, whose label is "Nom du Service".
        auto *screen = m_scene->push(new AddProduitServiceScreen());
        kind(screen)->setCurrentIndex(1);
        QCOMPARE(screen->findChild<QLabel *>(u"nameLineEditCaptionLabel"_s)->text(), u"Nom du Service"_s);
        QCOMPARE(edit(screen, u"nameLineEdit"_s)->accessibleName(), u"Nom du Service"_s);
    }

    void productEntryRefusesEmptyFields_data()
    {
        QTest::addColumn<bool>("service");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stock");
        QTest::addColumn<QString>("nameError");
        QTest::addColumn<QString>("stockError");
        QTest::addColumn<QString>("categoryError");
        // This marker equals the text the lambda below returns for a hidden error label, so a row
        // can expect no error.
        const QString none = u"(hidden)"_s;
        QTest::newRow("nothing typed") << false << QString() << QString() << u"Le nom du Produit est requis."_s
                                       << u"La quantité en stock est requise."_s << u"Sélectionnez une catégorie"_s;
        QTest::newRow("service: no stock check, the kind in the text")
            << true << QString() << QString() << u"Le nom du Service est requis."_s << none
            << u"Sélectionnez une catégorie"_s;
        // Blanks satisfy the name and stock checks, so only the missing category is reported.
        QTest::newRow("blanks pass, the category is missing")
            << false << u"   "_s << u" "_s << none << none << u"Sélectionnez une catégorie"_s;
    }

    void productEntryRefusesEmptyFields()
    {
        QFETCH(bool, service);
        QFETCH(QString, name);
        QFETCH(QString, stock);
        auto *screen = m_scene->push(new AddProduitServiceScreen());
        if (service)
            kind(screen)->setCurrentIndex(1);
        typeInto(edit(screen, u"nameLineEdit"_s), name);
        typeInto(edit(screen, u"stockLineEdit"_s), stock);
        QTest::mouseClick(saveButton(screen), Qt::LeftButton);
        // The lambda gives an error label's text only while it is visible, otherwise the
        // "(hidden)" marker.
        const auto shown = [screen](const QString &label) {
            auto *error = screen->findChild<QLabel *>(label);
            return error->isVisible() ? error->text() : u"(hidden)"_s;
        };
        // QTEST compares each value with the data column of the given name.
        QTEST(shown(u"nameErrorLabel"_s), "nameError");
        QTEST(shown(u"stockErrorLabel"_s), "stockError");
        QTEST(shown(u"categoryErrorLabel"_s), "categoryError");
        // After a short wait, no POST may have been sent once any check has failed.
        QTest::qWait(50);
        QCOMPARE(m_scene->countRequests(productsPath, "POST"), 0);
        // The category field takes no typing.
        QLineEdit *category = edit(screen, u"categoryLineEdit"_s);
        QVERIFY(category->isReadOnly());
    }

    void productEntryFailureKeepsTheForm()
    {
        auto *screen = m_scene->push(new AddProduitServiceScreen());
        // Row 1 is Tissus, so the id kept after the failure must be m_wax.
        QVERIFY(pickCategory(screen, 1));
        typeInto(edit(screen, u"nameLineEdit"_s), u"Wax"_s);
        typeInto(edit(screen, u"stockLineEdit"_s), u"3"_s);
        // The refusal is delayed 300 ms so that the busy state can be seen before the answer
        // arrives.
        ScriptedReply refused = ScriptedReply::json(422, {{"errors", "Le nom existe déjà."}});
        refused.delayMs = 300;
        m_scene->server().scriptNext("POST", productsPath, refused);
        QTest::mouseClick(saveButton(screen), Qt::LeftButton);
        // One creation at a time: the spinner stands in the button's place and a second press sends nothing.
        QTRY_VERIFY(screen->isBusy());
        QVERIFY(!saveButton(screen)->isVisible());
        QCOMPARE(screen->findChild<ProgressSpinner *>(u"addProductProgressSpinner"_s)->colour(), colours::orange);
        // click() does not need the button to be visible. The single POST counted below therefore
        // shows the screen itself sent nothing on a second press.
        saveButton(screen)->click();
        const QString generic = u"Une erreur s'est produite, assurez-vous des informations saisies et réessayez!"_s;
        QVERIFY(m_scene->waitForMessage(generic));
        QCOMPARE(m_scene->countRequests(productsPath, "POST"), 1);
        QCOMPARE(m_scene->messages().constLast().textColour, colours::red);
        // After the failure the busy state ends while every field and the chosen category stay as
        // they were.
        QVERIFY(!screen->isBusy());
        QCOMPARE(edit(screen, u"nameLineEdit"_s)->text(), u"Wax"_s);
        QCOMPARE(edit(screen, u"categoryLineEdit"_s)->text(), u"Tissus"_s);
        QCOMPARE(screen->categoryId(), int(m_wax));
    }

    void productEntryClosedBeforeTheAnswer()
    {
        // QPointer turns null once the screen is deleted, which the QTRY_VERIFY below waits for.
        QPointer<AddProduitServiceScreen> screen = m_scene->push(new AddProduitServiceScreen());
        QVERIFY(pickCategory(screen, 0));
        typeInto(edit(screen, u"nameLineEdit"_s), u"Wax"_s);
        typeInto(edit(screen, u"stockLineEdit"_s), u"3"_s);
        ScriptedReply slow = ScriptedReply::json(200, {{"message", "Produit créé"}, {"product", {{"id", 9}}}});
        slow.delayMs = 300;
        m_scene->server().scriptNext("POST", productsPath, slow);
        QTest::mouseClick(saveButton(screen), Qt::LeftButton);
        // The test waits until the server has received the POST, so the screen is closed while the
        // answer is still pending.
        QVERIFY(m_scene->waitForRequests(productsPath, 1, "POST"));
        screen->findChild<QToolButton *>(u"backToolButton"_s)->click();
        QTRY_VERIFY(!screen);
        // The success message, taken from the reply's "message" field, is still shown after the
        // screen that sent the request is gone.
        QVERIFY(m_scene->waitForMessage(u"Produit créé"_s));
    }

    void pickerLeftByItsBackArrowChangesNothing()
    {
        auto *screen = m_scene->push(new AddProduitServiceScreen());
        QVERIFY(pickCategory(screen, 1));
        QLineEdit *category = edit(screen, u"categoryLineEdit"_s);
        category->setFocus();
        // Pressing Return in the read-only category field opens the picker, just as a click does.
        QTest::keyClick(category, Qt::Key_Return);
        auto *picker = qobject_cast<CategoryProductScreen *>(m_scene->navigator()->currentPage());
        QVERIFY(picker);
        // In the picker role the category screen carries the question as its title.
        QCOMPARE(picker->title(), u"Quelle Catégorie?"_s);
        picker->findChild<QToolButton *>(u"backToolButton"_s)->click();
        QTRY_COMPARE(m_scene->navigator()->currentPage(), screen);
        // Leaving the picker by its back arrow keeps the earlier choice, both the field text and
        // the id.
        QCOMPARE(category->text(), u"Tissus"_s);
        QCOMPARE(screen->categoryId(), int(m_wax));
    }

    // ---- the categories

    void categoryRowsAndTheirTaps()
    {
        auto *screen = m_scene->push(new CategoryProductScreen(u"Catégories de produits"_s));
        QListView *list = nullptr;
        QTRY_VERIFY((list = screen->findChild<QListView *>(u"categoriesListView"_s)));
        // The null description of Services appears as "null". Services, inserted second, comes
        // first.
        QCOMPARE(accessibleRows(list), QStringList({u"Services, null"_s, u"Tissus, Achats de tissus"_s}));
        // In the management role a tap changes nothing.
        QVERIFY(clickRow(list, 0));
        QTest::qWait(50);
        QCOMPARE(m_scene->navigator()->currentPage(), screen);
        // The depth is unchanged at 2, so the tap pushed no page.
        QCOMPARE(m_scene->navigator()->depth(), 2);
    }

    void emptyCategoryList()
    {
        // An empty categories array is scripted for the next load.
        m_scene->server().scriptNext("GET", categoryListPath,
                                     ScriptedReply::json(200, {{"categories", Json::array()}}));
        auto *screen = m_scene->push(new CategoryProductScreen(u"Catégories de produits"_s));
        QTRY_COMPARE(testsupport::textOf(screen, u"noCategoryLabel"_s), u"Aucune catégorie déjà enregistré."_s);
    }

    void categoryCreation_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("created");
        // Both texts are trimmed before sending, and the space in the description is
        // percent-encoded.
        QTest::newRow("trimmed name and description")
            << u" Mercerie "_s << u"  Fils et boutons \n"_s
            << QByteArray("atelier_id=1&name=Mercerie&description=Fils%20et%20boutons")
            << u"Catégorie créée avec succès"_s << true;
        // A blank name passes the sheet's own check and is sent trimmed to empty. The reply's
        // message is then shown in red.
        QTest::newRow("a name of blanks is sent as empty")
            << u"   "_s << QString() << QByteArray("atelier_id=1&name=&description=")
            << u"Le nom de la catégorie est obligatoire."_s << false;
    }

    void categoryCreation()
    {
        QFETCH(QString, name);
        QFETCH(QString, description);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        QFETCH(bool, created);
        auto *screen = m_scene->push(new CategoryProductScreen(u"Catégories de produits"_s));
        QTRY_VERIFY(screen->findChild<QListView *>(u"categoriesListView"_s));
        // The list GETs made so far are counted so that the reload after a successful creation can
        // be required.
        const int reloads = m_scene->countRequests(categoryListPath, "GET");
        BottomSheet *sheet = openSheet(screen);
        typeInto(sheet->findChild<QLineEdit *>(u"categoryNameLineEdit"_s), name);
        typeInto(sheet->findChild<QPlainTextEdit *>(u"categoryDescriptionPlainTextEdit"_s), description);
        QTest::mouseClick(sheet->findChild<QPushButton *>(u"saveCategoryPushButton"_s), Qt::LeftButton);
        QVERIFY(m_scene->waitForMessage(message));
        const QList<fakebackend::RecordedRequest> sent = m_scene->requestsTo(categoriesPath, "POST");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().body, body);
        QVERIFY(!screen->isBusy());
        // On refusal the test stops early. The sheet must stay current and keep the typed name,
        // which is not trimmed in the field.
        if (!created) {
            // The sheet stays open with what was typed.
            QCOMPARE(m_scene->messages().constLast().textColour, colours::red);
            QCOMPARE(BottomSheet::current(), sheet);
            QCOMPARE(sheet->findChild<QLineEdit *>(u"categoryNameLineEdit"_s)->text(), name);
            return;
        }
        QCOMPARE(m_scene->messages().constLast().textColour, colours::green);
        QTRY_VERIFY(!BottomSheet::current());
        QVERIFY(m_scene->waitForRequests(categoryListPath, reloads + 1, "GET"));
        QListView *list = nullptr;
        // After the reload the list holds the two seeded categories plus the new one, and the new
        // one comes first.
        QTRY_VERIFY((list = screen->findChild<QListView *>(u"categoriesListView"_s)) && list->model()->rowCount() == 3);
        QCOMPARE(accessibleRows(list).constFirst(), u"Mercerie, Fils et boutons"_s);
        // Opened again, the sheet is empty.
        sheet = openSheet(screen);
        QVERIFY(sheet->findChild<QLineEdit *>(u"categoryNameLineEdit"_s)->text().isEmpty());
        QVERIFY(sheet->findChild<QPlainTextEdit *>(u"categoryDescriptionPlainTextEdit"_s)->toPlainText().isEmpty());
    }

    void categorySheetChecksAndKeepsItsText()
    {
        auto *screen = m_scene->push(new CategoryProductScreen(u"Catégories de produits"_s));
        BottomSheet *sheet = openSheet(screen);
        // Saving with nothing typed shows the name error in the sheet and sends no POST.
        QTest::mouseClick(sheet->findChild<QPushButton *>(u"saveCategoryPushButton"_s), Qt::LeftButton);
        QCOMPARE(testsupport::textOf(sheet, u"categoryNameErrorLabel"_s), u"Saisissez un titre pour votre guide"_s);
        QVERIFY(sheet->findChild<QLabel *>(u"categoryNameErrorLabel"_s)->isVisible());
        QTest::qWait(50);
        QCOMPARE(m_scene->countRequests(categoriesPath, "POST"), 0);

        typeInto(sheet->findChild<QLineEdit *>(u"categoryNameLineEdit"_s), u"Récupération"_s);
        typeInto(sheet->findChild<QPlainTextEdit *>(u"categoryDescriptionPlainTextEdit"_s), u"Chutes"_s);
        // Escape dismisses the sheet without saving. Reopening it afterwards must show the typed
        // name and description again.
        QTest::keyClick(BottomSheet::current(), Qt::Key_Escape);
        QTRY_VERIFY(!BottomSheet::current());
        sheet = openSheet(screen);
        QCOMPARE(sheet->findChild<QLineEdit *>(u"categoryNameLineEdit"_s)->text(), u"Récupération"_s);
        QCOMPARE(sheet->findChild<QPlainTextEdit *>(u"categoryDescriptionPlainTextEdit"_s)->toPlainText(), u"Chutes"_s);
    }

    void categoryCreationIsSentOnce()
    {
        // QPointer lets the test see the screen's deletion after the pop below.
        QPointer<CategoryProductScreen> screen = m_scene->push(new CategoryProductScreen(u"Catégories de produits"_s));
        BottomSheet *sheet = openSheet(screen);
        typeInto(sheet->findChild<QLineEdit *>(u"categoryNameLineEdit"_s), u"Cuir"_s);
        ScriptedReply slow = ScriptedReply::json(200, {{"message", "Créée"}, {"category", {{"id", 7}}}});
        slow.delayMs = 300;
        m_scene->server().scriptNext("POST", categoriesPath, slow);
        auto *save = sheet->findChild<QPushButton *>(u"saveCategoryPushButton"_s);
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_VERIFY(screen->isBusy());
        QVERIFY(!save->isVisible());
        QCOMPARE(sheet->findChild<ProgressSpinner *>(u"categoryProgressSpinner"_s)->colour(), colours::orange);
        // A second press while the first request is pending must not send another.
        save->click();
        // The screen goes before the answer comes.
        m_scene->navigator()->pop();
        QTRY_VERIFY(!screen);
        QVERIFY(m_scene->waitForMessage(u"Créée"_s));
        QCOMPARE(m_scene->countRequests(categoriesPath, "POST"), 1);
    }

    void categoryErrors_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("reconnect");
        // Only a 401 replaces the error text with the authorisation label and a reconnect button.
        // Other statuses show the generic text in the async view.
        QTest::newRow("401 offers the re-sign-in") << 401 << u"Erreur: Autorisation requière"_s << true;
        QTest::newRow("any other error does not")
            << 500 << u"Erreur: Une erreur s'est produite, assurez-vous des informations saisies et réessayez!"_s
            << false;
    }

    void categoryErrors()
    {
        QFETCH(int, status);
        QFETCH(QString, shown);
        QFETCH(bool, reconnect);
        m_scene->server().scriptNext("GET", categoryListPath, ScriptedReply::json(status, {{"message", "Non"}}));
        auto *screen = m_scene->push(new CategoryProductScreen(u"Catégories de produits"_s));
        auto *view = screen->findChild<AsyncValueView *>(u"categoriesAsyncValueView"_s);
        // The spinner colour is checked right after the push, while the load is still running.
        QCOMPARE(view->spinner()->colour(), colours::orange);
        // The test waits for the category provider to finish loading before it checks whether a
        // reconnect button exists.
        QTRY_VERIFY(!productCategoryProvider().state().isLoading());
        QTRY_COMPARE(screen->findChild<QPushButton *>(u"reconnectPushButton"_s) != nullptr, reconnect);
        if (!reconnect) {
            QCOMPARE(view->shownErrorText(), shown);
            return;
        }
        QCOMPARE(testsupport::textOf(screen, u"authorisationErrorLabel"_s), shown);
        auto *button = screen->findChild<QPushButton *>(u"reconnectPushButton"_s);
        QCOMPARE(button->accessibleName(), u"Reconnectez-vous"_s);
        // The recorded requests are cleared, so the count below covers only what the reconnect
        // press causes.
        m_scene->server().clearRequests();
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<LoginScreen *>(m_scene->navigator()->currentPage()));
        // The login screen replaces the whole stack, leaving a depth of 1.
        QCOMPARE(m_scene->navigator()->depth(), 1);
        // Nothing is asked of the server; the stored sign-in is gone.
        QCOMPARE(m_scene->server().requests().size(), 0);
        // The stored token read through base_service must now be empty.
        QVERIFY(testsupport::await(base_service::getToken()).isEmpty());
    }

    void pullingReloadsTheCategories()
    {
        auto *screen = m_scene->push(new CategoryProductScreen(u"Catégories de produits"_s));
        RefreshArea *pull = nullptr;
        QTRY_VERIFY((pull = screen->findChild<RefreshArea *>(u"categoriesRefreshArea"_s)));
        const int loads = m_scene->countRequests(categoryListPath, "GET");
        // The reply is delayed 200 ms so that the Loading branch is still showing right after
        // refresh() returns.
        ScriptedReply slow = ScriptedReply::json(200, {{"categories", Json::array()}});
        slow.delayMs = 200;
        m_scene->server().scriptNext("GET", categoryListPath, slow);
        pull->refresh();
        auto *view = screen->findChild<AsyncValueView *>(u"categoriesAsyncValueView"_s);
        QCOMPARE(view->branch(), AsyncValueView::Branch::Loading);
        QVERIFY(m_scene->waitForRequests(categoryListPath, loads + 1, "GET"));
        QTRY_COMPARE(testsupport::textOf(screen, u"noCategoryLabel"_s), u"Aucune catégorie déjà enregistré."_s);
    }

    void longTitleShrinksToFit()
    {
        auto *screen = m_scene->push(
            new CategoryProductScreen(u"Catégories de produits de l'atelier de couture et de broderie"_s));
        QLabel *title = screen->findChild<AppBar *>()->titleLabel();
        // The 22-pixel limit is polled, since the title shrinks only after layout. The shrunk text
        // must then fit the label's contents width.
        QTRY_VERIFY(title->font().pixelSize() < 22);
        QVERIFY(QFontMetrics(title->font()).horizontalAdvance(title->text()) <= title->contentsRect().width());
        // The add button must stay visible beside the long title.
        QVERIFY(screen->findChild<QPushButton *>(u"addCategoryPushButton"_s)->isVisible());
    }

private:
    // These lookups return nullptr when no child has the given name.
    static QLineEdit *edit(QWidget *screen, const QString &name) { return screen->findChild<QLineEdit *>(name); }
    static QComboBox *kind(QWidget *screen) { return screen->findChild<QComboBox *>(u"kindComboBox"_s); }
    static QPushButton *saveButton(QWidget *screen) { return screen->findChild<QPushButton *>(u"savePushButton"_s); }

    // Focus is set first so that the typed keys reach this field.
    static void typeInto(QWidget *field, const QString &text)
    {
        field->setFocus(Qt::OtherFocusReason);
        testsupport::typeText(field, text);
    }

    // Opens the picker from the category field, as a click does, and taps the category at `row`.
    bool pickCategory(AddProduitServiceScreen *screen, int row)
    {
        QLineEdit *field = edit(screen, u"categoryLineEdit"_s);
        QTest::mouseClick(field, Qt::LeftButton);
        auto *picker = qobject_cast<CategoryProductScreen *>(m_scene->navigator()->currentPage());
        // Returns false if the click did not bring up the category screen in its picker role.
        if (!picker || !picker->isPicker())
            return false;
        QListView *list = nullptr;
        // The test waits until the list is visible and holds more than `row` rows, since it fills
        // asynchronously.
        if (!QTest::qWaitFor([&] {
                list = picker->findChild<QListView *>(u"categoriesListView"_s);
                return list && list->isVisible() && list->model()->rowCount() > row;
            }))
            return false;
        if (!clickRow(list, row))
            return false;
        // The form takes the category from the event loop, once the picker has gone.
        return QTest::qWaitFor(
            [&] { return m_scene->navigator()->currentPage() == screen && screen->categoryId() != 0; });
    }

    // Returns nullptr if the add button opened no sheet or the sheet never became visible, so
    // callers can check the result with QVERIFY.
    BottomSheet *openSheet(CategoryProductScreen *screen)
    {
        QTest::mouseClick(screen->findChild<QPushButton *>(u"addCategoryPushButton"_s), Qt::LeftButton);
        BottomSheet *sheet = BottomSheet::current();
        if (!sheet || !QTest::qWaitFor([sheet] { return sheet->isVisible(); }))
            return nullptr;
        return sheet;
    }

    // The scene is created in init and destroyed in cleanup, so each test function has its own.
    std::unique_ptr<testsupport::ScreenScene> m_scene;
    // Both ids are set in init from the store of the current scene.
    qint64 m_wax = 0;
    qint64 m_services = 0;
};

// QTEST_MAIN creates the application and runs every private slot as a test, each wrapped by init
// and cleanup, with the _data slots supplying rows.
QTEST_MAIN(ProductsTest)
#include "products_test.moc"
