#pragma once

#include <gtest/gtest.h>

#include "FakePlatform.h"
#include "Game.h"
#include "WalkTo.h"
#include "shell/Controls.h"

namespace vq::fakes {

// A game with every seam faked, started the way the program starts.
class GameFixture : public ::testing::Test {
protected:
    FakePlatform fake;
    Game game{fake.platform};

    void start() { game.shell().start(); }
    Module1& state() { return game.state(); }
    Screen& screen(ScreenId id) { return game.screen(id); }

    // The screens that are loaded, and those that are visible.
    std::vector<ScreenId> loadedScreens() {
        std::vector<ScreenId> out;
        for (ScreenId id : kAllScreens) {
            if (screen(id).loaded()) {
                out.push_back(id);
            }
        }
        return out;
    }

    const Label& label(ScreenId id, const std::string& name) {
        const Control* c = screen(id).form()->find(name);
        EXPECT_NE(c, nullptr) << name;
        return dynamic_cast<const Label&>(*c);
    }
    const Control& control(ScreenId id, const std::string& name) {
        const Control* c = screen(id).form()->find(name);
        EXPECT_NE(c, nullptr) << name;
        return *c;
    }
    const Timer& timer(ScreenId id, const std::string& name) {
        const Timer* t = screen(id).form()->findTimer(name);
        EXPECT_NE(t, nullptr) << name;
        return *t;
    }

    // From the title screen, into a fresh round.
    void play() { screen(ScreenId::Title).clickButton("cmdPlay"); }
    void advance(Millis ms) { game.scheduler().advanceBy(ms); }
};

}  // namespace vq::fakes
