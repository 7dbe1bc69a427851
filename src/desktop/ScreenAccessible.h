#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <map>
#include <string>
#include <vector>

#include "view/Accessible.h"

namespace vq::desktop {

class ClientArea;

// Screen readers meet the game through Qt's accessibility: the buttons and menus are real
// widgets and speak for themselves; the labels, pictures and health pips are painted, so each
// client area exposes the items of its screen (see Accessible.h) as objects of their own, and
// tells readers when they come, go or change.
class PaintedItems {
public:
    explicit PaintedItems(ClientArea& area) : area_(area) {}
    ~PaintedItems();
    PaintedItems(const PaintedItems&) = delete;
    PaintedItems& operator=(const PaintedItems&) = delete;

    // Brings the exposed items up to what the screen shows, and tells readers what changed.
    // Does nothing while no reader listens.
    void update();

    // The exposed items, up to date, in reading order.
    std::vector<QAccessibleInterface*> interfaces();
    const AccessibleItem* item(const std::string& key) const;
    ClientArea& area() { return area_; }

private:
    void refresh(bool tell);
    void forget(const std::string& key, bool tell);

    ClientArea& area_;
    std::vector<AccessibleItem> exposed_;
    std::map<std::string, QAccessible::Id> ids_;
    bool refreshing_ = false;
};

// Makes Qt use the game's own accessible objects for its windows; once per program.
void installAccessibleFactory();

// Tells screen readers `text` over one of the game's windows, as a notice in the window's status
// line (see Announcer.cpp).
void tellReaders(QWidget* window, const QString& text);

}  // namespace vq::desktop
