// A leak made on purpose in the game's own code, run from Qt's event loop as every click of
// the view tests is. The sanitizer run must report it: the suppressions may cover memory that
// the libraries below the game keep for the life of the process, never a leak of ours that
// merely has Qt's frames further down its stack.
#include <QApplication>
#include <QTimer>

namespace {

char* volatile dropped = nullptr;

void leakFourThousandBytes() {
    dropped = new char[4000];
    dropped[0] = 1;
    dropped = nullptr;  // nothing points at it any more
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QTimer::singleShot(0, [] {
        leakFourThousandBytes();
        QCoreApplication::quit();
    });
    return QApplication::exec();
}
