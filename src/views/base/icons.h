#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

class QLabel;
class QWidget;

// The icon font of the application and the one table of the glyphs the screens use, by name.
namespace icons {

// Code points of the icon font, by the glyph's name.
inline constexpr char16_t arrowBack = 0xe5c4;
inline constexpr char16_t close = 0xe5cd;
inline constexpr char16_t login = 0xea77;
inline constexpr char16_t logout = 0xe9ba;
inline constexpr char16_t visibility = 0xe8f4;
inline constexpr char16_t visibilityOff = 0xe8f5;
inline constexpr char16_t refresh = 0xe5d5;
inline constexpr char16_t person = 0xe7fd;
inline constexpr char16_t menu = 0xe5d2;
inline constexpr char16_t add = 0xe145;
inline constexpr char16_t edit = 0xe3c9;
inline constexpr char16_t deleteForever = 0xe872;
inline constexpr char16_t search = 0xe8b6;
inline constexpr char16_t print = 0xe8ad;
inline constexpr char16_t warning = 0xe002;
inline constexpr char16_t check = 0xe5ca;
// The account and password-change screens.
inline constexpr char16_t key = 0xe73c;
inline constexpr char16_t exitToApp = 0xe879;
inline constexpr char16_t chevronRight = 0xe5cc;
inline constexpr char16_t save = 0xe161;
// The frame, the home screen's drawer and the dashboard.
inline constexpr char16_t home = 0xe88a;
inline constexpr char16_t addBox = 0xe146;
inline constexpr char16_t people = 0xe7fb;
inline constexpr char16_t swapVerticalCircle = 0xe8d6;
inline constexpr char16_t badge = 0xea67;
inline constexpr char16_t inventory2 = 0xe1a1; // a box of goods
inline constexpr char16_t inventory = 0xe179; // stock
inline constexpr char16_t accountBalanceWallet = 0xe850;
inline constexpr char16_t collectionsBookmark = 0xe431;
inline constexpr char16_t category = 0xe574;
inline constexpr char16_t contentCut = 0xe14e; // scissors
inline constexpr char16_t wifiOff = 0xe648;
inline constexpr char16_t assignment = 0xe85d;
inline constexpr char16_t construction = 0xea3c;
inline constexpr char16_t taskAlt = 0xe2e6;
inline constexpr char16_t checkCircle = 0xe86c;
inline constexpr char16_t notifications = 0xe7f4;
inline constexpr char16_t error = 0xe000;
inline constexpr char16_t localShipping = 0xe558;
inline constexpr char16_t schedule = 0xe8b5; // a clock
inline constexpr char16_t trendingUp = 0xe8e5;
inline constexpr char16_t trendingDown = 0xe8e3;
inline constexpr char16_t arrowDownward = 0xe5db;
inline constexpr char16_t arrowUpward = 0xe5d8;
// The customer and order lists.
inline constexpr char16_t straighten = 0xe41c; // a ruler
inline constexpr char16_t phone = 0xe0cd;
inline constexpr char16_t business = 0xe0af; // a building
inline constexpr char16_t arrowForwardIos = 0xe5e1;
inline constexpr char16_t personAdd = 0xe7fe;
inline constexpr char16_t flag = 0xe153;
inline constexpr char16_t inbox = 0xe156;
inline constexpr char16_t event = 0xe878; // a calendar page
inline constexpr char16_t checkroom = 0xf19e; // a garment hanger
inline constexpr char16_t timelapse = 0xe422; // a half-elapsed clock
inline constexpr char16_t highlightOff = 0xe888; // a cross in a circle
inline constexpr char16_t radioButtonUnchecked = 0xe836; // an empty circle
inline constexpr char16_t warningAmber = 0xf083; // an outlined warning sign
// The transactions tab and the transaction file.
inline constexpr char16_t addCircleOutline = 0xe148;
inline constexpr char16_t dateRange = 0xe916;
inline constexpr char16_t barChart = 0xe26b;
inline constexpr char16_t calendarToday = 0xe935;
inline constexpr char16_t allInclusive = 0xeb3d; // an infinity loop
inline constexpr char16_t filterAltOff = 0xeb32; // a crossed-out filter
inline constexpr char16_t receiptLong = 0xef6e;
inline constexpr char16_t today = 0xe8df;
inline constexpr char16_t shoppingCart = 0xe8cc;
inline constexpr char16_t info = 0xe88e;
inline constexpr char16_t receipt = 0xe8b0;
inline constexpr char16_t history = 0xe889;
inline constexpr char16_t shoppingBag = 0xf1cc;
inline constexpr char16_t payments = 0xef63; // banknotes
inline constexpr char16_t creditCard = 0xe870;

// The order file and its sheets.
inline constexpr char16_t swapHoriz = 0xe8d4;
inline constexpr char16_t pictureAsPdf = 0xe415;
inline constexpr char16_t download = 0xf090;
inline constexpr char16_t timer = 0xe425;
inline constexpr char16_t email = 0xe0be;
inline constexpr char16_t locationOn = 0xe0c8;
inline constexpr char16_t timeline = 0xe922;
inline constexpr char16_t notes = 0xe26c;
inline constexpr char16_t block = 0xe14b; // a no-entry sign
inline constexpr char16_t done = 0xe876; // a tick
// The customer file.
inline constexpr char16_t pending = 0xef64; // three dots in a circle
// The model catalogue.
inline constexpr char16_t chevronLeft = 0xe5cb;
inline constexpr char16_t photoLibrary = 0xe413;
inline constexpr char16_t brokenImage = 0xe3ad;
inline constexpr char16_t share = 0xe80d;
inline constexpr char16_t bookmark = 0xe866;
inline constexpr char16_t addPhotoAlternate = 0xe43e;
inline constexpr char16_t image = 0xe3f4;
inline constexpr char16_t signalCellularAlt = 0xe202; // three rising bars
inline constexpr char16_t publicGlobe = 0xe80b;
inline constexpr char16_t lock = 0xe897;
inline constexpr char16_t localOffer = 0xe54e; // a price tag
inline constexpr char16_t attachMoney = 0xe227;
inline constexpr char16_t cancel = 0xe5c9; // a cross in a filled circle

// Registers the icon font (built into the application) with the font database; safe to call more than once.
// Returns false when the font could not be loaded: icons then show as empty boxes, buttons keep their tooltips.
bool loadFont();

// The icon font at the given pixel size.
QFont font(int pixelSize = 24);

// The glyph as text, for labels set in font().
QString glyph(char16_t codePoint);

// An icon that paints the glyph in `colour` at whatever size it is asked for (greyed when disabled).
QIcon icon(char16_t codePoint, const QColor &colour);

// The icon of a checkable button, such as a tab: the glyph filled in `onColour` when the button is checked (the
// icon's On state), else in `offColour`, only its outline when `outlinedOff`; greyed when disabled.
QIcon toggleIcon(char16_t codePoint, const QColor &onColour, const QColor &offColour, bool outlinedOff);

// A label that shows the glyph as a picture `pixelSize` wide in `colour` (never as text, so that assistive
// technologies read no private-use character), named `objectName` when one is given.
QLabel *iconLabel(char16_t codePoint, const QColor &colour, int pixelSize, QWidget *parent = nullptr,
                  const QString &objectName = QString());
// Sets the picture of an existing label to the glyph.
void setIcon(QLabel *label, char16_t codePoint, const QColor &colour, int pixelSize);

} // namespace icons
