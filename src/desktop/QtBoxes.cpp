#include "desktop/QtBoxes.h"

#include <QApplication>
#include <QCoreApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QWindow>
#include <string>

#include "desktop/ViewStyle.h"

namespace vq::desktop {

QWidget* QtBoxes::owner() const {
    QWidget* w = owner_ ? owner_() : nullptr;
    return w != nullptr ? w : QApplication::activeWindow();
}

namespace {

// Moves the box so that its frame stands centred over the owner's.
void centre(QDialog& box, const QWidget& owner) {
    QRect where = box.frameGeometry();
    where.moveCenter(owner.frameGeometry().center());
    box.move(where.topLeft());  // a window's position is its frame's
}

// Opens a box modal, centred over the screen that opened it. Qt would place it from the size it
// has before it is shown, which a message box changes as it shows: so the box is shown first,
// then moved before the event loop runs, which the player never sees. A window manager frames
// the box a moment later, title bar and all; whenever the frame's size changes the box is
// centred again, so that it stands centred as a whole, not its contents with the title bar
// on top. A box the player drags keeps its size, and stays where they put it.
int runCentred(QDialog& box, QWidget* owner) {
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    if (owner != nullptr) {
        centre(box, *owner);
        if (QWindow* window = box.windowHandle()) {
            auto centredSize = std::make_shared<QSize>(box.frameGeometry().size());
            // The screen may go while its box is open (its window destroyed from outside).
            const auto recentre = [&box, screen = QPointer<QWidget>(owner), centredSize] {
                if (screen != nullptr && box.frameGeometry().size() != *centredSize) {
                    *centredSize = box.frameGeometry().size();
                    centre(box, *screen);
                }
            };
            QObject::connect(window, &QWindow::xChanged, &box, recentre);
            QObject::connect(window, &QWindow::yChanged, &box, recentre);
            QObject::connect(window, &QWindow::widthChanged, &box, recentre);
            QObject::connect(window, &QWindow::heightChanged, &box, recentre);
        }
    }
    return box.exec();
}

}  // namespace

void QtBoxes::showBox(int icon, const std::string& text, const std::string& title) const {
    QWidget* parent = owner();
    QMessageBox box(static_cast<QMessageBox::Icon>(icon), QString::fromStdString(title),
                    displayText(text), QMessageBox::Ok, parent);
    runCentred(box, parent);
}

void QtBoxes::information(const std::string& text, const std::string& title) {
    showBox(QMessageBox::Information, text, title);
}

void QtBoxes::message(const std::string& text, const std::string& title) {
    showBox(QMessageBox::NoIcon, text, title);
}

std::string QtBoxes::input(const std::string& prompt, const std::string& title) {
    QWidget* parent = owner();
    QInputDialog box(parent);
    box.setWindowTitle(QString::fromStdString(title));
    box.setLabelText(QString::fromStdString(prompt));
    box.setInputMode(QInputDialog::TextInput);
    box.setTextValue(QString());
    if (runCentred(box, parent) != QDialog::Accepted) {
        return {};
    }
    return box.textValue().toStdString();
}

void QtBoxes::beep() {
    QApplication::beep();
}

void QtExit::exitProgram() {
    QCoreApplication::exit(0);
}

}  // namespace vq::desktop
