// The floor of the start-up benchmark: an empty Qt Widgets main window of the application's size, started the
// way the application starts.

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Ourlette"));
    window.resize(1100, 760);
    window.show();
    return application.exec();
}
