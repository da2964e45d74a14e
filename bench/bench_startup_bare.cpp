// The baseline of the start-up benchmark: the least a Qt Widgets program does
// to open a main window the size of the program's, 702 x 425, and quit when
// it is closed.

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(702, 425);
    window.show();
    return app.exec();
}
