// The reference for the game's start-up time and memory: the least a Qt Widgets program does
// to put a titled window on the screen.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal Qt Window"));
    window.show();
    return QApplication::exec();
}
