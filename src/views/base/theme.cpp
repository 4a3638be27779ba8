/*
 * Themes the widgets: sheet() rewrites "@name" colour tokens in style sheets into colour values,
 * palette() builds the application palette, and ThemeStyle is a proxy over the Fusion style that
 * draws thin scroll bars and leaves the filling of page scroll areas off. A widget's role is kept
 * as its "role" property; setRole and setOwnStyleSheet put the role's rules first in the widget's
 * own style sheet, and ThemeStyle::polish reads the Page role to strip page frames. apply()
 * installs the style and then the palette on the application.
 */
#include "views/base/theme.h"

#include "views/base/shades.h"
#include "views/base/wheel_fields.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollArea>
#include <QStyleFactory>
#include <QStyleOptionSlider>

using namespace Qt::StringLiterals;

namespace {

// Pairs a token name, as written after "@" in a style sheet, with the constant it stands for; the
// pointer refers to a constant defined in theme.h or shades.h.
struct Token
{
    QStringView name;
    const QColor *colour;
};

// Every colour a style sheet may name, by the name of its constant.
constexpr Token tokens[] = {
    {u"indigo", &colours::indigo},
    {u"indigoHovered", &colours::indigoHovered},
    {u"indigoPressed", &colours::indigoPressed},
    {u"deepPurple", &colours::deepPurple},
    {u"amber", &colours::amber},
    {u"orange", &colours::orange},
    {u"green", &colours::green},
    {u"red", &colours::red},
    {u"blue", &colours::blue},
    {u"teal", &colours::teal},
    {u"grey", &colours::grey},
    {u"grey300", &colours::grey300},
    {u"lightGrey", &colours::lightGrey},
    {u"darkGrey", &colours::darkGrey},
    {u"error", &colours::error},
    {u"onSurface", &colours::onSurface},
    {u"onSurfaceVariant", &colours::onSurfaceVariant},
    {u"pageBackground", &colours::pageBackground},
    {u"black", &colours::black},
    {u"white", &colours::white},
    {u"grey50", &shades::grey50},
    {u"grey100", &shades::grey100},
    {u"grey200", &shades::grey200},
    {u"grey400", &shades::grey400},
    {u"grey500", &shades::grey500},
    {u"grey600", &shades::grey600},
    {u"grey700", &shades::grey700},
    {u"grey800", &shades::grey800},
    {u"grey900", &shades::grey900},
    {u"coolGrey", &shades::coolGrey},
    {u"red200", &shades::red200},
    {u"red400", &shades::red400},
    {u"red900", &shades::red900},
    {u"orange50", &shades::orange50},
    {u"orange200", &shades::orange200},
    {u"orange400", &shades::orange400},
    {u"orange700", &shades::orange700},
    {u"orange800", &shades::orange800},
    {u"green50", &shades::green50},
    {u"green400", &shades::green400},
    {u"green900", &shades::green900},
    {u"indigo400", &shades::indigo400},
    {u"indigo900", &shades::indigo900},
    {u"purple", &shades::purple},
    {u"blueGrey", &shades::blueGrey},
};

// A linear search returning the first token with exactly that name, or nullptr when no token
// matches, the empty name included.
const QColor *colourNamed(QStringView name)
{
    for (const Token &token : tokens)
        if (token.name == name)
            return token.colour;
    return nullptr;
}

bool isNameCharacter(QChar c)
{
    // Letters and digits only, so a name such as "grey300" ends at the first other character, such
    // as a semicolon or space.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

bool isNumberCharacter(QChar c)
{
    // Digits and the decimal point make up the opacity written after a slash, as in "0.5".
    return (c >= u'0' && c <= u'9') || c == u'.';
}

} // namespace

namespace theme {

QString sheet(QStringView text)
{
    // Text is copied in pieces: from done up to each "@", then the replacement; what follows the
    // last replacement is appended at the end.
    QString result;
    result.reserve(text.size());
    qsizetype done = 0;
    for (qsizetype at = text.indexOf(u'@'); at >= 0; at = text.indexOf(u'@', at + 1)) {
        qsizetype end = at + 1;
        while (end < text.size() && isNameCharacter(text[end]))
            ++end;
        const QColor *colour = colourNamed(text.sliced(at + 1, end - at - 1));
        // An unknown name is warned about and left in the output as written, because done is not
        // advanced past it; the search resumes at the next character.
        if (!colour) {
            qWarning("Style sheet: no colour named \"%s\"", qPrintable(text.sliced(at, end - at).toString()));
            continue;
        }
        qsizetype alphaEnd = end;
        // An opacity follows only when a slash is directly followed by a digit or a point:
        // "@indigo/0.5" takes one, while "@indigo/x" keeps "/x" as written after the colour.
        if (alphaEnd + 1 < text.size() && text[alphaEnd] == u'/' && isNumberCharacter(text[alphaEnd + 1])) {
            ++alphaEnd;
            while (alphaEnd < text.size() && isNumberCharacter(text[alphaEnd]))
                ++alphaEnd;
        }
        result += text.sliced(done, at - done);
        if (alphaEnd == end) {
            // Without an opacity the token becomes the colour's name in the "#rrggbb" form.
            result += colour->name();
        } else {
            // With one, "@indigo/0.5" becomes "rgba(r, g, b, 0.5)" with the constant's red, green
            // and blue and the opacity text copied unchanged.
            result += u"rgba(%1, %2, %3, %4)"_s.arg(colour->red())
                          .arg(colour->green())
                          .arg(colour->blue())
                          .arg(text.sliced(end + 1, alphaEnd - end - 1));
        }
        done = alphaEnd;
        // Resumes the search right after the consumed token, since the loop looks again from at
        // plus 1.
        at = alphaEnd - 1;
    }
    result += text.sliced(done);
    return result;
}

QPalette palette()
{
    // Tones of the deep purple seed: primary 40, its container 90, surfaces 98 and 95, outline 50.
    const QColor primary = QColor::fromRgba(0xFF65558F);
    const QColor onPrimary = colours::white;
    const QColor surface = QColor::fromRgba(0xFFFEF7FF);
    const QColor surfaceContainer = QColor::fromRgba(0xFFF3EDF7);
    const QColor onSurface = colours::onSurface;
    const QColor onSurfaceVariant = colours::onSurfaceVariant;
    const QColor outline = QColor::fromRgba(0xFF79747E);
    const QColor secondaryContainer = QColor::fromRgba(0xFFE8DEF8);

    QPalette result;
    // The window surface is the seed's tone 98; editable bases stay white.
    result.setColor(QPalette::Window, surface);
    result.setColor(QPalette::WindowText, onSurface);
    result.setColor(QPalette::Base, colours::white);
    result.setColor(QPalette::AlternateBase, surfaceContainer);
    result.setColor(QPalette::Text, onSurface);
    result.setColor(QPalette::PlaceholderText, onSurfaceVariant);
    result.setColor(QPalette::Button, surfaceContainer);
    result.setColor(QPalette::ButtonText, primary);
    result.setColor(QPalette::BrightText, colours::white);
    result.setColor(QPalette::Highlight, primary);
    result.setColor(QPalette::HighlightedText, onPrimary);
    // Tooltips are inverted: light text on the dark on-surface colour.
    result.setColor(QPalette::ToolTipBase, onSurface);
    result.setColor(QPalette::ToolTipText, surface);
    result.setColor(QPalette::Link, primary);
    result.setColor(QPalette::LinkVisited, primary);
    result.setColor(QPalette::Light, colours::white);
    result.setColor(QPalette::Midlight, secondaryContainer);
    result.setColor(QPalette::Mid, outline);
    result.setColor(QPalette::Dark, onSurfaceVariant);
    result.setColor(QPalette::Shadow, colours::black);
    QColor disabledText = colours::onSurface;
    // An alpha of 97 out of 255 dims disabled text to about 38% of the on-surface colour.
    disabledText.setAlpha(97);
    // Only these three text roles get a disabled colour; every other role keeps the same colour
    // when disabled.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        result.setColor(QPalette::Disabled, role, disabledText);
    return result;
}

namespace {

QString roleName(Role role)
{
    // The names are the values stored in the "role" property; None yields an empty string, which
    // roleOf never matches.
    switch (role) {
    case Role::Filled:
        return u"filled"_s;
    case Role::Primary:
        return u"primary"_s;
    case Role::Text:
        return u"text"_s;
    case Role::Icon:
        return u"icon"_s;
    case Role::Page:
        return u"page"_s;
    case Role::None:
        break;
    }
    return {};
}

// The style sheet a role puts first in its widget's own. The selectors name the widget's class alone: the widget's
// own rules after them win, as a widget's rules win over the application's.
const QString &roleRules(Role role)
{
    // Each rule sheet is run through sheet() once, at the first call, and returned by reference,
    // so that setRole can recognise it at the start of a widget's style sheet.
    static const QString filled = sheet(uR"(
QLineEdit {
    background: @grey300;
    border: none;
    border-radius: 12px;
    padding: 15px 12px;
    font-size: 16px;
    color: @onSurface;
}
)");
    static const QString primary = sheet(uR"(
QPushButton {
    background: @indigo;
    color: white;
    border: none;
    border-radius: 8px;
    padding: 0px 16px;
    font-size: 16px;
}
QPushButton:hover { background: @indigoHovered; }
QPushButton:pressed { background: @indigoPressed; }
QPushButton:focus { border: 2px solid @indigo900; }
QPushButton:disabled { background: @grey400; }
)");
    static const QString text = sheet(uR"(
QPushButton {
    background: transparent;
    border: none;
    border-radius: 20px;
    padding: 8px 12px;
}
QPushButton:hover { background: rgba(0, 0, 0, 0.05); }
QPushButton:pressed { background: rgba(0, 0, 0, 0.10); }
QPushButton:focus { background: rgba(0, 0, 0, 0.08); }
)");
    static const QString icon = sheet(uR"(
QToolButton {
    background: transparent;
    border: none;
    border-radius: 20px;
    padding: 8px;
}
QToolButton:hover { background: rgba(0, 0, 0, 0.08); }
QToolButton:pressed { background: rgba(0, 0, 0, 0.14); }
QToolButton:focus { background: rgba(0, 0, 0, 0.12); }
)");
    // Page and None add no rules: a page is handled by ThemeStyle::polish instead.
    static const QString none;
    switch (role) {
    case Role::Filled:
        return filled;
    case Role::Primary:
        return primary;
    case Role::Text:
        return text;
    case Role::Icon:
        return icon;
    case Role::Page:
    case Role::None:
        break;
    }
    return none;
}

Role roleOf(const QWidget *widget)
{
    // A missing or unknown property value reads as None.
    const QString name = widget->property("role").toString();
    for (const Role role : {Role::Filled, Role::Primary, Role::Text, Role::Icon, Role::Page}) {
        if (name == roleName(role))
            return role;
    }
    return Role::None;
}

bool isPage(const QWidget *widget)
{
    // Both a scroll area and carrying the Page role; any other widget with that role is not
    // treated as a page.
    return qobject_cast<const QScrollArea *>(widget) && roleOf(widget) == Role::Page;
}

// Fusion with the application's thin scroll bars (10 pixels, no arrows, a rounded grey handle inset by 1 on no
// groove) and its pages (scroll areas without frame or filling, nor a filling of the widget they show).
class ThemeStyle final : public QProxyStyle
{
public:
    ThemeStyle() : QProxyStyle(QStyleFactory::create(u"Fusion"_s)) { }

    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        switch (metric) {
        case PM_ScrollBarExtent:
            // Ten pixels across for every scroll bar.
            return 10;
        case PM_ScrollBarSliderMin:
            // The shortest handle, in pixels, however long the scrolled content.
            return 32;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl part,
                         const QWidget *widget) const override
    {
        const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
        if (control != CC_ScrollBar || !bar)
            return QProxyStyle::subControlRect(control, option, part, widget);
        const bool horizontal = bar->orientation == Qt::Horizontal;
        const QRect whole = bar->rect;
        const int length = horizontal ? whole.width() : whole.height();
        int handle = length;
        // When minimum equals maximum nothing scrolls and the handle fills the whole length.
        if (bar->maximum != bar->minimum) {
            const qint64 range = qint64(bar->maximum) - bar->minimum;
            // The handle takes the share of the length that a page is of the whole: length 200,
            // range 0 to 300 and page step 100 give 100 × 200 / 400 = 50 pixels.
            handle = int(qint64(bar->pageStep) * length / (range + bar->pageStep));
            const int shortest = proxy()->pixelMetric(PM_ScrollBarSliderMin, bar, widget);
            // Handles shorter than the minimum are lengthened to it, and ranges above half the
            // largest int use the minimum directly; a bar shorter than that minimum still caps the
            // handle at its length.
            if (handle < shortest || range > INT_MAX / 2)
                handle = shortest;
            handle = qMin(handle, length);
        }
        // The position is mapped onto the length the handle can travel: in the example, value 150
        // of 300 over 150 pixels places the handle at 75.
        const int start = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, length - handle,
                                                  bar->upsideDown);
        const auto along = [&](int from, int size) {
            return horizontal ? QRect(whole.left() + from, whole.top(), size, whole.height())
                              : QRect(whole.left(), whole.top() + from, whole.width(), size);
        };
        QRect rect;
        switch (part) {
        case SC_ScrollBarSlider:
            rect = along(start, handle);
            break;
        case SC_ScrollBarSubPage:
            rect = along(0, start);
            break;
        case SC_ScrollBarAddPage:
            rect = along(start + handle, length - start - handle);
            break;
        case SC_ScrollBarGroove:
            rect = whole;
            break;
        default: // the arrows, and the first and last buttons: none
            break;
        }
        // Mirrored for right-to-left layouts, so a horizontal bar runs from the right there.
        return visualRect(bar->direction, whole, rect);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override
    {
        const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
        if (control != CC_ScrollBar || !bar) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        // Only the handle is drawn: no groove, no page areas and no arrows.
        if (!(bar->subControls & SC_ScrollBarSlider))
            return;
        // Darker while the pointer is over the handle or it is held down.
        const bool active
            = (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & (State_MouseOver | State_Sunken));
        // The 1-pixel inset leaves a margin around the handle; a bar too small for it draws
        // nothing.
        const QRectF handle = QRectF(subControlRect(control, bar, SC_ScrollBarSlider, widget)).adjusted(1, 1, -1, -1);
        if (handle.isEmpty())
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(active ? shades::grey500 : shades::grey400);
        painter->drawRoundedRect(handle, 4, 4);
        painter->restore();
    }

    void polish(QWidget *widget) override
    {
        QProxyStyle::polish(widget);
        // Runs for every polished widget, before the page handling, which returns early.
        wheel_fields::guard(widget);
        // Strips the frame and background filling so that a page shows the window behind it.
        if (auto *area = qobject_cast<QScrollArea *>(widget); area && isPage(area)) {
            area->setFrameShape(QFrame::NoFrame);
            area->viewport()->setAutoFillBackground(false);
            if (QWidget *shown = area->widget())
                shown->setAutoFillBackground(false);
            return;
        }
        // The widget a page shows, placed in it after the page was polished.
        const QWidget *port = widget->parentWidget();
        if (port && port->objectName() == u"qt_scrollarea_viewport"_s && isPage(port->parentWidget()))
            widget->setAutoFillBackground(false);
    }
    using QProxyStyle::polish;
};

} // namespace

void setRole(QWidget *widget, Role role)
{
    // The widget's own rules are what remains after the previous role's rules are removed from the
    // front.
    QString own = widget->styleSheet();
    if (const QString &previous = roleRules(roleOf(widget)); !previous.isEmpty() && own.startsWith(previous))
        own.remove(0, previous.size());
    // Role::None clears the property, so roleOf then reads None.
    widget->setProperty("role", role == Role::None ? QVariant() : QVariant(roleName(role)));
    const QString wanted = roleRules(role) + own;
    // The style sheet is set only when it changes, which avoids repolishing a widget whose role is
    // set again to the same one.
    if (wanted != widget->styleSheet())
        widget->setStyleSheet(wanted);
}

void setOwnStyleSheet(QWidget *widget, const QString &own)
{
    // Replaces the widget's own rules entirely, keeping its role's rules first.
    widget->setStyleSheet(roleRules(roleOf(widget)) + own);
}

void apply(QApplication &application)
{
    // The application takes ownership of the style; the palette is set afterwards because changing
    // the style can reset the application palette.
    application.setStyle(new ThemeStyle());
    application.setPalette(palette());
}

} // namespace theme
