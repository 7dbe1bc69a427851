// What a screen reader meets in the real windows, through Qt's accessibility.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <set>
#include <string>

#include "FakePlatform.h"
#include "Game.h"
#include "GameFixture.h"
#include "WindowFixture.h"
#include "desktop/Announcer.h"
#include "desktop/ViewStyle.h"
#include "view/Accessible.h"

namespace vq::desktop {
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
// caption, each visible picture by what it shows, the pips as one meter, which the label that
// names it ("Health:") speaks for; each button by its caption and what it does, each menu item
// by its caption. Hidden controls are not there.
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
                if (namesAMeter(form, static_cast<const Label&>(*control))) {
                    EXPECT_EQ(names.count(said), 0U) << "the meter's name heard twice";
                    continue;
                }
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
    GameInWindows hosted(ScreenId::Round);
    Game& g = hosted.game;
    fakes::FakePlatform& f = hosted.fake;
    ScreenWindow* w = hosted.window(ScreenId::Round);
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
        if (area->child(i)->text(QAccessible::Name).startsWith(QStringLiteral("Health: "))) {
            meter = area->child(i);
        }
    }
    ASSERT_NE(meter, nullptr);
    // Read by its name, as text: readers say a progress bar in percent ("90 percent").
    EXPECT_EQ(meter->role(), QAccessible::StaticText);
    ASSERT_NE(meter->valueInterface(), nullptr);
    EXPECT_EQ(meter->valueInterface()->currentValue().toInt(), 9);
    EXPECT_EQ(meter->valueInterface()->maximumValue().toInt(), 10);
    // Where a reader's pointer finds the gangster is where a click shoots it.
    for (const Exposed& e : exposedOn(*w)) {
        if (e.name == "Gangster at a window above the café, firing") {
            const QPoint at = w->clientArea()->mapFromGlobal(e.rect.center());
            g.screen(ScreenId::Round).clickClient(twipsAt(at));
        }
    }
    g.scheduler().advanceBy(1);
    w->sync();
    EXPECT_EQ(g.state().Score, 1);
    EXPECT_TRUE(has("Score: 1"));
    EXPECT_FALSE(has("Gangster at a window above the café"));
    EXPECT_FALSE(has("Gangster at a window above the café, firing"));
}

// A reader's own command shoots a gangster as a click at its middle does; nothing else on the
// street offers a command.
TEST(AccessibilityTest, AGangsterIsShotByItsShootCommand) {
    GameInWindows hosted(ScreenId::Round);
    Game& g = hosted.game;
    hosted.fake.random.last = 0.0F;  // every free place fills at its first tick
    g.scheduler().advanceBy(266);
    ScreenWindow* w = hosted.window(ScreenId::Round);
    ASSERT_NE(w, nullptr);
    w->sync();
    QAccessibleInterface* area = QAccessible::queryAccessibleInterface(w->clientArea());
    QAccessibleInterface* gangster = nullptr;
    for (int i = 0; i < area->childCount(); ++i) {
        QAccessibleInterface* child = area->child(i);
        const bool isGangster = child->text(QAccessible::Name).startsWith("Gangster");
        if (isGangster && gangster == nullptr) {
            gangster = child;
        } else if (child->object() == nullptr) {  // painted, and no gangster
            EXPECT_EQ(child->actionInterface(), nullptr)
                << child->text(QAccessible::Name).toStdString();
        }
    }
    ASSERT_NE(gangster, nullptr);
    ASSERT_NE(gangster->actionInterface(), nullptr);
    EXPECT_EQ(gangster->actionInterface()->actionNames(), QStringList{"shoot"});
    const std::string name = gangster->text(QAccessible::Name).toStdString();

    gangster->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(g.state().Score, 0);  // not a command it offers
    gangster->actionInterface()->doAction("shoot");
    EXPECT_EQ(g.state().Score, 1);
    for (const Exposed& e : exposedOn(*w)) {
        EXPECT_NE(e.name, name);
    }
}

// The notice in a window's status line, where readers hear the game's announcements: the
// window's last child is a status bar holding one notice. Orca speaks a notice as it shows, and
// one in a status bar by its text alone (what it speaks is checked with Orca, end to end).
QAccessibleInterface* noticeOf(ScreenWindow& w) {
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&w);
    QAccessibleInterface* bar = window->child(window->childCount() - 1);
    if (bar == nullptr || bar->role() != QAccessible::StatusBar || bar->childCount() != 1 ||
        bar->parent() != window || window->indexOfChild(bar) != window->childCount() - 1) {
        return nullptr;
    }
    QAccessibleInterface* notice = bar->child(0);
    if (notice == nullptr || notice->role() != QAccessible::Notification ||
        notice->parent() != bar || bar->indexOfChild(notice) != 0) {
        return nullptr;
    }
    return notice;
}

TEST(AccessibilityTest, AnnouncementsShowAsNoticesInTheWindowsStatusLine) {
    GameInWindows hosted(ScreenId::Round);
    ScreenWindow* w = hosted.window(ScreenId::Round);
    ASSERT_NE(w, nullptr);
    QAccessibleInterface* notice = noticeOf(*w);
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->state().invisible);  // nothing said yet
    Announcer announcer;
    announcer.say(w, "Gangster in the alley, key 3.");
    EXPECT_EQ(notice->text(QAccessible::Name).toStdString(), "Gangster in the alley, key 3.");
    EXPECT_FALSE(notice->state().invisible);
    announcer.say(w, "Hit, 9 of 10.");
    EXPECT_EQ(notice->text(QAccessible::Name).toStdString(), "Hit, 9 of 10.");
    announcer.say(nullptr, "Gangster down, score 1.");  // no window on view: nobody to tell
    EXPECT_EQ(notice->text(QAccessible::Name).toStdString(), "Hit, 9 of 10.");
}

// Opening a menu (by its access key, F10 or a click) tells readers its title as a menu, before
// they read the item that takes the focus; the open menu is named after its title.
TEST(AccessibilityTest, OpeningAMenuTellsItsTitleAsAMenu) {
    GameInWindows hosted(ScreenId::Title);
    ScreenWindow* w = hosted.window(ScreenId::Title);
    ASSERT_NE(w, nullptr);
    QAccessibleInterface* notice = noticeOf(*w);
    ASSERT_NE(notice, nullptr);
    for (const MenuDesign& m : hosted.game.screen(ScreenId::Title).design().menus) {
        SCOPED_TRACE(m.name);
        QMenu* menu = w->menuBar()->findChild<QMenu*>(QString::fromUtf8(m.name));
        ASSERT_NE(menu, nullptr);
        const QString title = QString::fromUtf8(m.caption).remove('&');
        menu->popup(w->mapToGlobal(QPoint(0, 0)));
        EXPECT_EQ(notice->text(QAccessible::Name).toStdString(), (title + " menu").toStdString());
        EXPECT_EQ(
            QAccessible::queryAccessibleInterface(menu)->text(QAccessible::Name).toStdString(),
            title.toStdString());
        menu->hide();
    }
    // F10 opens the first menu from the keyboard, told the same way.
    QTest::keyClick(w, Qt::Key_F10);
    const MenuDesign& first = hosted.game.screen(ScreenId::Title).design().menus.front();
    QMenu* menu = w->menuBar()->findChild<QMenu*>(QString::fromUtf8(first.name));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(notice->text(QAccessible::Name).toStdString(),
              QString::fromUtf8(first.caption).remove('&').toStdString() + " menu");
    menu->hide();
}

// A history page is read on arrival: its window's description, which readers read as the window
// comes on view and before the focused button, carries the page's texts in order after what the
// screen is, each on a line of its own after a full stop. Other screens say only what they are.
TEST(AccessibilityTest, HistoryPagesCarryTheirTextsInTheWindowDescription) {
    const struct {
        ScreenId id;
        const char* first;  // how the first text begins; none on a screen not read on arrival
    } cases[] = {
        {ScreenId::Info, "Orvando Vescarro"},
        {ScreenId::Info2, "Vescarro's father, a harbor pilot"},
        {ScreenId::Info3, "Since no witness dared speak against him"},
        {ScreenId::Info4, "In 1944 the prison doctors"},
        {ScreenId::Title, nullptr},
        {ScreenId::Round, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(screenName(c.id)));
        GameInWindows hosted(c.id);
        Screen& screen = hosted.game.screen(c.id);
        ScreenWindow* w = hosted.window(c.id);
        ASSERT_NE(w, nullptr);
        const QString said =
            QAccessible::queryAccessibleInterface(w)->text(QAccessible::Description);
        const QString own = QString::fromStdString(screen.accessibleDescription());
        ASSERT_FALSE(own.isEmpty());
        if (c.first == nullptr) {
            EXPECT_TRUE(screen.readOnArrival().empty());
            EXPECT_EQ(said.toStdString(), own.toStdString());
            continue;
        }
        ASSERT_FALSE(screen.readOnArrival().empty());
        EXPECT_TRUE(said.startsWith(own)) << said.toStdString();
        const qsizetype firstLine = said.indexOf('\n');
        ASSERT_GT(firstLine, 0);
        EXPECT_EQ(said[firstLine - 1], '.');
        EXPECT_TRUE(said.mid(firstLine + 1).startsWith(QString::fromUtf8(c.first)))
            << said.toStdString();
        qsizetype at = firstLine;
        for (const std::string& name : screen.readOnArrival()) {
            const auto* label = dynamic_cast<const Label*>(screen.form()->find(name));
            ASSERT_NE(label, nullptr) << name;
            const QString text = displayText(label->caption());
            const qsizetype found = said.indexOf(text, at);
            EXPECT_GT(found, at) << name << " is not there after the texts before it";
            at = found + text.size();
        }
        EXPECT_EQ(at, said.size()) << "more than the texts: " << said.mid(at).toStdString();
    }
}

}  // namespace
}  // namespace vq::desktop
