#include "platform/allocator.h"
#include "views/my_app.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    allocator::keepHeapTrimmed();
    QApplication application(argc, argv);
    MyApp::prepareApplication(application);
    MyApp window;
    window.show();
    return application.exec();
}
