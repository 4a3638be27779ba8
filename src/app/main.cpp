/*
 * Keeps the heap trimmed, prepares the application, shows the main window and arms the smoke run
 * before entering the event loop.
 */
#include "platform/allocator.h"
#include "smoke_run.h"
#include "views/shell/my_app.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    allocator::keepHeapTrimmed();
    QApplication application(argc, argv);
    MyApp::prepareApplication(application);
    MyApp window;
    window.show();
    smoke_run::startIfAsked(window);
    return application.exec();
}
