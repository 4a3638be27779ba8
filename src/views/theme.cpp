/*
 * Builds the application's look: a palette of fixed colours, a style sheet whose @name and
 * @name/alpha tokens are replaced by named colour constants, and apply(), which installs the
 * Fusion style, then the palette, then the sheet. sheet() finds names by a linear scan of the
 * tokens table; a name it cannot find is warned about and left in the text as written.
 */
#include "views/theme.h"

#include "views/widgets/shades.h"

#include <QApplication>
#include <QStyleFactory>

using namespace Qt::StringLiterals;

namespace {

// A name a style sheet may write after @, and the constant it stands for; the pointer keeps the
// table constexpr.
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

// Linear scan; the first entry whose name equals the whole of `name` wins, and no match gives
// null.
const QColor *colourNamed(QStringView name)
{
    for (const Token &token : tokens)
        if (token.name == name)
            return token.colour;
    return nullptr;
}

// ASCII letters and digits only, so a name ends at the first other character: in "@indigo900;" the
// name is "indigo900", not "indigo".
bool isNameCharacter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// Digits and dots, enough for an opacity such as 0.08.
bool isNumberCharacter(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == u'.';
}

} // namespace

namespace theme {

QString sheet(QStringView text)
{
    QString result;
    result.reserve(text.size());
    qsizetype done = 0;
    // Each search starts after the previous token: at the next character for an unknown name, at
    // the end of a replaced one.
    for (qsizetype at = text.indexOf(u'@'); at >= 0; at = text.indexOf(u'@', at + 1)) {
        qsizetype end = at + 1;
        while (end < text.size() && isNameCharacter(text[end]))
            ++end;
        // The characters between @ and the first non-name character; a bare @ yields a name found
        // in no token.
        const QColor *colour = colourNamed(text.sliced(at + 1, end - at - 1));
        if (!colour) {
            qWarning("Style sheet: no colour named \"%s\"", qPrintable(text.sliced(at, end - at).toString()));
            // done is not moved, so the unknown token is copied unchanged with the next stretch of
            // text.
            continue;
        }
        qsizetype alphaEnd = end;
        // An opacity only when / is followed by at least one number character; the first condition
        // keeps text[alphaEnd + 1] inside the text.
        if (alphaEnd + 1 < text.size() && text[alphaEnd] == u'/' && isNumberCharacter(text[alphaEnd + 1])) {
            ++alphaEnd;
            while (alphaEnd < text.size() && isNumberCharacter(text[alphaEnd]))
                ++alphaEnd;
        }
        // The plain text between the previous token and this one, copied as is.
        result += text.sliced(done, at - done);
        if (alphaEnd == end) {
            // With no opacity the colour goes in as its name, "#rrggbb".
            result += colour->name();
        } else {
            // "@indigo/0.08" becomes "rgba(r, g, b, 0.08)", with the colour's own channels and the
            // opacity text copied as written.
            result += u"rgba(%1, %2, %3, %4)"_s.arg(colour->red())
                          .arg(colour->green())
                          .arg(colour->blue())
                          .arg(text.sliced(end + 1, alphaEnd - end - 1));
        }
        done = alphaEnd;
        // The loop's next search starts at alphaEnd, just past the token.
        at = alphaEnd - 1;
    }
    // Whatever follows the last replaced token, or the whole text when none was replaced.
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

    // Each role set without a group applies to every group; the disabled texts are overridden
    // afterwards.
    QPalette result;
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
    // Tooltips inverted: surface-coloured text on the dark onSurface.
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
    disabledText.setAlpha(97);
    // Only these three roles differ when disabled: the same text colour, made partly transparent.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        result.setColor(QPalette::Disabled, role, disabledText);
    return result;
}

QString styleSheet()
{
    // The role property picks the rule; @-tokens are turned into colours by sheet() once, when the
    // sheet is built.
    return sheet(uR"(
QLineEdit[role="filled"] {
    background: @grey300;
    border: none;
    border-radius: 12px;
    padding: 15px 12px;
    font-size: 16px;
    color: @onSurface;
}
QPushButton[role="primary"] {
    background: @indigo;
    color: white;
    border: none;
    border-radius: 8px;
    padding: 0px 16px;
    font-size: 16px;
}
QPushButton[role="primary"]:hover { background: @indigoHovered; }
QPushButton[role="primary"]:pressed { background: @indigoPressed; }
QPushButton[role="primary"]:focus { border: 2px solid @indigo900; }
QPushButton[role="primary"]:disabled { background: @grey400; }
QPushButton[role="text"] {
    background: transparent;
    border: none;
    border-radius: 20px;
    padding: 8px 12px;
}
QPushButton[role="text"]:hover { background: rgba(0, 0, 0, 0.05); }
QPushButton[role="text"]:pressed { background: rgba(0, 0, 0, 0.10); }
QPushButton[role="text"]:focus { background: rgba(0, 0, 0, 0.08); }
QToolButton[role="icon"] {
    background: transparent;
    border: none;
    border-radius: 20px;
    padding: 8px;
}
QToolButton[role="icon"]:hover { background: rgba(0, 0, 0, 0.08); }
QToolButton[role="icon"]:pressed { background: rgba(0, 0, 0, 0.14); }
QToolButton[role="icon"]:focus { background: rgba(0, 0, 0, 0.12); }
QScrollBar { background: transparent; border: none; margin: 0px; }
QScrollBar:vertical { width: 10px; }
QScrollBar:horizontal { height: 10px; }
QScrollBar::handle { background: @grey400; border-radius: 4px; margin: 1px; }
QScrollBar::handle:hover, QScrollBar::handle:pressed { background: @grey500; }
QScrollBar::handle:vertical { min-height: 32px; }
QScrollBar::handle:horizontal { min-width: 32px; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; border: none; background: none; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }
QScrollArea[role="page"], QScrollArea[role="page"] > QWidget#qt_scrollarea_viewport > QWidget {
    background: transparent;
    border: none;
}
)");
}

void apply(QApplication &application)
{
    // The style first: switching styles sets the application palette back to its defaults, so the
    // palette set after it is the one in force.
    application.setStyle(QStyleFactory::create(u"Fusion"_s));
    application.setPalette(palette());
    // Last, so its rules are drawn over the palette for the widgets and properties they name.
    application.setStyleSheet(styleSheet());
}

} // namespace theme
