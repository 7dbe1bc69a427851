#include "desktop/ScreenAccessible.h"

#include <QAccessibleValueInterface>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "desktop/ScreenWindow.h"
#include "desktop/ViewStyle.h"

namespace vq::view {

namespace {

QAccessible::Role qtRole(AccessibleRole role) {
    switch (role) {
        case AccessibleRole::Text:
            return QAccessible::StaticText;
        case AccessibleRole::Picture:
            return QAccessible::Graphic;
        case AccessibleRole::Meter:
            return QAccessible::ProgressBar;
    }
    return QAccessible::StaticText;
}

// One painted item: a label, a picture or the health meter.
class PaintedItemAccessible : public QAccessibleInterface, public QAccessibleValueInterface {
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
        return nullptr;
    }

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

// A screen's window: a window of its own for readers, which announce it with what screen it is
// (its accessible description, which the window takes from its screen's design).
class ScreenWindowAccessible : public QAccessibleWidget {
public:
    explicit ScreenWindowAccessible(ScreenWindow* w) : QAccessibleWidget(w, QAccessible::Window) {}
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
    if (className == QLatin1String("vq::view::ScreenWindow")) {
        return new ScreenWindowAccessible(static_cast<ScreenWindow*>(object));
    }
    if (className == QLatin1String("vq::view::ClientArea")) {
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

}  // namespace vq::view
