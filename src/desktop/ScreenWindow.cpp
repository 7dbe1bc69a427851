#include "desktop/ScreenWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <vector>

#include "desktop/GameHost.h"
#include "desktop/QtBoxes.h"
#include "desktop/QtPictures.h"
#include "desktop/ViewStyle.h"
#include "desktop/X11Window.h"
#include "shell/Trace.h"

namespace vq::desktop {

namespace {

const QPixmap* pixmapOf(const Picture& picture) {
    const auto* data = dynamic_cast<const QtPicture*>(picture.data.get());
    return data != nullptr ? &data->pixmap() : nullptr;
}

void paintLabel(QPainter& p, const Label& label) {
    const QRect r = qtRect(label.rect());
    p.save();
    p.setClipRect(r);  // text below the label's bottom is cut off
    p.setFont(qtFont(label.font()));
    p.setPen(qtColor(label.color()));
    const Qt::Alignment align =
        (label.align() == TextAlign::Center ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop;
    p.drawText(r, static_cast<int>(align.toInt()) | Qt::TextWordWrap, displayText(label.caption()));
    p.restore();
}

}  // namespace

ClientArea::ClientArea(Screen& screen, GameHost& host, QWidget* parent)
    : QWidget(parent), screen_(screen), host_(host) {
    setFixedSize(pixelSize(screen.design().client));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    if (screen.design().cursor == Cursor::Crosshair) {
        setCursor(Qt::CrossCursor);
    }
}

void ClientArea::paintEvent(QPaintEvent* /*event*/) {
    struct Painted {
        ~Painted() { Trace::mark("paint"); }
    } painted;
    QPainter p(this);
    const Form* form = screen_.form();
    if (form == nullptr) {
        p.fillRect(rect(), qtColor(Color::of(SystemColor::ButtonFace)));
        return;
    }
    p.fillRect(rect(), qtColor(form->backColor()));
    // Pictures without a rendition for a scaled-up screen are scaled smoothly.
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (const QPixmap* bg = pixmapOf(form->background())) {
        // Unscaled, from the top-left corner.
        p.drawPixmap(QRect(QPoint(0, 0), bg->deviceIndependentSize().toSize()), *bg);
    }
    for (const auto& control : form->controls()) {
        if (!control->visible()) {
            continue;
        }
        switch (control->kind()) {
            case ControlKind::Label:
                paintLabel(p, static_cast<const Label&>(*control));
                break;
            case ControlKind::Shape:
                p.fillRect(qtRect(control->rect()),
                           qtColor(static_cast<const Shape&>(*control).fill()));
                break;
            case ControlKind::Image: {
                const auto& box = static_cast<const ImageBox&>(*control);
                if (const QPixmap* pm = pixmapOf(box.picture())) {
                    const QRect at = qtRect(box.rect());
                    p.drawPixmap(QRect(at.topLeft(), pm->deviceIndependentSize().toSize()), *pm);
                }
                break;
            }
        }
    }
}

void ClientArea::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    Trace::mark("click");
    clickAt(twipsAt(event->position()));
}

void ClientArea::clickAt(TwipPoint at) {
    host_.dispatch([this, at] { screen_.clickClient(at); });
}

void ClientArea::perform(const std::string& control, const std::string& action) {
    host_.dispatch([this, &control, &action] { screen_.performAction(control, action); });
}

// A quick second click is a click of its own: players fire fast.
void ClientArea::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

ScreenWindow::ScreenWindow(Screen& screen, GameHost& host)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), screen_(screen), host_(host) {
    installAccessibleFactory();
    setWindowTitle(QString::fromUtf8(kCaption));
    setAccessibleDescription(QString::fromStdString(screen.accessibleDescription()));
    setObjectName(QString::fromUtf8(screen.design().name));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);  // no resizing
    menuBar_ = new QMenuBar(this);
    menuBar_->setNativeMenuBar(false);
    client_ = new ClientArea(screen, host, this);
    layout->setMenuBar(menuBar_);
    layout->addWidget(client_);
    menuBar_->installEventFilter(this);
    focusWatch_ =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
            if (now == menuBar_ && old != nullptr && old != menuBar_ && old->window() == this) {
                focusBeforeMenus_ = old;
            }
        });
    buildMenus();
    buildButtons();
}

// The focus moves as the window closes, after this window's own parts are gone: it is watched
// no more from here on.
ScreenWindow::~ScreenWindow() {
    disconnect(focusWatch_);
}

void ScreenWindow::buildMenus() {
    for (const MenuDesign& m : screen_.design().menus) {
        QMenu* menu = menuBar_->addMenu(QString::fromUtf8(m.caption));
        menu->setObjectName(QString::fromUtf8(m.name));
        // Readers name an open menu after its title ("Help menu"), from an object of the role
        // "menu" around its items; Qt 6.4 has no such role to give (its open menu is a nameless
        // "popup menu"). The menu takes its title as its name, and tells readers its title as a
        // menu as it opens, before they read the item that takes the focus.
        const QString title = QString::fromUtf8(m.caption).remove(QLatin1Char('&'));
        menu->setAccessibleName(title);
        connect(menu, &QMenu::aboutToShow, this,
                [this, title] { tellReaders(this, title + QStringLiteral(" menu")); });
        for (const MenuItemDesign& item : m.items) {
            QAction* action = menu->addAction(QString::fromUtf8(item.caption));
            action->setObjectName(QString::fromUtf8(item.name));
            action->setEnabled(item.enabled);
            if (item.ctrlX) {
                action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
                action->setShortcutContext(Qt::WindowShortcut);
            }
            const std::string name = item.name;
            connect(action, &QAction::triggered, this, [this, name] {
                host_.dispatch([this, name] { screen_.chooseMenuItem(name); });
            });
            menuItems_[item.name] = action;
        }
    }
}

void ScreenWindow::buildButtons() {
    for (const ButtonDesign& b : screen_.design().buttons) {
        auto* button = new QPushButton(QString::fromUtf8(b.caption), client_);
        button->setObjectName(QString::fromUtf8(b.name));
        button->setGeometry(qtRect(b.rect));
        button->setEnabled(b.enabled);
        button->setAutoDefault(true);  // Enter presses the button that has the focus
        button->setAccessibleDescription(QString::fromUtf8(b.description));
        const std::string name = b.name;
        connect(button, &QPushButton::clicked, this,
                [this, name] { host_.dispatch([this, name] { screen_.clickButton(name); }); });
        buttons_[b.name] = button;
    }
    const std::vector<const ButtonDesign*> order = focusOrder(screen_.design());
    for (std::size_t i = 1; i < order.size(); ++i) {
        setTabOrder(buttons_[order[i - 1]->name], buttons_[order[i]->name]);
    }
    if (!order.empty()) {
        firstFocus_ = buttons_[order.front()->name];
    }
}

QPushButton* ScreenWindow::button(const std::string& name) const {
    auto it = buttons_.find(name);
    return it == buttons_.end() ? nullptr : it->second;
}

QAction* ScreenWindow::menuItem(const std::string& name) const {
    auto it = menuItems_.find(name);
    return it == menuItems_.end() ? nullptr : it->second;
}

void ScreenWindow::sync() {
    const Form* form = screen_.form();
    if (form != nullptr && form->revision() != shownRevision_) {
        if (const auto places = form->changesSince(shownRevision_)) {
            // A pixel around each place: a box a third of a pixel off the grid rounds outward.
            for (const TwipRect& r : *places) {
                client_->update(qtRect(r).adjusted(-1, -1, 1, 1));
            }
        } else {
            client_->update();
        }
        shownRevision_ = form->revision();
        client_->paintedItems().update();
    }
}

void ScreenWindow::paintNow() {
    if (const Form* form = screen_.form()) {
        shownRevision_ = form->revision();  // all of it is painted now
    }
    if (isVisible()) {
        client_->repaint();
    }
    client_->paintedItems().update();
}

void ScreenWindow::showInFront() {
    sync();
    adjustSize();
    if (screen_.design().placement == Placement::Centred) {
        const QScreen* where = QGuiApplication::primaryScreen();
        if (where != nullptr) {
            const QRect avail = where->availableGeometry();
            move(avail.x() + (avail.width() - width()) / 2,
                 avail.y() + (avail.height() - height()) / 2);
        }
    }
    if (!testAttribute(Qt::WA_WState_Created)) {
        keepOutOfTaskbar(this);
    }
    show();
    raise();
    activateWindow();
    if (firstFocus_ != nullptr) {
        firstFocus_->setFocus(Qt::OtherFocusReason);
    }
}

// The player went to another window or came back: a screen that waits for them (the round)
// keeps game time still meanwhile.
void ScreenWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && screen_.loaded()) {
        host_.windowActivationChanged(*this);
    }
}

// A number key that no button took, from the top row or the keypad: the screen decides whether
// it means anything (on the street, in keyboard play, a shot).
void ScreenWindow::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() >= Qt::Key_1 && event->key() <= Qt::Key_9 && mods == Qt::NoModifier) {
        const int number = event->key() - Qt::Key_0;
        if (!event->isAutoRepeat()) {  // a key held down is one shot, as a button held is
            host_.dispatch([this, number] { screen_.pressNumberKey(number); });
        }
        event->accept();
        return;
    }
    // F10 opens the menu bar's first menu, as on the desktops players of screen readers know;
    // the arrows go on from there.
    if (event->key() == Qt::Key_F10 && mods == Qt::NoModifier && !menuBar_->actions().isEmpty()) {
        menuBar_->setActiveAction(menuBar_->actions().constFirst());
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Escape in the menu bar with no menu open leaves it for the button that had the focus before
// (the first button if none did). Qt's own way loses track of that button once a second menu
// has been opened from the keyboard (Alt+M, Escape, Alt+H, Escape): the menu bar then kept the
// focus, and Enter and Space did nothing until Tab.
bool ScreenWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == menuBar_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        QApplication::activePopupWidget() == nullptr) {
        QWidget* back = focusBeforeMenus_ != nullptr ? focusBeforeMenus_.data() : firstFocus_;
        if (back != nullptr && back->isEnabled() && back->isVisible()) {
            back->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The window manager's close (such as Alt+F4) unloads the screen like any other unload.
void ScreenWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    host_.dispatch([this] { host_.unloadFromWindow(screen_.id()); });
}

}  // namespace vq::desktop
