// The model file, the model entry, the picture screen and the model categories, driven through their widgets
// against the fake back-end.

#include "binary_assets.h"
#include "catalogue_fixture.h"
#include "request_input.h"
#include "screen_fixture.h"
#include "typing.h"

#include "models/catalogue.h"
#include "platform/file_dialogs.h"
#include "platform/heif_converter.h"
#include "providers/catalogue_provider.h"
#include "providers/model_category_provider.h"
#include "services/api_core.h"
#include "services/catalogue/catalogue_service.h"
#include "views/home/catalogue/add_images.h"
#include "views/home/catalogue/add_model.h"
#include "views/home/catalogue/catalogue_model_details.h"
#include "views/home/catalogue/model_categories.h"
#include "views/home/catalogue/network_picture.h"
#include "views/widgets/bottom_sheet.h"
#include "views/widgets/chip.h"
#include "views/widgets/confirmation_dialog.h"
#include "views/widgets/labels.h"
#include "views/widgets/navigator.h"
#include "views/widgets/outlined_field.h"
#include "views/widgets/page_carousel.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>
#include <memory>

using namespace Qt::StringLiterals;
using catalogue_fixture::ModelFields;
using fakebackend::ScriptedReply;
using testsupport::ScreenScene;
using testsupport::textOf;
using testsupport::textsOf;
using testsupport::visibleChild;

namespace {

// Exercises the catalogue screens through their widgets against a ScreenScene's fake back-end and
// store: the model file with its carousel and network pictures, the model entry form, the picture
// screen with its HEIF conversions, and the model-category picker and manager. Each case seeds the
// store through catalogue_fixture and reads the seeded catalogue back through catalogue_service,
// so every screen gets a model shaped the way the app loads it. It then pushes a screen on the
// scene's navigator and drives it by object name. init points the shared picture cache at a fresh
// folder and builds the scene, and cleanup clears the scripted file-dialog answer before it drops
// the scene. The free helpers find category checkboxes by accessible name, split recorded
// multipart bodies, write JPEG, HEIF and fixed-size files, and look for a colour in an image.
QList<QCheckBox *> ticks(const QWidget *root)
{
    return root->findChildren<QCheckBox *>(u"categoryCheckBox"_s);
}

// Ticks or unticks the picker's row of the category named `name`.
void tick(const QWidget *picker, const QString &name)
{
    // Clicking rather than setting the check state runs the picker's own handlers, as a tap would.
    // The first box with that accessible name wins.
    for (QCheckBox *box : ticks(picker)) {
        if (box->accessibleName() == name) {
            box->click();
            return;
        }
    }
    // QFAIL records the failure and returns from this helper only, so the calling case carries on
    // after it.
    QFAIL(qPrintable(u"no category "_s + name));
}

// Gives false both for an unticked box and for a name that no box carries.
bool ticked(const QWidget *picker, const QString &name)
{
    for (QCheckBox *box : ticks(picker)) {
        if (box->accessibleName() == name)
            return box->isChecked();
    }
    return false;
}

// The parts of a multipart request as the server read them.
QList<fakebackend::MultipartPart> partsOf(const fakebackend::RecordedRequest &request)
{
    // A Content-Type without a boundary parameter gives no parts at all.
    const auto boundary = fakebackend::headerParameter(request.header("Content-Type"), "boundary");
    if (!boundary)
        return {};
    // A body that does not parse as multipart also gives an empty list.
    return fakebackend::parseMultipart(request.body, *boundary).value_or(QList<fakebackend::MultipartPart>());
}

// Makes a file of exactly `size` bytes by resizing it, so its content is not a picture. The file
// serves the size-limit cases and a HEIF that cannot be read.
QString writeFile(const QString &path, qint64 size)
{
    QFile file(path);
    // qFatal aborts the whole run, so no later case runs on a missing file.
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QString writeJpeg(const QString &path)
{
    // A small plain-coloured JPEG of 40 by 30 pixels, which is enough for any reader to decode.
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    if (!image.save(path, "JPEG"))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// A real HEIF picture, made with heif-enc from a PNG.
QString writeHeif(const QString &folder, const QString &name)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(0x3F51B5));
    // The PNG source is named after the output, so several HEIF files written into one folder
    // never share a source.
    const QString png = folder + u"/source-"_s + name + u".png"_s;
    image.save(png, "PNG");
    const QString out = folder + u'/' + name;
    QProcess encoder;
    // heif-enc must be on the PATH. It is given a quality of 80, the output path, and then the PNG
    // to read.
    encoder.start(u"heif-enc"_s, {u"-q"_s, u"80"_s, u"-o"_s, out, png});
    // Waits up to 30 s. A timeout, a non-zero exit or a missing output ends the run and prints the
    // encoder's stderr.
    if (!encoder.waitForFinished(30000) || encoder.exitCode() != 0 || !QFile::exists(out))
        qFatal("heif-enc failed: %s", encoder.readAllStandardError().constData());
    return out;
}

// Whether some pixel of `image` is `colour`.
bool holds(const QImage &image, const QColor &colour)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Only fully opaque pixels count, so an edge blended into the background does not
            // match.
            if (pixel.alpha() == 255 && pixel.rgb() == colour.rgb())
                return true;
        }
    }
    return false;
}

} // namespace

// Lets the optional text and number columns below travel through QTest data rows.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<int>)

class ModelFileTest : public testsupport::ScreenTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // The temporary folder belongs to the test object and lives across every case.
        QVERIFY(m_folder.isValid());
        // The cache folder is numbered by the run counter, so each case starts with an empty disk
        // cache and nothing fetched earlier is served from disk.
        PictureCache::shared().setFolder(m_folder.path() + u"/cache-"_s + QString::number(++m_run));
        m_scene = std::make_unique<ScreenScene>();
    }

    void cleanup()
    {
        // Clears the scripted answer before the scene goes, so a lambda that captured locals of a
        // finished case is never called again.
        file_dialogs::setOpenAnswerForTests({});
        m_scene.reset();
    }

    // ---- the model file

    void header_data()
    {
        QTest::addColumn<std::optional<QString>>("difficulty");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QColor>("badgeColour");
        QTest::addColumn<std::optional<int>>("isPublic");
        QTest::addColumn<QString>("visibility");
        QTest::addColumn<std::optional<QString>>("price");
        QTest::addColumn<QString>("shownPrice");
        // The grey of a difficulty code that has no translation.
        const QColor grey = QColor::fromRgba(0xFF9E9E9E);
        // "low" has no translation and is shown as it stands. A null isPublic reads as private,
        // and a base price of exactly "0.00" shows as "Non indiqué".
        QTest::newRow("an entry code shown as is")
            << std::optional<QString>(u"low"_s) << u"low"_s << grey << std::optional<int>() << u"Privé"_s
            << std::optional<QString>(u"0.00"_s) << u"Non indiqué"_s;
        // "medium" is translated and shown in orange, and a price of "0" is shown as typed with
        // "FCFA" after it.
        QTest::newRow("medium") << std::optional<QString>(u"medium"_s) << u"Intermédiaire"_s
                                << QColor::fromRgba(0xFFFF9800) << std::optional<int>(1) << u"Public"_s
                                << std::optional<QString>(u"0"_s) << u"0 FCFA"_s;
        // With no difficulty there is no chip at all. A price of "0.0" is shown as it stands, so
        // only "0.00" gives "Non indiqué".
        QTest::newRow("no difficulty") << std::optional<QString>() << QString() << QColor() << std::optional<int>(0)
                                       << u"Privé"_s << std::optional<QString>(u"0.0"_s) << u"0.0 FCFA"_s;
    }
    void header()
    {
        QFETCH(std::optional<QString>, difficulty);
        QFETCH(QString, badge);
        QFETCH(QColor, badgeColour);
        QFETCH(std::optional<int>, isPublic);
        QFETCH(QString, visibility);
        QFETCH(std::optional<QString>, price);
        QFETCH(QString, shownPrice);
        // The model is built by hand with no name, no description and no images, and with a single
        // category that has only an id.
        CatalogueModel model;
        model.id = 3;
        model.difficultyLevel = difficulty;
        model.isPublic = isPublic;
        model.basePrice = price;
        model.couturePrice = u"2500.00"_s;
        CatalogueModelCategory unnamed;
        unnamed.id = 9;
        model.categories = QList<CatalogueModelCategory>{unnamed};
        auto *screen = m_scene->push(new CatalogueModelDetailsScreen(model, 3));
        // A model with no name is titled "Sans nom".
        QCOMPARE(textOf(screen, u"modelNameLabel"_s), u"Sans nom"_s);
        // A category that carries only an id still leads to the uncategorised text, and the button
        // offers to add categories rather than to change them.
        QCOMPARE(textOf(screen, u"uncategorisedLabel"_s), u"Non catégorisé"_s);
        QCOMPARE(textOf(screen, u"editCategoriesPushButton"_s), u"Ajouter catégories"_s);
        auto *shownBadge = screen->findChild<Chip *>(u"difficultyChip"_s);
        // The difficulty chip exists exactly when the model has a difficulty.
        QCOMPARE(shownBadge != nullptr, difficulty.has_value());
        if (shownBadge) {
            QCOMPARE(shownBadge->text(), badge);
            // The badge colour is the chip style's text colour.
            QCOMPARE(shownBadge->chipStyle().text, badgeColour);
        }
        QCOMPARE(screen->findChild<Chip *>(u"visibilityChip"_s)->text(), visibility);
        QCOMPARE(textOf(screen, u"basePriceLabel"_s), shownPrice);
        QCOMPARE(textOf(screen, u"couturePriceLabel"_s), u"2500.00 FCFA"_s);
        // Without a description, the description section is not built at all.
        QVERIFY(!screen->findChild<QWidget *>(u"descriptionSectionCard"_s));
        QCOMPARE(textOf(screen, u"noImageLabel"_s), u"Aucune image pour ce modèle"_s);
    }

    void carousel()
    {
        const qint64 catalogue = catalogue_fixture::addCatalogue(store(), u"Wax"_s);
        const qint64 id = catalogue_fixture::addModel(
            store(), catalogue, catalogue_fixture::modelFields([&](ModelFields &s) { s.pictures = 3; }));
        // loadedModel reads the model back through the catalogue service, so the picture paths
        // have the form the server gives.
        const CatalogueModel model = loadedModel(id);
        auto *screen = m_scene->push(new CatalogueModelDetailsScreen(model, int(id)));
        PageCarousel *carousel = screen->carousel();
        QVERIFY(carousel);
        // The counter is one-based: it reads "1 / 3" on the first of three pages.
        QCOMPARE(carousel->counterLabel()->text(), u"1 / 3"_s);
        QVERIFY(carousel->pageAt(0));
        QVERIFY(!carousel->pageAt(2)); // built when it comes into view
        carousel->setFocus();
        // The arrow key moves to the second page and the next button to the third, which makes the
        // carousel build that page.
        QTest::keyClick(carousel, Qt::Key_Right);
        QTest::mouseClick(carousel->findChild<QToolButton *>(u"nextPictureToolButton"_s), Qt::LeftButton);
        QCOMPARE(carousel->counterLabel()->text(), u"3 / 3"_s);
        QVERIFY(carousel->pageAt(2));
        // Only the current page's dot is wide, at 20, while the others stay at 6.
        QTRY_COMPARE(carousel->dotWidths(), (QList<qreal>{6, 6, 20}));
        QTest::keyClick(carousel, Qt::Key_Right); // no page beyond the last
        QCOMPARE(carousel->currentIndex(), 2);
        auto *picture = carousel->pageAt(2)->findChild<NetworkPictureView *>();
        // The picture on the page that was built late still loads to the shown state.
        QTRY_COMPARE(picture->status(), NetworkPictureView::Status::Shown);
    }

    void onePictureNoDots()
    {
        const qint64 catalogue = catalogue_fixture::addCatalogue(store(), u"Wax"_s);
        const qint64 id = catalogue_fixture::addModel(
            store(), catalogue, catalogue_fixture::modelFields([&](ModelFields &s) { s.pictures = 1; }));
        auto *screen = m_scene->push(new CatalogueModelDetailsScreen(loadedModel(id), int(id)));
        // A single picture still gets a counter, but its dots are hidden.
        QCOMPARE(screen->carousel()->counterLabel()->text(), u"1 / 1"_s);
        QVERIFY(!screen->carousel()->findChild<QWidget *>(u"carouselDots"_s)->isVisible());
    }

    // A path that would take the address off the server is never fetched; a missing picture shows the error box.
    void pictureAddresses_data()
    {
        QTest::addColumn<QString>("path");
        // An address that starts with "@" would carry user info and point off the server once
        // joined to the base. The screen makes no address for it and sends nothing.
        QTest::newRow("another host") << u"@127.0.0.2/x.png"_s;
        QTest::newRow("another host, user info") << u"@evil.example/x.jpg"_s;
        // A missing file does get an address, and the fetch fails on the server's answer.
        QTest::newRow("missing file") << u"/storage/none.png"_s;
    }
    void pictureAddresses()
    {
        QFETCH(QString, path);
        const qint64 catalogue = catalogue_fixture::addCatalogue(store(), u"Wax"_s);
        const qint64 id = catalogue_fixture::addModel(
            store(), catalogue, catalogue_fixture::modelFields([&](ModelFields &s) { s.picturePaths = {path}; }));
        const CatalogueModel model = loadedModel(id);
        // Requests are cleared so that only the screen's own fetches are counted.
        server().clearRequests();
        auto *screen = m_scene->push(new CatalogueModelDetailsScreen(model, int(id)));
        auto *picture = screen->carousel()->pageAt(0)->findChild<NetworkPictureView *>();
        QTRY_COMPARE(picture->status(), NetworkPictureView::Status::Failed);
        // The rows whose path starts with "@" are the ones off the server.
        const bool offOrigin = path.startsWith(u'@');
        QCOMPARE(picture->address().has_value(), !offOrigin);
        if (offOrigin)
            QCOMPARE(server().requests().size(), 0);
    }

    // A picture is asked for once: a connection dropped once the request is read shows the error box and is not
    // sent again. A redirect is followed on the server, never to another one.
    void pictureAskedForOnce_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("shown");
        QTest::newRow("a drop after the request") << u"drop"_s << false;
        QTest::newRow("a redirect on the server") << u"here"_s << true;
        QTest::newRow("a redirect to another server") << u"elsewhere"_s << false;
    }
    void pictureAskedForOnce()
    {
        QFETCH(QString, answer);
        QFETCH(bool, shown);
        // A second back-end on its own port stands for another server.
        fakebackend::FakeBackend elsewhere;
        QVERIFY(elsewhere.listen());
        const QString moved = u"/storage/ailleurs/robe.png"_s;
        const fakebackend::StoredFile png{"image/png", fakebackend::pngPicture(8, 8, 0x3F51B5)};
        // The moved file exists on both servers, so only the rule on where a redirect may lead
        // decides the outcome.
        store().putFile(moved, png);
        elsewhere.store().putFile(moved, png);
        const qint64 catalogue = catalogue_fixture::addCatalogue(store(), u"Wax"_s);
        const qint64 id = catalogue_fixture::addModel(
            store(), catalogue, catalogue_fixture::modelFields([&](ModelFields &s) { s.pictures = 1; }));
        const CatalogueModel model = loadedModel(id);
        // The path of the first image exactly as the server listed it.
        const QString path = *model.images->constFirst().mediaUrl;
        ScriptedReply reply;
        if (answer == u"drop"_s) {
            // The server reads the request and then closes the connection without any answer.
            reply.dropConnection = true;
        } else {
            reply.status = 302;
            // "here" sends a redirect to a path on the same server, while "elsewhere" gives a full
            // address on the second server.
            const QString location = answer == u"here"_s ? moved : elsewhere.rootUrl().toString() + moved;
            reply.headers = {{"Location", location.toUtf8()}};
        }
        // Only the next GET of this picture is answered this way.
        server().scriptNext("GET", path, reply);
        server().clearRequests();

        auto *screen = m_scene->push(new CatalogueModelDetailsScreen(model, int(id)));
        auto *picture = screen->carousel()->pageAt(0)->findChild<NetworkPictureView *>();
        // Waits until the view has settled in either the shown or the failed state.
        QTRY_VERIFY(picture->status() != NetworkPictureView::Status::Loading);
        QCOMPARE(picture->status(), shown ? NetworkPictureView::Status::Shown : NetworkPictureView::Status::Failed);
        QTest::qWait(100); // a request sent again would have come by now
        // The original path was asked for exactly once, including after a drop.
        QCOMPARE(m_scene->countRequests(path), 1);
        // The moved path is fetched only when the redirect stays on this server.
        QCOMPARE(m_scene->countRequests(moved), shown ? 1 : 0);
        // The second server is never contacted in any of the three rows.
        QVERIFY(elsewhere.requests().isEmpty());
    }

    // Figure: a model file opened again, in the same run or after a restart, fetches no picture.
    void picturesComeFromTheDiskCache()
    {
        const qint64 catalogue = catalogue_fixture::addCatalogue(store(), u"Wax"_s);
        const qint64 id = catalogue_fixture::addModel(
            store(), catalogue, catalogue_fixture::modelFields([&](ModelFields &s) { s.pictures = 2; }));
        const CatalogueModel model = loadedModel(id);
        // Shows each page in turn, because pages are built only when they come into view, waits
        // for its picture, then pops and waits for home. A timeout returns false, so the QVERIFY
        // calls fail.
        const auto openAndShowAll = [&] {
            auto *screen = m_scene->push(new CatalogueModelDetailsScreen(model, int(id)));
            for (int page = 0; page < 2; ++page) {
                screen->carousel()->setCurrentIndex(page);
                auto *picture = screen->carousel()->pageAt(page)->findChild<NetworkPictureView *>();
                if (!QTest::qWaitFor([picture] { return picture->status() == NetworkPictureView::Status::Shown; }))
                    return false;
            }
            m_scene->navigator()->pop();
            return QTest::qWaitFor([&] { return m_scene->navigator()->currentPage() == m_scene->home(); });
        };
        // Counts every recorded request under /storage/, which is where the pictures are served
        // from.
        const auto fetched = [&] {
            int count = 0;
            for (const fakebackend::RecordedRequest &request : server().requests())
                count += request.path.startsWith(u"/storage/"_s) ? 1 : 0;
            return count;
        };
        server().clearRequests();
        QVERIFY(openAndShowAll());
        // The first opening fetches both pictures.
        QCOMPARE(fetched(), 2);
        QVERIFY(openAndShowAll());
        // The second opening is served from the cache, so the count stays at 2.
        QCOMPARE(fetched(), 2);
        PictureCache::shared().forgetMemory(); // what a new run starts from
        QVERIFY(openAndShowAll());
        // Prints the figure that the comment above the function describes.
        qInfo("pictures fetched over three openings of a two-picture file, one after a restart: %d", fetched());
        // After the memory is forgotten, the disk copies still serve both pictures.
        QCOMPARE(fetched(), 2);
    }

    // A picture is decoded once at the size it is shown: scaled keeping its proportions, cropped evenly to cover the
    // shape, with the shape's corners cut out.
    void coverDecodedAtItsShape_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("shown");
        // Scaling 4032 by 3024 to cover 185 by 166 takes the larger ratio, about 0.055, which
        // gives roughly 221 by 166. About 18 columns are cropped on each side, well inside the
        // blue bands, which are about 55 columns wide.
        QTest::newRow("large JPEG scaled down in its decoder")
            << QByteArray("JPEG") << QSize(4032, 3024) << QSize(185, 166);
        // 64 by 48 is scaled up by about 3.46 to roughly 221 by 166, then cropped in the same way.
        QTest::newRow("small PNG scaled up") << QByteArray("PNG") << QSize(64, 48) << QSize(185, 166);
        // 400 by 100 into 60 by 120 is scaled by 1.2 to 480 by 120. The middle 60 columns, 210 to
        // 270, are kept, and they lie wholly in the red band that runs from 120 to 360.
        QTest::newRow("wide picture in a tall shape") << QByteArray("PNG") << QSize(400, 100) << QSize(60, 120);
    }
    void coverDecodedAtItsShape()
    {
        QFETCH(QByteArray, format);
        QFETCH(QSize, picture);
        QFETCH(QSize, shown);
        // Three bands across: the cover keeps the middle one and crops the outer ones evenly.
        QImage source(picture, QImage::Format_RGB32);
        source.fill(Qt::red);
        QPainter bands(&source);
        // The left quarter is blue, the right quarter is blue, and the middle half stays red.
        bands.fillRect(QRect(0, 0, picture.width() / 4, picture.height()), Qt::blue);
        // The extra column makes the right band reach the last column when the width is not a
        // multiple of four.
        bands.fillRect(QRect(picture.width() * 3 / 4, 0, picture.width() / 4 + 1, picture.height()), Qt::blue);
        bands.end();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // The picture is encoded in the row's format so the decoder reads real JPEG or PNG bytes.
        QVERIFY(source.save(&buffer, format.constData()));

        const QImage square = network_picture::decodeCover(bytes, PictureShape::of(shown, 1));
        // The cover comes out at exactly the shown size.
        QCOMPARE(square.size(), shown);
        const QColor middle = square.pixelColor(shown.width() / 2, shown.height() / 2);
        // The centre must be clearly red, which means the middle band survives the crop.
        QVERIFY2(middle.red() > 200 && middle.blue() < 60, qPrintable(middle.name()));
        // The outer bands are cropped by the same amount on both sides.
        const int left = square.pixelColor(1, shown.height() / 2).blue();
        const int right = square.pixelColor(shown.width() - 2, shown.height() / 2).blue();
        // Both edge columns have nearly the same blue, which shows the crop is centred. In the
        // wide row both edges land on red.
        QVERIFY2(std::abs(left - right) < 60, qPrintable(u"%1 / %2"_s.arg(left).arg(right)));

        const QImage rounded = network_picture::decodeCover(bytes, PictureShape::of(shown, 2, 12, true));
        // With a second argument of 2, the image has twice the pixels but the same
        // device-independent size.
        QCOMPARE(rounded.size(), shown * 2);
        QCOMPARE(rounded.deviceIndependentSize(), QSizeF(shown));
        // Both top corners come out transparent, while the bottom-left corner and the centre stay
        // opaque.
        QCOMPARE(rounded.pixelColor(0, 0).alpha(), 0);
        QCOMPARE(rounded.pixelColor(rounded.width() - 1, 0).alpha(), 0);
        QCOMPARE(rounded.pixelColor(0, rounded.height() - 1).alpha(), 255);
        QCOMPARE(rounded.pixelColor(rounded.width() / 2, rounded.height() / 2).alpha(), 255);
    }

    void unreadableBytesGiveNoCover()
    {
        // Bytes that do not decode give a null image, and so do empty bytes.
        QVERIFY(network_picture::decodeCover("pas une image", PictureShape::of(QSize(100, 80), 1)).isNull());
        QVERIFY(network_picture::decodeCover(QByteArray(), PictureShape::of(QSize(100, 80), 1)).isNull());
    }

    // A disk copy that no longer reads as a picture is fetched again, once, and then shown.
    void damagedDiskCopyIsFetchedAgain()
    {
        const qint64 catalogue = catalogue_fixture::addCatalogue(store(), u"Wax"_s);
        const qint64 id = catalogue_fixture::addModel(
            store(), catalogue, catalogue_fixture::modelFields([&](ModelFields &s) { s.pictures = 1; }));
        const CatalogueModel model = loadedModel(id);
        // The full address of the first picture, which is the key the disk cache files under.
        const QUrl url = *api::pictureAddress(*model.images->constFirst().mediaUrl);
        // The cache folder may not exist yet in a fresh case, so it is made before writing into
        // it.
        QVERIFY(QDir().mkpath(PictureCache::shared().folder()));
        // The damaged bytes are written to the very file the cache would read for that address.
        QFile damaged(PictureCache::shared().fileFor(url));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("pas une image");
        damaged.close();
        server().clearRequests();

        auto *screen = m_scene->push(new CatalogueModelDetailsScreen(model, int(id)));
        auto *picture = screen->carousel()->pageAt(0)->findChild<NetworkPictureView *>();
        QTRY_COMPARE(picture->status(), NetworkPictureView::Status::Shown);
        // The damaged copy causes exactly one fetch.
        QCOMPARE(m_scene->countRequests(url.path()), 1);
        // The cache file is rewritten with bytes that now read as a picture.
        QVERIFY(!QImage(PictureCache::shared().fileFor(url)).isNull());
    }

    void categoriesSheet()
    {
        const qint64 catalogue = catalogue_fixture::addCatalogue(store(), u"Wax"_s);
        const qint64 robe = catalogue_fixture::addCategory(store(), u"Robe"_s);
        const qint64 boubou = catalogue_fixture::addCategory(store(), u"Boubou"_s);
        const qint64 jupe = catalogue_fixture::addCategory(store(), u"Jupe"_s);
        const qint64 id
            = catalogue_fixture::addModel(store(), catalogue, catalogue_fixture::modelFields([&](ModelFields &s) {
                                              s.categoryIds = {robe, boubou};
                                          }));
        auto *screen = m_scene->push(new CatalogueModelDetailsScreen(loadedModel(id), int(id)));
        // A model that already has categories offers to change them.
        QCOMPARE(textOf(screen, u"editCategoriesPushButton"_s), u"Modifier catégories"_s);
        // The tags follow the model's category order.
        QCOMPARE(textsOf(screen, u"categoryTagChip"_s), (QStringList{u"Robe"_s, u"Boubou"_s}));
        QTest::mouseClick(screen->findChild<QPushButton *>(u"editCategoriesPushButton"_s), Qt::LeftButton);
        // QPointer turns null if the sheet is deleted, which the later checks allow for.
        QPointer<BottomSheet> sheet = BottomSheet::current();
        QVERIFY(sheet);
        // The sheet shows the model's categories once it has loaded them.
        QTRY_COMPARE(textsOf(sheet, u"categoryChipLabel"_s), (QStringList{u"Robe"_s, u"Boubou"_s}));

        // Every chip removed: the hint shows and "Enregistrer" sends nothing.
        for (int i = 0; i < 2; ++i) {
            QTRY_VERIFY(visibleChild<QToolButton>(sheet, u"removeCategoryToolButton"_s));
            // visibleChild returns the first visible remove button, so two clicks remove both
            // chips.
            visibleChild<QToolButton>(sheet, u"removeCategoryToolButton"_s)->click();
        }
        QTRY_VERIFY(visibleChild<QLabel>(sheet, u"categoryHintLabel"_s));
        const QString path = u"/api/catalogues/model/%1/categories"_s.arg(id);
        QTest::mouseClick(sheet->findChild<QPushButton *>(u"saveCategoriesPushButton"_s), Qt::LeftButton);
        QTest::qWait(50);
        // With no category left, no PUT is sent.
        QCOMPARE(m_scene->countRequests(path, "PUT"), 0);

        // Picked in the picker: Jupe then Robe, handed back with "Valider".
        QTRY_VERIFY(visibleChild<QAbstractButton>(sheet, u"chooseCategoriesCardButton"_s));
        QTest::mouseClick(visibleChild<QAbstractButton>(sheet, u"chooseCategoriesCardButton"_s), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<ModelCategoriesScreen *>(m_scene->navigator()->currentPage()));
        auto *picker = qobject_cast<ModelCategoriesScreen *>(m_scene->navigator()->currentPage());
        // Waits for the picker to list all three categories.
        QTRY_COMPARE(ticks(picker).size(), 3);
        tick(picker, u"Jupe"_s);
        tick(picker, u"Robe"_s);
        // The button counts the ticks it holds, here Jupe and Robe.
        QCOMPARE(textOf(picker, u"validatePushButton"_s), u"Valider (2)"_s);
        QTest::mouseClick(picker->findChild<QPushButton *>(u"validatePushButton"_s), Qt::LeftButton);
        // Validating pops the picker and returns to the model file.
        QTRY_COMPARE(m_scene->navigator()->currentPage(), screen);
        // The chips follow the order in which the boxes were ticked, not the order in which the
        // categories were created.
        QTRY_COMPARE(textsOf(sheet, u"categoryChipLabel"_s), (QStringList{u"Jupe"_s, u"Robe"_s}));

        server().clearRequests();
        QTest::mouseClick(sheet->findChild<QPushButton *>(u"saveCategoriesPushButton"_s), Qt::LeftButton);
        QVERIFY(m_scene->waitForMessage(u"Catégories du modèle mises à jour avec succès"_s));
        // The ids are sent in the same tick order, Jupe before Robe.
        QCOMPARE(m_scene->requestsTo(path, "PUT").constLast().body,
                 u"{\"category_ids\":[%1,%2]}"_s.arg(jupe).arg(robe).toUtf8());
        QVERIFY(m_scene->countRequests(u"/api/catalogues/1"_s, "GET") >= 1); // the reload came before the message
        // The sheet either closes or is deleted.
        QTRY_VERIFY(!sheet || !sheet->isOpen());
        // The file keeps showing the model it was opened with.
        QCOMPARE(textsOf(screen, u"categoryTagChip"_s), (QStringList{u"Robe"_s, u"Boubou"_s}));
    }

    // Unticking in the picker and leaving by the back arrow: the ids sent are those held before.
    void pickerBackArrowKeepsTheIds()
    {
        const qint64 catalogue = catalogue_fixture::addCatalogue(store(), u"Wax"_s);
        const qint64 robe = catalogue_fixture::addCategory(store(), u"Robe"_s);
        const qint64 id = catalogue_fixture::addModel(
            store(), catalogue, catalogue_fixture::modelFields([&](ModelFields &s) { s.categoryIds = {robe}; }));
        auto *screen = m_scene->push(new CatalogueModelDetailsScreen(loadedModel(id), int(id)));
        QTest::mouseClick(screen->findChild<QPushButton *>(u"editCategoriesPushButton"_s), Qt::LeftButton);
        QPointer<BottomSheet> sheet = BottomSheet::current();
        // A tap anywhere on the box opens the picker, away from the chips too.
        QAbstractButton *box = nullptr;
        // The assignment inside the retrying check keeps the box that was finally found.
        QTRY_VERIFY((box = visibleChild<QAbstractButton>(sheet, u"chooseCategoriesCardButton"_s)));
        // No child sits at that corner, so the click lands on the box itself.
        QCOMPARE(box->childAt(box->width() - 4, box->height() - 4), nullptr);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() - 4));
        QTRY_VERIFY(qobject_cast<ModelCategoriesScreen *>(m_scene->navigator()->currentPage()));
        auto *picker = qobject_cast<ModelCategoriesScreen *>(m_scene->navigator()->currentPage());
        QTRY_COMPARE(ticks(picker).size(), 1);
        // The picker starts with the model's only category ticked.
        QVERIFY(ticks(picker)[0]->isChecked());
        ticks(picker)[0]->click();
        // With nothing ticked, the validate button is hidden.
        QVERIFY(!picker->findChild<QPushButton *>(u"validatePushButton"_s)->isVisible());
        // Popping stands for the back arrow, which hands nothing back to the sheet.
        m_scene->navigator()->pop();
        QTRY_COMPARE(m_scene->navigator()->currentPage(), screen);
        QTest::mouseClick(sheet->findChild<QPushButton *>(u"saveCategoriesPushButton"_s), Qt::LeftButton);
        QVERIFY(m_scene->waitForRequests(u"/api/catalogues/model/%1/categories"_s.arg(id), 1, "PUT"));
        // The sheet still sends the id it held before the picker opened.
        QCOMPARE(m_scene->requestsTo(u"/api/catalogues/model/%1/categories"_s.arg(id)).constLast().body,
                 u"{\"category_ids\":[%1]}"_s.arg(robe).toUtf8());
    }

    void deleteModel_data()
    {
        QTest::addColumn<bool>("picture");
        QTest::newRow("the model") << false;
        QTest::newRow("a picture") << true;
    }
    void deleteModel()
    {
        QFETCH(bool, picture);
        const qint64 catalogue = catalogue_fixture::addCatalogue(store(), u"Wax"_s);
        const qint64 id = catalogue_fixture::addModel(
            store(), catalogue, catalogue_fixture::modelFields([&](ModelFields &s) { s.pictures = 1; }));
        const CatalogueModel model = loadedModel(id);
        auto *screen = m_scene->push(new CatalogueModelDetailsScreen(model, int(id)));
        // Deleting the model closes the screen, and the QPointer turns null then.
        const QPointer<QWidget> alive(screen);
        QAbstractButton *remove = picture
            ? static_cast<QAbstractButton *>(screen->findChild<QToolButton *>(u"deleteImageToolButton"_s))
            : screen->findChild<QPushButton *>(u"deleteModelPushButton"_s);
        // A picture is deleted by its image id, and the model by its own id.
        const QString path = picture ? u"/api/catalogues/model-image/%1"_s.arg(*model.images->constFirst().id)
                                     : u"/api/catalogues/model/%1"_s.arg(id);

        // Dismissed or "Annuler": nothing deleted.
        QTest::mouseClick(remove, Qt::LeftButton);
        QTRY_VERIFY(ConfirmationDialog::current());
        QCOMPARE(ConfirmationDialog::current()->yesButton()->text(), u"Supprimer"_s);
        // A red warning icon before the title; "Supprimer" filled red with white text.
        auto *icon = ConfirmationDialog::current()->findChild<QLabel *>(u"confirmationIconLabel"_s);
        QVERIFY(icon && icon->isVisible());
        // The warning icon contains red pixels.
        QVERIFY(holds(icon->pixmap().toImage(), colours::red));
        const QImage yes = ConfirmationDialog::current()->yesButton()->grab().toImage();
        // Six pixels in from the left at mid height lies inside the red fill of the button.
        QCOMPARE(yes.pixelColor(6, yes.height() / 2), colours::red);
        QVERIFY(holds(yes, Qt::white));
        // Rejecting the dialog stands for dismissing it.
        ConfirmationDialog::current()->reject();
        QTRY_VERIFY(!ConfirmationDialog::current());
        QTest::mouseClick(remove, Qt::LeftButton);
        QTRY_VERIFY(ConfirmationDialog::current());
        ConfirmationDialog::current()->noButton()->click();
        QTRY_VERIFY(!ConfirmationDialog::current());
        // A short wait lets any stray DELETE show up before the count is read.
        QTest::qWait(30);
        QCOMPARE(m_scene->countRequests(path, "DELETE"), 0);

        // Confirmed, and pressed again while the request runs: one deletion.
        server().scriptNext("DELETE", path,
                            ScriptedReply{.status = 200,
                                          .headers = {{"Content-Type", "application/json"}},
                                          .body = R"({"message":"Supprimé"})",
                                          .delayMs = 200});
        // The scripted 200 ms delay keeps the deletion running while the button is pressed again.
        QTest::mouseClick(remove, Qt::LeftButton);
        QTRY_VERIFY(ConfirmationDialog::current());
        ConfirmationDialog::current()->yesButton()->click();
        QTRY_COMPARE(m_scene->countRequests(path, "DELETE"), 1);
        // The button is pressed again only if the screen still exists, since a model deletion can
        // close it first.
        if (alive)
            QTest::mouseClick(remove, Qt::LeftButton);
        QVERIFY(m_scene->waitForMessage(u"Supprimé"_s));
        QTest::qWait(50);
        // Still only one DELETE, and the second press opened no new dialog.
        QCOMPARE(m_scene->countRequests(path, "DELETE"), 1);
        QVERIFY(!ConfirmationDialog::current());
        // A picture deletion leaves the file open, while a model deletion returns to home.
        if (picture)
            QCOMPARE(m_scene->navigator()->currentPage(), screen);
        else
            QTRY_COMPARE(m_scene->navigator()->currentPage(), m_scene->home());
        // Waits for a second GET of the catalogue list after the deletion.
        QVERIFY(m_scene->waitForRequests(u"/api/catalogues/1"_s, 2, "GET"));
    }

    // An answer that arrives after its screen closed is the server's all the same: it is told and the catalogue list
    // reloads, and nothing else happens.
    void answerAfterClose()
    {
        const qint64 catalogue = catalogue_fixture::addCatalogue(store(), u"Wax"_s);
        // A model with the fixture's default fields.
        const qint64 id = catalogue_fixture::addModel(store(), catalogue, {});
        const QString path = u"/api/catalogues/model/%1"_s.arg(id);
        server().scriptNext("DELETE", path,
                            ScriptedReply{.status = 200,
                                          .headers = {{"Content-Type", "application/json"}},
                                          .body = R"({"message":"Supprimé"})",
                                          .delayMs = 200});
        auto *screen = m_scene->push(new CatalogueModelDetailsScreen(loadedModel(id), int(id)));
        QTest::mouseClick(screen->findChild<QPushButton *>(u"deleteModelPushButton"_s), Qt::LeftButton);
        QTRY_VERIFY(ConfirmationDialog::current());
        ConfirmationDialog::current()->yesButton()->click();
        QTRY_COMPARE(m_scene->countRequests(path, "DELETE"), 1);
        // The count is taken before closing so that only the reload after the answer is counted.
        const int listLoads = m_scene->countRequests(u"/api/catalogues/1"_s, "GET");
        // The screen is popped while the DELETE is still waiting for its answer.
        m_scene->navigator()->pop();
        QVERIFY(m_scene->waitForMessage(u"Supprimé"_s));
        // The delayed answer still causes exactly one more list load.
        QVERIFY(m_scene->waitForRequests(u"/api/catalogues/1"_s, listLoads + 1, "GET"));
        QCOMPARE(m_scene->navigator()->currentPage(), m_scene->home());
    }

    // ---- the model entry

    void createModel()
    {
        const qint64 catalogue = catalogue_fixture::addCatalogue(store(), u"Wax"_s);
        const qint64 robe = catalogue_fixture::addCategory(store(), u"Robe"_s);
        const qint64 jupe = catalogue_fixture::addCategory(store(), u"Jupe"_s);
        // The quotes and the space in the name test how the file name is written in the multipart
        // part.
        const QString picture = writeJpeg(m_folder.path() + u"/robe \"bleue\".jpg"_s);
        // A catalogue and no model opens the form for creating a model.
        auto *screen = m_scene->push(new AddModelScreen(loadedCatalogue(catalogue), std::nullopt));
        QCOMPARE(textOf(screen, u"categoryHintLabel"_s), u"Veuillez sélectionner au moins une catégorie"_s);
        // The difficulty defaults to "Moyen", which is sent as "medium".
        QCOMPARE(screen->findChild<QComboBox *>(u"difficultyComboBox"_s)->currentText(), u"Moyen"_s);

        // The name is required.
        QTest::mouseClick(screen->findChild<QPushButton *>(u"savePushButton"_s), Qt::LeftButton);
        // Saving with an empty name shows the error and sends nothing.
        QCOMPARE(textOf(screen, u"modelNameErrorLabel"_s), u"Le nom du modèle est requis."_s);

        // The blanks around the name are trimmed before sending.
        testsupport::typeText(screen->findChild<QLineEdit *>(u"modelNameLineEdit"_s), u" Robe évasée "_s);
        testsupport::typeText(screen->findChild<QPlainTextEdit *>(u"descriptionPlainTextEdit"_s), u"Longue"_s);
        testsupport::typeText(screen->findChild<QLineEdit *>(u"priceLineEdit"_s), u" 12.5 "_s);
        // "12 500" with a space does not read, so the couture price goes out as 0.0.
        testsupport::typeText(screen->findChild<QLineEdit *>(u"couturePriceLineEdit"_s), u"12 500"_s);

        // Three pictures, then one: only the last pick stays.
        QStringList answers{writeJpeg(m_folder.path() + u"/a.jpg"_s), writeJpeg(m_folder.path() + u"/b.jpg"_s),
                            writeJpeg(m_folder.path() + u"/c.jpg"_s)};
        file_dialogs::setOpenAnswerForTests([&answers](const file_dialogs::OpenRequest &request) {
            // Only multiple-file requests get the prepared answer, and any other request gets
            // none.
            return request.multiple ? answers : QStringList();
        });
        QTest::mouseClick(screen->findChild<QPushButton *>(u"addPicturePushButton"_s), Qt::LeftButton);
        // The title counts the three pictures picked.
        QTRY_COMPARE(textOf(screen, u"picturesTitleLabel"_s), u"Images du modèle (3)"_s);
        answers = {picture};
        QTest::mouseClick(screen->findChild<QPushButton *>(u"addPicturePushButton"_s), Qt::LeftButton);
        // The second pick replaces the first instead of adding to it.
        QTRY_COMPARE(screen->pickedPictures(), QStringList{picture});

        // Categories Jupe then Robe from the picker.
        QAbstractButton *box = visibleChild<QAbstractButton>(screen, u"chooseCategoriesCardButton"_s);
        QCOMPARE(box->accessibleName(), u"Choisir les catégories"_s);
        // A click near the right edge at mid height still opens the picker.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
        QTRY_VERIFY(qobject_cast<ModelCategoriesScreen *>(m_scene->navigator()->currentPage()));
        auto *picker = qobject_cast<ModelCategoriesScreen *>(m_scene->navigator()->currentPage());
        QTRY_COMPARE(ticks(picker).size(), 2);
        tick(picker, u"Jupe"_s);
        tick(picker, u"Robe"_s);
        QTest::mouseClick(picker->findChild<QPushButton *>(u"validatePushButton"_s), Qt::LeftButton);
        QTRY_COMPARE(m_scene->navigator()->currentPage(), screen);
        QTRY_COMPARE(textsOf(screen, u"categoryChipLabel"_s), (QStringList{u"Jupe"_s, u"Robe"_s}));

        QTest::mouseClick(screen->findChild<QPushButton *>(u"savePushButton"_s), Qt::LeftButton);
        QVERIFY(m_scene->waitForMessage(u"Modèle créé avec succès"_s));
        // The last POST to the model endpoint, split into the parts the server read.
        const QList<fakebackend::MultipartPart> parts
            = partsOf(m_scene->requestsTo(u"/api/catalogues/model"_s, "POST").constLast());
        QStringList names;
        QStringList values;
        for (const fakebackend::MultipartPart &part : parts) {
            names.append(part.name);
            // File parts are written as "file:" followed by their file name, so names and values
            // can be compared as plain lists.
            values.append(part.fileName ? u"file:"_s + *part.fileName : QString::fromUtf8(part.data));
        }
        // There is one category_ids[] part per category, in tick order, and one media[] part per
        // picture.
        QCOMPARE(
            names,
            (QStringList{u"catalogue_id"_s, u"name"_s, u"description"_s, u"base_price"_s, u"couture_price"_s,
                         u"difficulty_level"_s, u"tags"_s, u"category_ids[]"_s, u"category_ids[]"_s, u"media[]"_s}));
        // The tags are empty, and in the file name the quotes are sent as %22.
        QCOMPARE(
            values,
            (QStringList{QString::number(catalogue), u"Robe évasée"_s, u"Longue"_s, u"12.5"_s, u"0.0"_s, u"medium"_s,
                         QString(), QString::number(jupe), QString::number(robe), u"file:robe %22bleue%22.jpg"_s}));
        // The last part opens with the two bytes that begin every JPEG file.
        QCOMPARE(parts.constLast().data.left(2), QByteArray("\xFF\xD8"));

        // The form is emptied for the next model.
        QCOMPARE(screen->findChild<QLineEdit *>(u"modelNameLineEdit"_s)->text(), QString());
        // After success, the form is emptied, the pictures are dropped, the category hint returns
        // and the difficulty is reset.
        QCOMPARE(screen->findChild<QLineEdit *>(u"priceLineEdit"_s)->text(), QString());
        QVERIFY(screen->pickedPictures().isEmpty());
        QTRY_VERIFY(visibleChild<QLabel>(screen, u"categoryHintLabel"_s));
        QCOMPARE(screen->findChild<QComboBox *>(u"difficultyComboBox"_s)->currentText(), u"Moyen"_s);
    }

    void editModel_data()
    {
        QTest::addColumn<std::optional<QString>>("held");
        QTest::addColumn<QString>("shownLevel");
        QTest::addColumn<QString>("sent");
        // A code the combo knows is shown translated and sent back unchanged.
        QTest::newRow("an entry code") << std::optional<QString>(u"high"_s) << u"Élevé"_s << u"high"_s;
        // A code the combo does not know leaves its text empty but is still sent back as it was.
        QTest::newRow("another code kept") << std::optional<QString>(u"hard"_s) << QString() << u"hard"_s;
    }
    void editModel()
    {
        QFETCH(std::optional<QString>, held);
        QFETCH(QString, shownLevel);
        QFETCH(QString, sent);
        const qint64 catalogue = catalogue_fixture::addCatalogue(store(), u"Wax"_s);
        const qint64 id
            = catalogue_fixture::addModel(store(), catalogue, catalogue_fixture::modelFields([&](ModelFields &s) {
                                              s.name = u"Boubou"_s;
                                              s.basePrice = u"0.00"_s;
                                              s.difficulty = held;
                                          }));
        // No catalogue and a loaded model opens the form for editing.
        auto *screen = m_scene->push(new AddModelScreen(std::nullopt, loadedModel(id)));
        // The stored price is shown as stored, "0.00".
        QCOMPARE(screen->findChild<QLineEdit *>(u"priceLineEdit"_s)->text(), u"0.00"_s);
        QCOMPARE(screen->findChild<QComboBox *>(u"difficultyComboBox"_s)->currentText(), shownLevel);
        // Editing has no category box.
        QVERIFY(!screen->findChild<QWidget *>(u"categoryBox"_s));
        QTest::mouseClick(screen->findChild<QPushButton *>(u"savePushButton"_s), Qt::LeftButton);
        QVERIFY(m_scene->waitForMessage(u"Modèle mis à jour avec succès"_s));
        // The edit is sent form-encoded, with base_price as 0.0 even though the field shows
        // "0.00".
        QCOMPARE(
            m_scene->requestsTo(u"/api/catalogues/model/%1"_s.arg(id), "PUT").constLast().body,
            (u"name=Boubou&slug=modele&description=&base_price=0.0&couture_price=5000.0&difficulty_level="_s + sent)
                .toUtf8());
    }

    // ---- the picture screen

    void pickPictures()
    {
        const QString folder = m_folder.path();
        // One byte over the limit, so this file is refused.
        const QString tooLarge = writeFile(folder + u"/trop.jpg"_s, AddImagesScreen::sizeLimit + 1);
        // Exactly at the limit, so this file is kept.
        const QString atTheLimit = writeFile(folder + u"/limite.jpg"_s, AddImagesScreen::sizeLimit);
        // Real HEIF files with extensions in different cases.
        const QString heic = writeHeif(folder, u"photo.HEIC"_s);
        const QString heif = writeHeif(folder, u"photo.heif"_s);
        // The name contains ".heic" but ends in ".jpg", so it is kept as it is and not converted.
        const QString notHeif = writeJpeg(folder + u"/x.heic.jpg"_s);
        // An oversized HEIF is refused by size before any conversion is tried.
        const QString heicTooLarge = writeFile(folder + u"/grande.heic"_s, AddImagesScreen::sizeLimit + 1);
        // The original bytes are kept to show later that conversion does not touch the user's
        // file.
        const QByteArray heicBytes = [&] {
            QFile file(heic);
            file.open(QIODevice::ReadOnly);
            return file.readAll();
        }();

        const qint64 catalogue = catalogue_fixture::addCatalogue(store(), u"Wax"_s);
        const qint64 id = catalogue_fixture::addModel(store(), catalogue, {});
        QStringList answer{tooLarge, atTheLimit, heic, notHeif, heicTooLarge};
        file_dialogs::setOpenAnswerForTests([&answer](const file_dialogs::OpenRequest &) { return answer; });
        auto *screen = m_scene->push(new AddImagesScreen(loadedModel(id)));
        QCOMPARE(textOf(screen, u"imagesCountLabel"_s), u"Images (0)"_s);

        // Each refusal logs one info line. ignoreMessage also fails the case if the line never
        // comes.
        QTest::ignoreMessage(QtInfoMsg, qPrintable(u"Image trop grande : "_s + tooLarge));
        QTest::ignoreMessage(QtInfoMsg, qPrintable(u"Image trop grande : "_s + heicTooLarge));
        QTest::mouseClick(screen->findChild<QPushButton *>(u"addPicturePushButton"_s), Qt::LeftButton);
        // Three of the five files are retained.
        QTRY_COMPARE(textOf(screen, u"imagesCountLabel"_s), u"Images (3)"_s);
        const QStringList retained = screen->retainedPictures();
        // The pick order is kept: the file at the limit, then the converted HEIC, then the file
        // that only looks like a HEIF.
        QCOMPARE(retained[0], atTheLimit);
        QCOMPARE(retained[2], notHeif);
        const QString converted = retained[1];
        // The conversion is written into the screen's own folder, with a .jpg extension.
        QVERIFY(converted.startsWith(screen->conversionFolder() + u'/'));
        QVERIFY(converted.endsWith(u".jpg"_s));
        QFile jpeg(converted);
        QVERIFY(jpeg.open(QIODevice::ReadOnly));
        QCOMPARE(jpeg.read(2), QByteArray("\xFF\xD8"));
        // The converted JPEG keeps the picture's 64 by 48 size.
        QCOMPARE(QImage(converted).size(), QSize(64, 48));
        jpeg.close();
        // The user's files are untouched.
        QFile original(heic);
        QVERIFY(original.open(QIODevice::ReadOnly));
        QCOMPARE(original.readAll(), heicBytes);

        // A second pick is appended.
        answer = {heif};
        QTest::mouseClick(screen->findChild<QPushButton *>(u"addPicturePushButton"_s), Qt::LeftButton);
        // The second pick is appended, giving four.
        QTRY_COMPARE(textOf(screen, u"imagesCountLabel"_s), u"Images (4)"_s);

        // Removing the oversized-limit picture, then the upload: three files, the converted ones removed after.
        // The new tiles show from the event loop, after the count.
        QTRY_VERIFY(visibleChild<QToolButton>(screen, u"removePictureToolButton"_s));
        // The first visible remove button removes the first picture, which is the one at the
        // limit.
        visibleChild<QToolButton>(screen, u"removePictureToolButton"_s)->click();
        QTRY_COMPARE(textOf(screen, u"imagesCountLabel"_s), u"Images (3)"_s);
        // The list is captured before the upload, which empties it.
        const QStringList sent = screen->retainedPictures();
        QTest::mouseClick(screen->findChild<QPushButton *>(u"savePushButton"_s), Qt::LeftButton);
        QVERIFY(m_scene->waitForMessage(u"3 images ajoutées avec succès"_s));
        const QList<fakebackend::MultipartPart> parts
            = partsOf(m_scene->requestsTo(u"/api/catalogues/model-image"_s, "POST").constLast());
        // One model_id part, followed by three media[] parts that are all JPEG.
        QCOMPARE(parts.size(), 4);
        QCOMPARE(parts[0].name, u"model_id"_s);
        QCOMPARE(QString::fromUtf8(parts[0].data), QString::number(id));
        for (int i = 1; i < 4; ++i) {
            QCOMPARE(parts[i].name, u"media[]"_s);
            QCOMPARE(parts[i].data.left(2), QByteArray("\xFF\xD8"));
        }
        QTRY_COMPARE(textOf(screen, u"imagesCountLabel"_s), u"Images (0)"_s);
        // The converted file that was sent is deleted afterwards.
        QVERIFY(!QFile::exists(sent[0]));
        // The user's own files stay where they were.
        QVERIFY(QFile::exists(notHeif));

        // Nothing picked is nothing sent; the folder goes with the screen.
        const int uploads = m_scene->countRequests(u"/api/catalogues/model-image"_s, "POST");
        QTest::mouseClick(screen->findChild<QPushButton *>(u"savePushButton"_s), Qt::LeftButton);
        QTest::qWait(30);
        // With nothing picked, no upload is sent.
        QCOMPARE(m_scene->countRequests(u"/api/catalogues/model-image"_s, "POST"), uploads);
        const QString conversions = screen->conversionFolder();
        m_scene->navigator()->pop();
        // Popping the screen removes its conversion folder.
        QTRY_VERIFY(!QDir(conversions).exists());
    }

    void conversionFailure()
    {
        // 100 bytes that are not a HEIF, under a .heic name.
        const QString broken = writeFile(m_folder.path() + u"/abime.heic"_s, 100);
        const heif_converter::Conversion conversion = heif_converter::convertToJpeg(broken, m_folder.path());
        // A failed conversion gives no path and a non-empty error text.
        QVERIFY(!conversion.path);
        QVERIFY(!conversion.error.isEmpty());
        // extensionOf takes everything after the last dot, even across a slash, and a name with no
        // dot comes back whole.
        QCOMPARE(AddImagesScreen::extensionOf(u"/home/a.b/photo"_s), u"b/photo"_s);
        QCOMPARE(AddImagesScreen::extensionOf(u"photo"_s), u"photo"_s);
    }

    // ---- the picture dialogs

    void picturesOfEveryKindAndCase_data()
    {
        QTest::addColumn<QString>("name");
        // Each kind of picture, with the case of the extension varied.
        for (const char *name : {"photo.HEIC", "photo.heif", "photo.HEIF", "image.WEBP", "anim.gif", "dessin.bmp",
                                 "scan.tif", "photo.JPG", "photo.png"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void picturesOfEveryKindAndCase()
    {
        QFETCH(QString, name);
        QList<file_dialogs::OpenRequest> asked;
        // Records each request and answers with nothing, so no picture is added.
        file_dialogs::setOpenAnswerForTests([&asked](const file_dialogs::OpenRequest &request) {
            asked.append(request);
            return QStringList();
        });
        const qint64 catalogue = catalogue_fixture::addCatalogue(store(), u"Wax"_s);
        const qint64 id = catalogue_fixture::addModel(store(), catalogue, {});
        auto *pictures = m_scene->push(new AddImagesScreen(loadedModel(id)));
        QTest::mouseClick(pictures->findChild<QPushButton *>(u"addPicturePushButton"_s), Qt::LeftButton);
        m_scene->navigator()->pop();
        auto *entry = m_scene->push(new AddModelScreen(loadedCatalogue(catalogue), std::nullopt));
        QTest::mouseClick(entry->findChild<QPushButton *>(u"addPicturePushButton"_s), Qt::LeftButton);
        // Both the picture screen and the model entry asked for files.
        QTRY_COMPARE(asked.size(), 2);
        for (const file_dialogs::OpenRequest &request : asked) {
            QVERIFY(request.multiple);
            // The first filter, "Images (...)", matched as a dialog that minds the case would match it.
            const QString images = request.filter.section(u";;"_s, 0, 0);
            QVERIFY(images.startsWith(u"Images ("_s));
            // mid(8) skips "Images (" and chopped(1) drops the closing bracket, which leaves the
            // space-separated patterns.
            const QStringList patterns = images.mid(8).chopped(1).split(u' ', Qt::SkipEmptyParts);
            const bool matched = std::any_of(patterns.cbegin(), patterns.cend(), [&name](const QString &pattern) {
                // The match minds the case, so a pattern such as "*.heic" alone would not match
                // "photo.HEIC".
                return QRegularExpression::fromWildcard(pattern, Qt::CaseSensitive).match(name).hasMatch();
            });
            QVERIFY2(matched, qPrintable(images));
        }
    }

    void unreadablePictureSkipped()
    {
        const QString folder = m_folder.path();
        const QString first = writeJpeg(folder + u"/premiere.jpg"_s);
        // This path is never written, so reading it fails.
        const QString missing = folder + u"/disparue.jpg"_s;
        const QString last = writeJpeg(folder + u"/derniere.jpg"_s);
        file_dialogs::setOpenAnswerForTests([&](const file_dialogs::OpenRequest &) {
            return QStringList{first, missing, last};
        });
        const qint64 catalogue = catalogue_fixture::addCatalogue(store(), u"Wax"_s);
        const qint64 id = catalogue_fixture::addModel(store(), catalogue, {});
        auto *screen = m_scene->push(new AddImagesScreen(loadedModel(id)));
        QTest::ignoreMessage(QtInfoMsg, qPrintable(u"Image illisible : "_s + missing));
        QTest::mouseClick(screen->findChild<QPushButton *>(u"addPicturePushButton"_s), Qt::LeftButton);
        QTRY_COMPARE(textOf(screen, u"imagesCountLabel"_s), u"Images (2)"_s);
        // The unreadable file is dropped, and the others keep their order.
        QCOMPARE(screen->retainedPictures(), (QStringList{first, last}));
    }

    // Closing the screen while its pictures are being converted leaves no JPEG behind: the folder goes once the
    // last conversion has let go of it, and nothing makes it again.
    void closedDuringConversions()
    {
        QStringList heics;
        // Six real HEIF files, so the conversions take some time.
        for (int i = 0; i < 6; ++i)
            heics.append(writeHeif(m_folder.path(), u"photo-%1.HEIC"_s.arg(i)));
        file_dialogs::setOpenAnswerForTests([&heics](const file_dialogs::OpenRequest &) { return heics; });
        const qint64 catalogue = catalogue_fixture::addCatalogue(store(), u"Wax"_s);
        const qint64 id = catalogue_fixture::addModel(store(), catalogue, {});
        const CatalogueModel model = loadedModel(id);
        for (int run = 0; run < 24; ++run) {
            auto *screen = m_scene->push(new AddImagesScreen(model));
            const QString folder = screen->conversionFolder();
            // The folder exists from the moment the screen is built.
            QVERIFY(QDir(folder).exists());
            QTest::mouseClick(screen->findChild<QPushButton *>(u"addPicturePushButton"_s), Qt::LeftButton);
            // The picker opens once the press has returned.
            QTRY_VERIFY(screen->isPicking());
            // "Retour" at a different moment of the conversions each time.
            QTest::qWait(run % 6);
            m_scene->navigator()->pop();
            QTRY_COMPARE(m_scene->navigator()->currentPage(), m_scene->home());
            // The folder must be gone once the back arrow has taken effect.
            QTRY_VERIFY2(!QDir(folder).exists(), qPrintable(u"run %1: %2 left behind"_s.arg(run).arg(folder)));
            // And nothing makes it again.
            QThreadPool::globalInstance()->waitForDone();
            QTest::qWait(10);
            QVERIFY2(!QDir(folder).exists(), qPrintable(u"run %1: %2 made again"_s.arg(run).arg(folder)));
        }
    }

    void longTextsCut()
    {
        const QString longText = u"Boubou, wax, bazin riche, broderie main, col officier, manches longues, "
                                 u"doublure satin, poches cachées, fermeture invisible, coupe ajustée"_s;
        const qint64 catalogue = catalogue_fixture::addCatalogue(store(), u"Wax"_s);
        const qint64 id = catalogue_fixture::addModel(
            store(), catalogue, catalogue_fixture::modelFields([&](ModelFields &s) { s.tags = longText; }));
        auto *screen = m_scene->push(new CatalogueModelDetailsScreen(loadedModel(id), int(id)));
        // Returns the lines an elided label shows, or "(none)" when no visible label has that
        // name.
        const auto lines = [](const QWidget *root, const QString &name) {
            const auto *label = qobject_cast<const ElidedLabel *>(visibleChild<QLabel>(root, name));
            return label ? label->shownLines() : QStringList{u"(none)"_s};
        };
        // The tags are cut to two lines, and the last one ends in an ellipsis.
        QTRY_COMPARE(lines(screen, u"tagsLabel"_s).size(), 2);
        QTRY_VERIFY(lines(screen, u"tagsLabel"_s).constLast().endsWith(u'…'));
        m_scene->navigator()->pop();

        // A category whose name and description are both the long text.
        catalogue_fixture::addCategory(store(), longText, longText);
        auto *management = m_scene->push(new ModelCategoriesScreen(u"Catégories de modèles"_s));
        QTRY_COMPARE(lines(management, u"categoryNameLabel"_s).size(), 1);
        QTRY_VERIFY(lines(management, u"categoryNameLabel"_s).constFirst().endsWith(u'…'));
        // The name is cut on one line but keeps more than 20 characters.
        QVERIFY(lines(management, u"categoryNameLabel"_s).constFirst().size() > 20);
        QCOMPARE(lines(management, u"categoryDescriptionLabel"_s).size(), 2);
        QVERIFY(lines(management, u"categoryDescriptionLabel"_s).constLast().endsWith(u'…'));
        // Only the display is cut, and the label's text stays whole.
        QCOMPARE(textOf(management, u"categoryDescriptionLabel"_s), longText);
        m_scene->navigator()->pop();
        auto *selection = m_scene->push(new ModelCategoriesScreen(u"Choisir les catégories"_s));
        // The description is also cut to two lines in selection mode.
        QTRY_COMPARE(lines(selection, u"categoryDescriptionLabel"_s).size(), 2);
        QTRY_VERIFY(lines(selection, u"categoryDescriptionLabel"_s).constLast().endsWith(u'…'));
    }

    // ---- the model categories

    void selectionMode()
    {
        const qint64 robe = catalogue_fixture::addCategory(store(), u"Robe"_s);
        const qint64 jupe = catalogue_fixture::addCategory(store(), u"Jupe"_s);
        catalogue_fixture::addCategory(store(), u"Pagne"_s);
        // The picker edits the shared list in place, so the caller sees every tick at once.
        auto held = std::make_shared<QList<CatalogueModelCategory>>();
        for (qint64 id : {robe, jupe}) {
            CatalogueModelCategory category;
            // Only ids are held, and the names come from the loaded list.
            category.id = int(id);
            held->append(category);
        }
        auto *picker = m_scene->push(new ModelCategoriesScreen(u"Choisir les catégories"_s, held));
        QTRY_COMPARE(ticks(picker).size(), 3);
        QCOMPARE(textOf(picker, u"validatePushButton"_s), u"Valider (2)"_s);
        QVERIFY(ticked(picker, u"Robe"_s) && ticked(picker, u"Jupe"_s) && !ticked(picker, u"Pagne"_s));
        // Categories without a description show empty text in selection mode.
        QCOMPARE(textsOf(picker, u"categoryDescriptionLabel"_s), (QStringList{QString(), QString(), QString()}));

        tick(picker, u"Robe"_s);
        tick(picker, u"Jupe"_s);
        // Unticking both hides the validate button.
        QVERIFY(!picker->findChild<QPushButton *>(u"validatePushButton"_s)->isVisible());
        tick(picker, u"Robe"_s);
        QCOMPARE(textOf(picker, u"validatePushButton"_s), u"Valider (1)"_s);
        tick(picker, u"Pagne"_s);
        tick(picker, u"Robe"_s); // off
        // Pagne is ticked and Robe unticked, which leaves only Pagne held, with its name filled
        // in.
        QCOMPARE(held->size(), 1);
        QCOMPARE(held->constFirst().name, std::optional<QString>(u"Pagne"_s));
        tick(picker, u"Robe"_s); // again, after Pagne
        // Ticking Robe again appends it after Pagne.
        QCOMPARE(held->constLast().name, std::optional<QString>(u"Robe"_s));
        QCOMPARE(textOf(picker, u"validatePushButton"_s), u"Valider (2)"_s);
        // The back arrow hands nothing back, and the caller's list keeps the ticks.
        m_scene->navigator()->pop();
        QTRY_COMPARE(m_scene->navigator()->currentPage(), m_scene->home());
        // Leaving by the back arrow keeps both ticks in the caller's list.
        QCOMPARE(held->size(), 2);
    }

    // A ticked box is filled indigo with a white tick; an unticked one has no indigo. No near-black tick.
    void tickedBoxIsIndigo()
    {
        const qint64 robe = catalogue_fixture::addCategory(store(), u"Robe"_s);
        catalogue_fixture::addCategory(store(), u"Pagne"_s);
        auto held = std::make_shared<QList<CatalogueModelCategory>>();
        CatalogueModelCategory category;
        category.id = int(robe);
        held->append(category);
        auto *picker = m_scene->push(new ModelCategoriesScreen(u"Choisir les catégories"_s, held));
        QTRY_COMPARE(ticks(picker).size(), 2);
        for (QCheckBox *box : ticks(picker)) {
            QTRY_VERIFY(box->isVisible());
            const QImage shown = box->grab().toImage();
            int indigo = 0;
            int white = 0;
            int dark = 0;
            for (int y = 0; y < shown.height(); ++y) {
                for (int x = 0; x < shown.width(); ++x) {
                    const QColor pixel = shown.pixelColor(x, y);
                    // A pixel is near a colour when its channel differences add up to less than
                    // 30.
                    const auto near = [&pixel](const QColor &colour) {
                        return qAbs(pixel.red() - colour.red()) + qAbs(pixel.green() - colour.green())
                            + qAbs(pixel.blue() - colour.blue())
                            < 30;
                    };
                    indigo += near(colours::indigo) ? 1 : 0;
                    white += near(colours::white) ? 1 : 0;
                    dark += near(QColor(0x18, 0x16, 0x1B)) ? 1 : 0;
                }
            }
            const bool isTicked = box->accessibleName() == u"Robe"_s;
            QCOMPARE(box->isChecked(), isTicked);
            // A ticked box holds at least 60 indigo pixels, and an unticked box holds none.
            QVERIFY2(isTicked ? indigo >= 60 : indigo == 0, qPrintable(QString::number(indigo)));
            // Both boxes show some white.
            QVERIFY2(white > 0, qPrintable(box->accessibleName()));
            QCOMPARE(dark, 0);
        }
    }

    void managementMode()
    {
        catalogue_fixture::addCategory(store(), u"Robe"_s);
        auto *screen = m_scene->push(new ModelCategoriesScreen(u"Catégories de modèles"_s));
        QTRY_COMPARE(textsOf(screen, u"categoryNameLabel"_s), QStringList{u"Robe"_s});
        // In management mode, a missing description reads "null".
        QCOMPARE(textsOf(screen, u"categoryDescriptionLabel"_s), QStringList{u"null"_s});
        QVERIFY(ticks(screen).isEmpty());
        // Management mode has no checkboxes and no validate button.
        QVERIFY(!screen->findChild<QPushButton *>(u"validatePushButton"_s)->isVisible());

        // A new category: the sheet stays open and empty, and the list reloads.
        QTest::mouseClick(screen->findChild<QPushButton *>(u"addCategoryPushButton"_s), Qt::LeftButton);
        QPointer<BottomSheet> sheet = BottomSheet::current();
        QVERIFY(sheet);
        // Each field has its label on its outline, which stays there once the field holds text.
        for (const auto &[editor, label] : {std::pair{u"categoryNameLineEdit"_s, u"Entrez le nom"_s},
                                            {u"categoryDescriptionPlainTextEdit"_s, u"Entrez la description"_s}}) {
            // Each editor sits directly inside its OutlinedField.
            auto *field = qobject_cast<OutlinedField *>(sheet->findChild<QWidget *>(editor)->parentWidget());
            QVERIFY(field);
            QCOMPARE(field->label()->text(), label);
            // The editor's accessible name is the same text as the label.
            QCOMPARE(field->editor()->accessibleName(), label);
        }
        QTest::mouseClick(sheet->findChild<QPushButton *>(u"saveCategoryPushButton"_s), Qt::LeftButton);
        // Saving with an empty name shows the error and sends nothing.
        QCOMPARE(textOf(sheet, u"categoryNameErrorLabel"_s), u"Saisissez un titre pour votre guide"_s);
        testsupport::typeText(sheet->findChild<QLineEdit *>(u"categoryNameLineEdit"_s), u" Pagne "_s);
        QTest::mouseClick(sheet->findChild<QPushButton *>(u"saveCategoryPushButton"_s), Qt::LeftButton);
        QVERIFY(m_scene->waitForMessage(u"Catégorie créée avec succès"_s));
        // The form body carries atelier 1, the name trimmed to "Pagne" and an empty description.
        QCOMPARE(m_scene->requestsTo(u"/api/catalogues/model-categorie"_s, "POST").constLast().body,
                 "atelier_id=1&name=Pagne&description=");
        QVERIFY(sheet->isOpen());
        // The sheet stays open with its name field emptied.
        QCOMPARE(sheet->findChild<QLineEdit *>(u"categoryNameLineEdit"_s)->text(), QString());
        // The reloaded list shows Pagne before Robe.
        QTRY_COMPARE(textsOf(screen, u"categoryNameLabel"_s), (QStringList{u"Pagne"_s, u"Robe"_s}));
        testsupport::typeText(sheet->findChild<QLineEdit *>(u"categoryNameLineEdit"_s), u"Jupe"_s);
        // The label stays visible once the field holds text.
        QVERIFY(sheet->findChild<OutlinedField *>()->label()->isVisible());
    }

    void reconnectRow()
    {
        server().scriptNext("GET", u"/api/catalogues/model-categorie/1"_s,
                            ScriptedReply::json(401, {{"message", "Unauthenticated."}}));
        auto *screen = m_scene->push(new ModelCategoriesScreen(u"Catégories de modèles"_s));
        QTRY_COMPARE(textOf(screen, u"categoriesErrorLabel"_s), u"Erreur: Autorisation requière"_s);
        // The request count is taken before reconnecting.
        const int before = int(server().requests().size());
        QStringList shownPages;
        // The watching object is the connection's context, so the connection ends with this
        // function.
        QObject watching;
        connect(m_scene->navigator(), &Navigator::currentPageChanged, &watching, [&shownPages](QWidget *page) {
            shownPages.append(page ? QString::fromLatin1(page->metaObject()->className()) : QString());
        });
        // Pressed twice: one sign-out, one sign-in screen.
        auto *reconnect = screen->findChild<QPushButton *>(u"reconnectPushButton"_s);
        reconnect->click();
        reconnect->click();
        // After sign-out, only the login page is left on the navigator.
        QTRY_VERIFY(m_scene->navigator()->depth() == 1
                    && QString::fromLatin1(m_scene->navigator()->currentPage()->metaObject()->className())
                        == u"LoginScreen"_s);
        // The sign-out sends no request.
        QCOMPARE(int(server().requests().size()), before);
        QTest::qWait(100);
        // The second press shows no second login page.
        QCOMPARE(shownPages.count(u"LoginScreen"_s), 1);
    }

private:
    fakebackend::Store &store() { return m_scene->store(); }
    fakebackend::FakeBackend &server() { return m_scene->server(); }

    Catalogue loadedCatalogue(qint64 id)
    {
        // Waits synchronously on the service coroutine and reads the seeded catalogue the way the
        // app loads it.
        const ApiResponse<QList<Catalogue>> response = QCoro::waitFor(catalogue_service::getCatalogues());
        for (const Catalogue &catalogue : response.data.value_or(QList<Catalogue>())) {
            if (catalogue.id == id)
                return catalogue;
        }
        // qFatal does not return, so the run stops when the id is missing.
        qFatal("no catalogue %lld", id);
    }
    CatalogueModel loadedModel(qint64 id)
    {
        // Searches every model of every catalogue for the id.
        const ApiResponse<QList<Catalogue>> response = QCoro::waitFor(catalogue_service::getCatalogues());
        for (const Catalogue &catalogue : response.data.value_or(QList<Catalogue>())) {
            for (const CatalogueModel &model : catalogue.models.value_or(QList<CatalogueModel>())) {
                if (model.id == id)
                    return model;
            }
        }
        qFatal("no model %lld", id);
    }

    // Rebuilt in init and released in cleanup.
    std::unique_ptr<ScreenScene> m_scene;
    QTemporaryDir m_folder;
    // Counts the cases so that each one gets its own cache folder.
    int m_run = 0;
};

// Builds the QApplication that the screens need and runs each private slot as a test function.
QTEST_MAIN(ModelFileTest)
#include "model_file_test.moc"
