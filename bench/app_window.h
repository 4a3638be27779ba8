#pragma once

// The application's root window as the benchmarks of real screens make it.

#include "views/base/message_area.h"
#include "views/widgets/navigator.h"

#include <QMainWindow>
#include <QSize>

namespace benchsupport {

// Titles and sizes `window`, gives it a page stack and makes it the messages' window; returns the page stack.
inline Navigator *frameWindow(QMainWindow &window, QSize size = QSize(1100, 760))
{
    window.setWindowTitle(QStringLiteral("Ourlette"));
    window.resize(size);
    auto *navigator = new Navigator(&window);
    window.setCentralWidget(navigator);
    MessageArea::setRootWindow(&window);
    return navigator;
}

} // namespace benchsupport
