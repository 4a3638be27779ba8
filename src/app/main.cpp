#include "views/my_app.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    MyApp::prepareApplication(application);
    MyApp window;
    window.show();
    return application.exec();
}
