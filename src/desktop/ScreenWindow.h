#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "desktop/ScreenAccessible.h"
#include "shell/Screen.h"

class QMenuBar;
class QPushButton;
class QAction;

namespace vq::desktop {

class GameHost;

// The client area of a screen: paints the screen's background and lightweight controls and
// forwards the clicks that no button takes.
class ClientArea : public QWidget {
    Q_OBJECT
public:
    ClientArea(Screen& screen, GameHost& host, QWidget* parent);

    Screen& screen() { return screen_; }
    // The labels, pictures and pips it paints, as screen readers meet them.
    PaintedItems& paintedItems() { return painted_; }
    // A click on the surface by the mouse: the screen's click at `at`, run as an input.
    void clickAt(TwipPoint at);
    // A reader's command on one of its items (Screen::performAction), run as an input.
    void perform(const std::string& control, const std::string& action);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    Screen& screen_;
    GameHost& host_;
    PaintedItems painted_{*this};
};

// One screen as a top-level window: its menu bar above its client area, its buttons on it.
// The window only shows the screen's values and forwards input; the screen holds every rule.
class ScreenWindow : public QWidget {
    Q_OBJECT
public:
    ScreenWindow(Screen& screen, GameHost& host);
    ~ScreenWindow() override;

    Screen& screen() { return screen_; }
    ClientArea* clientArea() { return client_; }
    QMenuBar* menuBar() { return menuBar_; }
    QPushButton* button(const std::string& name) const;
    QAction* menuItem(const std::string& name) const;

    // Repaints when the screen's controls have changed since the last look.
    void sync();
    // Paints the screen as it stands before returning, whatever is pending.
    void paintNow();
    // Shows the window where its screen opens, in front, with the focus on its first button.
    void showInFront();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildButtons();

    Screen& screen_;
    GameHost& host_;
    QMenuBar* menuBar_ = nullptr;
    ClientArea* client_ = nullptr;
    std::map<std::string, QPushButton*> buttons_;
    std::map<std::string, QAction*> menuItems_;
    QPushButton* firstFocus_ = nullptr;
    // The button that had the focus before the menu bar took it, for Escape to give it back.
    QPointer<QWidget> focusBeforeMenus_;
    QMetaObject::Connection focusWatch_;
    std::uint64_t shownRevision_ = UINT64_MAX;
};

}  // namespace vq::desktop
