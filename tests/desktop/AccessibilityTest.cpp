// What a screen reader meets in the real windows, through Qt's accessibility.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <set>
#include <string>

#include "FakePlatform.h"
#include "Game.h"
#include "GameFixture.h"
#include "WindowFixture.h"
#include "shell/Accessible.h"
#include "desktop/ViewStyle.h"

namespace vq::view {
namespace {

// The accessible children of a window's client area, by name, with their roles.
struct Exposed {
    std::string name;
    QAccessible::Role role;
    QRect rect;
};

std::vector<Exposed> exposedOn(ScreenWindow& w) {
    std::vector<Exposed> out;
    QAccessibleInterface* area = QAccessible::queryAccessibleInterface(w.clientArea());
    for (int i = 0; area != nullptr && i < area->childCount(); ++i) {
        QAccessibleInterface* child = area->child(i);
        if (child != nullptr) {
            out.push_back(Exposed{child->text(QAccessible::Name).toStdString(), child->role(),
                                  child->rect()});
        }
    }
    return out;
}

// Every control of every screen's design speaks to a reader: each visible label by its
// caption, each visible picture by what it shows, the pips as one meter; each button by its
// caption and what it does, each menu item by its caption. Hidden controls are not there.
TEST(AccessibilityTest, EveryControlOfEveryScreenHasAName) {
    for (ScreenId id : kAllScreens) {
        SCOPED_TRACE(std::string(screenName(id)));
        GameInWindows hosted(id);
        Game& g = hosted.game;
        ScreenWindow* w = hosted.window(id);
        ASSERT_NE(w, nullptr);
        const Form& form = *g.screen(id).form();

        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->role(), QAccessible::Window);
        EXPECT_FALSE(window->text(QAccessible::Description).isEmpty());

        const std::vector<Exposed> exposed = exposedOn(*w);
        std::multiset<std::string> names;
        for (const Exposed& e : exposed) {
            EXPECT_FALSE(e.name.empty()) << "an object without a name, role " << e.role;
            names.insert(e.name);
        }
        // The design's own controls, as the screen built them.
        EXPECT_EQ(names.count(form.backgroundDescription()),
                  form.backgroundDescription().empty() ? 0U : 1U);
        for (const auto& control : form.controls()) {
            SCOPED_TRACE(control->name());
            std::string said;
            if (control->kind() == ControlKind::Label) {
                said = static_cast<const Label&>(*control).caption();
                EXPECT_FALSE(said.empty());
            } else if (control->kind() == ControlKind::Image) {
                said = control->description();
                EXPECT_FALSE(said.empty());
            } else {
                const std::string& group = static_cast<const Shape&>(*control).group();
                EXPECT_FALSE(group.empty());
                continue;  // read as a group, below
            }
            EXPECT_EQ(names.count(displayText(said).toStdString()), control->visible() ? 1U : 0U);
        }
        for (const ButtonDesign& b : g.screen(id).design().buttons) {
            QAccessibleInterface* button = QAccessible::queryAccessibleInterface(w->button(b.name));
            ASSERT_NE(button, nullptr) << b.name;
            EXPECT_EQ(button->text(QAccessible::Name).toStdString(), b.caption);
            EXPECT_FALSE(button->text(QAccessible::Description).isEmpty()) << b.name;
            EXPECT_EQ(names.count(b.caption), 1U) << b.name;
        }
        for (const MenuDesign& m : g.screen(id).design().menus) {
            for (const MenuItemDesign& item : m.items) {
                // QAction is not a widget: its accessible object is the item in its menu.
                QMenu* menu = w->menuBar()->findChild<QMenu*>(QString::fromUtf8(m.name));
                ASSERT_NE(menu, nullptr) << m.name;
                QAccessibleInterface* menuIface = QAccessible::queryAccessibleInterface(menu);
                ASSERT_NE(menuIface, nullptr);
                bool found = false;
                for (int i = 0; i < menuIface->childCount(); ++i) {
                    found = found || menuIface->child(i)->text(QAccessible::Name) ==
                                         QString::fromUtf8(item.caption).remove('&');
                }
                EXPECT_TRUE(found) << item.name;
            }
        }
    }
}

// The round as a reader follows it: the health pips are one meter that counts down with every
// hit, the score and the clock read what they show, and a gangster is there only while it is.
TEST(AccessibilityTest, TheRoundReadsAsItIsPlayed) {
    GameInWindows hosted(ScreenId::GameMain);
    Game& g = hosted.game;
    fakes::FakePlatform& f = hosted.fake;
    ScreenWindow* w = hosted.window(ScreenId::GameMain);
    ASSERT_NE(w, nullptr);
    auto has = [&](const std::string& name) {
        for (const Exposed& e : exposedOn(*w)) {
            if (e.name == name) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(has("Health: 10 of 10"));
    EXPECT_TRUE(has("Time: 90"));
    EXPECT_TRUE(has("Score: 0"));
    EXPECT_FALSE(has("Bullet: 0"));  // hidden

    f.random.last = 0.0F;  // every free place fills at its first tick, with the shortest delay
    g.scheduler().advanceBy(266);
    w->sync();
    EXPECT_TRUE(has("Gangster at a window above the café"));
    g.scheduler().advanceBy(750);  // it fires
    w->sync();
    EXPECT_TRUE(has("Gangster at a window above the café, firing"));
    EXPECT_TRUE(has("Health: 9 of 10"));
    QAccessibleInterface* meter = nullptr;
    QAccessibleInterface* area = QAccessible::queryAccessibleInterface(w->clientArea());
    for (int i = 0; i < area->childCount(); ++i) {
        if (area->child(i)->role() == QAccessible::ProgressBar) {
            meter = area->child(i);
        }
    }
    ASSERT_NE(meter, nullptr);
    ASSERT_NE(meter->valueInterface(), nullptr);
    EXPECT_EQ(meter->valueInterface()->currentValue().toInt(), 9);
    EXPECT_EQ(meter->valueInterface()->maximumValue().toInt(), 10);
    // Where a reader's pointer finds the gangster is where a click shoots it.
    for (const Exposed& e : exposedOn(*w)) {
        if (e.name == "Gangster at a window above the café, firing") {
            const QPoint at = w->clientArea()->mapFromGlobal(e.rect.center());
            g.screen(ScreenId::GameMain).clickClient(twipsAt(at));
        }
    }
    g.scheduler().advanceBy(1);
    w->sync();
    EXPECT_EQ(g.state().Score, 1);
    EXPECT_TRUE(has("Score: 1"));
    EXPECT_FALSE(has("Gangster at a window above the café"));
    EXPECT_FALSE(has("Gangster at a window above the café, firing"));
}

}  // namespace
}  // namespace vq::view
