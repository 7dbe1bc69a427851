#include "desktop/ScreenAccessible.h"

#include <QAccessibleValueInterface>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "desktop/ScreenWindow.h"
#include "desktop/ViewStyle.h"

namespace vq::desktop {

namespace {

QAccessible::Role qtRole(AccessibleRole role) {
    switch (role) {
        case AccessibleRole::Text:
            return QAccessible::StaticText;
        case AccessibleRole::Heading:
            return QAccessible::Heading;
        case AccessibleRole::Picture:
            return QAccessible::Graphic;
        case AccessibleRole::Meter:
            // Not a progress bar: readers say those in percent ("90 percent"); as text they say
            // the meter's name, "Health: 9 of 10". Its value stays readable for those who ask.
            return QAccessible::StaticText;
    }
    return QAccessible::StaticText;
}

// One painted item: a label, a picture or the health meter; a gangster can be shot from a
// reader's own command, as a click at its middle.
class PaintedItemAccessible : public QAccessibleInterface,
                              public QAccessibleValueInterface,
                              public QAccessibleActionInterface {
public:
    PaintedItemAccessible(PaintedItems& items, std::string key)
        : items_(&items), area_(&items.area()), key_(std::move(key)) {}

    bool isValid() const override { return !area_.isNull() && item() != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return area_ ? area_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return area_ ? QAccessible::queryAccessibleInterface(area_.data()) : nullptr;
    }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        const AccessibleItem* i = item();
        if (i == nullptr) {
            return {};
        }
        switch (t) {
            case QAccessible::Name:
                return displayText(i->name);
            case QAccessible::Value:
                return i->role == AccessibleRole::Meter ? QString::number(i->value) : QString();
            default:
                return {};
        }
    }
    void setText(QAccessible::Text /*t*/, const QString& /*text*/) override {}
    QRect rect() const override {
        const AccessibleItem* i = item();
        if (i == nullptr || area_.isNull()) {
            return {};
        }
        const QRect local = qtRect(i->rect).intersected(area_->rect());
        return QRect(area_->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override {
        const AccessibleItem* i = item();
        return i != nullptr ? qtRole(i->role) : QAccessible::NoRole;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        if (area_.isNull() || !area_->isVisible()) {
            s.invisible = true;
        }
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        const AccessibleItem* i = item();
        if (type == QAccessible::ValueInterface && i != nullptr &&
            i->role == AccessibleRole::Meter) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        if (type == QAccessible::ActionInterface && i != nullptr && !i->action.empty()) {
            return static_cast<QAccessibleActionInterface*>(this);
        }
        return nullptr;
    }

    // QAccessibleActionInterface: what the item offers ("shoot"), done as the mouse does it.
    QStringList actionNames() const override {
        const AccessibleItem* i = item();
        return i != nullptr && !i->action.empty() ? QStringList{QString::fromStdString(i->action)}
                                                  : QStringList{};
    }
    void doAction(const QString& name) override {
        const AccessibleItem* i = item();
        if (i == nullptr || area_.isNull() || name != QString::fromStdString(i->action)) {
            return;
        }
        area_->perform(i->key, i->action);
    }
    QStringList keyBindingsForAction(const QString& /*name*/) const override { return {}; }

    // QAccessibleValueInterface: the meter counts from none to all.
    QVariant currentValue() const override {
        const AccessibleItem* i = item();
        return i != nullptr ? i->value : 0;
    }
    void setCurrentValue(const QVariant& /*value*/) override {}
    QVariant maximumValue() const override {
        const AccessibleItem* i = item();
        return i != nullptr ? i->maximum : 0;
    }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

    const std::string& key() const { return key_; }

private:
    const AccessibleItem* item() const { return area_.isNull() ? nullptr : items_->item(key_); }

    PaintedItems* items_;
    QPointer<ClientArea> area_;
    std::string key_;
};

// The line at a window's foot where the game's announcements show, one at a time: a status bar
// holding one notice. Orca speaks a notice as it shows, and one inside a status bar by its text
// alone, wherever the focus is (on a button, or on the bare street); Orca's "read status bar"
// says the last one again.
class StatusLineAccessible : public QAccessibleInterface {
public:
    // The status bar, or the notice in it.
    enum class Part { Bar, Notice };

    StatusLineAccessible(QWidget* window, Part part) : window_(window), part_(part) {}

    void setSibling(QAccessibleInterface* other) { other_ = other; }
    void setText(const QString& text) { text_ = text; }

    bool isValid() const override { return !window_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return window_ ? window_->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        if (part_ == Part::Notice) {
            return other_;
        }
        return window_ ? QAccessible::queryAccessibleInterface(window_.data()) : nullptr;
    }
    QAccessibleInterface* child(int index) const override {
        return part_ == Part::Bar && index == 0 ? other_ : nullptr;
    }
    int childCount() const override { return part_ == Part::Bar ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return part_ == Part::Bar && child == other_ ? 0 : -1;
    }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (part_ == Part::Bar) {
            return {};
        }
        return t == QAccessible::Name ? text_ : QString();
    }
    void setText(QAccessible::Text /*t*/, const QString& /*text*/) override {}
    QRect rect() const override {
        if (window_.isNull()) {
            return {};
        }
        // The window's bottom line: it is not painted, but a reader's review finds it there.
        const QRect w = window_->geometry();
        return QRect(w.left(), w.bottom(), w.width(), 1);
    }
    QAccessible::Role role() const override {
        return part_ == Part::Bar ? QAccessible::StatusBar : QAccessible::Notification;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        const QAccessibleInterface* notice = part_ == Part::Bar ? other_ : this;
        if (window_.isNull() || !window_->isVisible() ||
            (notice != nullptr && notice->text(QAccessible::Name).isEmpty())) {
            s.invisible = true;
        }
        return s;
    }

private:
    QPointer<QWidget> window_;
    Part part_;
    QAccessibleInterface* other_ = nullptr;
    QString text_;
};

// A screen's window: a window of its own for readers, which announce it with what screen it is
// (its accessible description, from its screen) as it comes on view. A page that is read on
// arrival (a history page) adds its texts to that, so that a reader reads them, in order, before
// the button that has the focus.
class ScreenWindowAccessible : public QAccessibleWidget {
public:
    explicit ScreenWindowAccessible(ScreenWindow* w) : QAccessibleWidget(w, QAccessible::Window) {
        auto* bar = new StatusLineAccessible(w, StatusLineAccessible::Part::Bar);
        auto* notice = new StatusLineAccessible(w, StatusLineAccessible::Part::Notice);
        bar->setSibling(notice);
        notice->setSibling(bar);
        bar_ = QAccessible::registerAccessibleInterface(bar);
        notice_ = QAccessible::registerAccessibleInterface(notice);
    }
    ~ScreenWindowAccessible() override {
        QAccessible::deleteAccessibleInterface(notice_);
        QAccessible::deleteAccessibleInterface(bar_);
    }
    ScreenWindowAccessible(const ScreenWindowAccessible&) = delete;
    ScreenWindowAccessible& operator=(const ScreenWindowAccessible&) = delete;

    QString text(QAccessible::Text t) const override {
        QString said = QAccessibleWidget::text(t);
        if (t != QAccessible::Description) {
            return said;
        }
        Screen& screen = static_cast<ScreenWindow*>(widget())->screen();
        const Form* form = screen.form();
        for (const std::string& name :
             form != nullptr ? screen.readOnArrival() : std::vector<std::string>{}) {
            const Control* control = form->find(name);
            if (control == nullptr || control->kind() != ControlKind::Label) {
                continue;
            }
            const QString caption = displayText(static_cast<const Label*>(control)->caption());
            if (caption.isEmpty()) {
                continue;
            }
            // A voice pauses between the pieces only where a sentence ends ("History, page 2
            // of 4", "Orvando Vescarro").
            if (!said.isEmpty() && !QStringLiteral(".!?:").contains(said.back())) {
                said += QLatin1Char('.');
            }
            said += QLatin1Char('\n') + caption;
        }
        return said;
    }

    // The window's own widgets, then its status line.
    int childCount() const override { return QAccessibleWidget::childCount() + 1; }
    QAccessibleInterface* child(int index) const override {
        const int widgets = QAccessibleWidget::childCount();
        return index == widgets ? QAccessible::accessibleInterface(bar_)
                                : QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == QAccessible::accessibleInterface(bar_)) {
            return QAccessibleWidget::childCount();
        }
        return QAccessibleWidget::indexOfChild(child);
    }

    // Shows `text` as the notice in the status line, anew even when it says what the last one
    // said.
    void announce(const QString& text) {
        auto* notice =
            static_cast<StatusLineAccessible*>(QAccessible::accessibleInterface(notice_));
        notice->setText(text);
        QAccessibleEvent named(notice, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&named);
        QAccessibleEvent shown(notice, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }

private:
    QAccessible::Id bar_ = 0;
    QAccessible::Id notice_ = 0;
};

// A screen's client area: its painted items, then its buttons.
class ClientAreaAccessible : public QAccessibleWidget {
public:
    explicit ClientAreaAccessible(ClientArea* area) : QAccessibleWidget(area, QAccessible::Pane) {}

    int childCount() const override {
        return static_cast<int>(painted().size()) + QAccessibleWidget::childCount();
    }
    QAccessibleInterface* child(int index) const override {
        const std::vector<QAccessibleInterface*> items = painted();
        if (index < 0) {
            return nullptr;
        }
        if (static_cast<std::size_t>(index) < items.size()) {
            return items[static_cast<std::size_t>(index)];
        }
        return QAccessibleWidget::child(index - static_cast<int>(items.size()));
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const std::vector<QAccessibleInterface*> items = painted();
        const auto it = std::find(items.begin(), items.end(), child);
        if (it != items.end()) {
            return static_cast<int>(it - items.begin());
        }
        const int widgetIndex = QAccessibleWidget::indexOfChild(child);
        return widgetIndex < 0 ? -1 : widgetIndex + static_cast<int>(items.size());
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // Buttons lie over the painted surface.
        if (QAccessibleInterface* w = QAccessibleWidget::childAt(x, y)) {
            return w;
        }
        const std::vector<QAccessibleInterface*> items = painted();
        // The last drawn is on top; the window's picture, first, is under everything.
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            if ((*it)->rect().contains(x, y)) {
                return *it;
            }
        }
        return nullptr;
    }

private:
    std::vector<QAccessibleInterface*> painted() const {
        return static_cast<ClientArea*>(widget())->paintedItems().interfaces();
    }
};

QAccessibleInterface* factory(const QString& className, QObject* object) {
    if (className == QLatin1String("vq::desktop::ScreenWindow")) {
        return new ScreenWindowAccessible(static_cast<ScreenWindow*>(object));
    }
    if (className == QLatin1String("vq::desktop::ClientArea")) {
        return new ClientAreaAccessible(static_cast<ClientArea*>(object));
    }
    return nullptr;
}

}  // namespace

void installAccessibleFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}

void tellReaders(QWidget* window, const QString& text) {
    // No reader, no cost worth a test of its own: Qt drops the events while none listens.
    if (qobject_cast<ScreenWindow*>(window) == nullptr) {
        return;
    }
    if (auto* w =
            dynamic_cast<ScreenWindowAccessible*>(QAccessible::queryAccessibleInterface(window))) {
        w->announce(text);
    }
}

PaintedItems::~PaintedItems() {
    for (const auto& [key, id] : ids_) {
        QAccessible::deleteAccessibleInterface(id);
    }
}

const AccessibleItem* PaintedItems::item(const std::string& key) const {
    const auto it = std::find_if(exposed_.begin(), exposed_.end(),
                                 [&key](const AccessibleItem& i) { return i.key == key; });
    return it == exposed_.end() ? nullptr : &*it;
}

void PaintedItems::update() {
    if (QAccessible::isActive()) {
        refresh(true);
    }
}

std::vector<QAccessibleInterface*> PaintedItems::interfaces() {
    // Asked by a reader: the screen's changes have all been told by update() already.
    refresh(false);
    std::vector<QAccessibleInterface*> out;
    out.reserve(exposed_.size());
    for (const AccessibleItem& i : exposed_) {
        const auto id = ids_.find(i.key);
        if (id != ids_.end()) {
            out.push_back(QAccessible::accessibleInterface(id->second));
        }
    }
    return out;
}

void PaintedItems::refresh(bool tell) {
    // Telling a reader makes it ask at once, from inside the telling: it then sees the items
    // as they stand, already registered.
    if (refreshing_) {
        return;
    }
    const Form* form = area_.screen().form();
    std::vector<AccessibleItem> now =
        form != nullptr ? accessibleItems(*form) : std::vector<AccessibleItem>{};
    if (now == exposed_) {
        return;
    }
    refreshing_ = true;
    // Items that went: readers hear of it while they can still look at them.
    for (const AccessibleItem& old : exposed_) {
        const bool stays = std::any_of(
            now.begin(), now.end(), [&old](const AccessibleItem& i) { return i.key == old.key; });
        if (!stays) {
            forget(old.key, tell);
        }
    }
    const std::vector<AccessibleItem> before = std::move(exposed_);
    exposed_ = std::move(now);
    std::vector<std::pair<QAccessibleInterface*, QAccessible::Event>> told;
    for (const AccessibleItem& i : exposed_) {
        auto id = ids_.find(i.key);
        if (id == ids_.end()) {
            auto* iface = new PaintedItemAccessible(*this, i.key);
            ids_.emplace(i.key, QAccessible::registerAccessibleInterface(iface));
            told.emplace_back(iface, QAccessible::ObjectCreated);
            continue;
        }
        const auto was = std::find_if(before.begin(), before.end(),
                                      [&i](const AccessibleItem& b) { return b.key == i.key; });
        if (was == before.end()) {
            continue;
        }
        QAccessibleInterface* iface = QAccessible::accessibleInterface(id->second);
        if (was->name != i.name) {
            told.emplace_back(iface, QAccessible::NameChanged);
        }
        if (was->value != i.value) {
            told.emplace_back(iface, QAccessible::ValueChanged);
        }
        if (was->rect != i.rect) {
            told.emplace_back(iface, QAccessible::LocationChanged);
        }
    }
    refreshing_ = false;
    if (!tell) {
        return;
    }
    for (const auto& [iface, what] : told) {
        if (what == QAccessible::ValueChanged) {
            const AccessibleItem* i = item(static_cast<PaintedItemAccessible*>(iface)->key());
            QAccessibleValueChangeEvent value(iface, i != nullptr ? i->value : 0);
            QAccessible::updateAccessibility(&value);
        } else {
            QAccessibleEvent event(iface, what);
            QAccessible::updateAccessibility(&event);
        }
    }
}

void PaintedItems::forget(const std::string& key, bool tell) {
    const auto id = ids_.find(key);
    if (id == ids_.end()) {
        return;
    }
    if (tell) {
        QAccessibleEvent destroyed(QAccessible::accessibleInterface(id->second),
                                   QAccessible::ObjectDestroyed);
        QAccessible::updateAccessibility(&destroyed);
    }
    QAccessible::deleteAccessibleInterface(id->second);
    ids_.erase(id);
}

}  // namespace vq::desktop
