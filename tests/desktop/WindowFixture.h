#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "FakePlatform.h"
#include "Game.h"
#include "GameFixture.h"
#include "desktop/GameHost.h"
#include "desktop/QtBoxes.h"
#include "desktop/QtPictures.h"
#include "desktop/ScreenWindow.h"

namespace vq::desktop {

// A game of its own in real Qt windows, started and walked to a screen, with the program's
// pictures and every other seam faked: for tests that look at several screens, one at a time.
struct GameInWindows {
    fakes::FakePlatform fake;
    QtPictures pictures{"/opt/vq"};
    Platform platform{fake.boxes, fake.exit, fake.random, pictures, fake.sound, "/opt/vq"};
    Game game{platform};
    GameHost host{game};

    explicit GameInWindows(ScreenId at = ScreenId::Title) {
        game.shell().start();
        fakes::walkTo(game, at);
    }
    ScreenWindow* window(ScreenId id) const { return host.window(id); }
};

// A started game in real Qt windows, with the program's pictures and every other seam faked.
class WindowFixture : public ::testing::Test {
protected:
    fakes::FakePlatform fake;
    QtPictures pictures{"/opt/vq"};  // real pictures, so that windows paint
    Platform platform{fake.boxes, fake.exit, fake.random, pictures, fake.sound, "/opt/vq"};
    Game game{platform};
    GameHost host{game};

    void SetUp() override { game.shell().start(); }

    ScreenWindow* window(ScreenId id) { return host.window(id); }

    void reach(ScreenId id) {
        fakes::walkTo(game, id);
        QCoreApplication::processEvents();
        ASSERT_NE(window(id), nullptr);
        ASSERT_TRUE(window(id)->isVisible());
    }
};

}  // namespace vq::desktop
