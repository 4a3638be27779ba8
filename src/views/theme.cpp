#include "views/theme.h"

#include <QApplication>
#include <QStyleFactory>

using namespace Qt::StringLiterals;

namespace theme {

QPalette palette()
{
    // Tones of the deep purple seed: primary 40, its container 90, surfaces 98 and 95, outline 50.
    const QColor primary = QColor::fromRgba(0xFF65558F);
    const QColor onPrimary = colours::white;
    const QColor surface = QColor::fromRgba(0xFFFEF7FF);
    const QColor surfaceContainer = QColor::fromRgba(0xFFF3EDF7);
    const QColor onSurface = QColor::fromRgba(0xFF1D1B20);
    const QColor onSurfaceVariant = QColor::fromRgba(0xFF49454F);
    const QColor outline = QColor::fromRgba(0xFF79747E);
    const QColor secondaryContainer = QColor::fromRgba(0xFFE8DEF8);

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
    result.setColor(QPalette::ToolTipBase, onSurface);
    result.setColor(QPalette::ToolTipText, surface);
    result.setColor(QPalette::Link, primary);
    result.setColor(QPalette::LinkVisited, primary);
    result.setColor(QPalette::Light, colours::white);
    result.setColor(QPalette::Midlight, secondaryContainer);
    result.setColor(QPalette::Mid, outline);
    result.setColor(QPalette::Dark, onSurfaceVariant);
    result.setColor(QPalette::Shadow, colours::black);
    const QColor disabledText = QColor(0x1D, 0x1B, 0x20, 97);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        result.setColor(QPalette::Disabled, role, disabledText);
    return result;
}

QString styleSheet()
{
    return uR"(
QLineEdit[role="filled"] {
    background: #E0E0E0;
    border: none;
    border-radius: 12px;
    padding: 15px 12px;
    font-size: 16px;
    color: #1D1B20;
}
QPushButton[role="primary"] {
    background: #3F51B5;
    color: white;
    border: none;
    border-radius: 8px;
    padding: 0px 16px;
    font-size: 16px;
}
QPushButton[role="primary"]:hover { background: #4A5CC0; }
QPushButton[role="primary"]:pressed { background: #3546A0; }
QPushButton[role="primary"]:focus { border: 2px solid #1A237E; }
QPushButton[role="primary"]:disabled { background: #BDBDBD; }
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
QScrollArea[role="page"], QScrollArea[role="page"] > QWidget#qt_scrollarea_viewport > QWidget {
    background: transparent;
    border: none;
}
)"_s;
}

void apply(QApplication &application)
{
    application.setStyle(QStyleFactory::create(u"Fusion"_s));
    application.setPalette(palette());
    application.setStyleSheet(styleSheet());
}

} // namespace theme
