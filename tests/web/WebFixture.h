#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakePage.h"
#include "FakePlatform.h"
#include "FakeWallClock.h"
#include "Game.h"
#include "web/host/MediaManifest.h"
#include "web/host/WebBoxes.h"
#include "web/host/WebExit.h"
#include "web/host/WebHost.h"
#include "web/host/WebPictures.h"
#include "web/host/WebSound.h"

namespace vq::web::fakes {

// The media files of the site, as its manifest lists them.
inline const std::vector<std::string> kSiteFiles = {
    "Pictures/Bottom_Left_Gangster.bmp",
    "Pictures/Bottom_Left_Gangster_Shooting.bmp",
    "Pictures/Front_Gangster.bmp",
    "Pictures/Front_Gangster_Shooting.bmp",
    "Pictures/Top_Left_Gangster.bmp",
    "Pictures/Top_Left_Gangster_Shooting.bmp",
    "Pictures/Top_Right_Gangster.bmp",
    "Pictures/Top_Right_Gangster_Shooting.bmp",
    "Sounds/BackGroundMusic.wav",
    "Sounds/Cue_BL.wav",
    "Sounds/Cue_BR.wav",
    "Sounds/Cue_F.wav",
    "Sounds/Cue_TL.wav",
    "Sounds/Cue_TR.wav",
    "Sounds/SNM.wav",
    "Sounds/SNM2.wav",
    "Sounds/Star Wars.wav",
    "Sounds/gunshot2.wav",
    "builtin/street.png",
    "builtin/street@2x.png",
    "builtin/title.png",
    "builtin/title@2x.png",
    "builtin/front_gangster.png",
    "builtin/front_gangster@2x.png",
};

// A game of its own in the browser edition's host, wired as the page wires it, on a fake page
// of its own: for a test that plays several games side by side.
struct WebGame {
    WebGame(const WallClock& wall, RandomSource& random)
        : page{wall},
          platform{boxes, exit, random, pictures, sound, ""},
          host{game, page, wall, sound} {
        host.dispatch([this] { game.shell().start(); });
    }

    FakePage page;
    MediaManifest manifest{kSiteFiles};
    WebBoxes boxes{page};
    WebExit exit{page};
    WebPictures pictures{page, manifest, ""};
    WebSound sound{page, manifest, ""};
    Platform platform;
    Game game{platform};
    WebHost host;
};

// The browser edition's host and seams, wired as the page wires them, on a fake page and a
// wall clock the test moves. Random numbers are scripted: by default no gangster ever shows.
class WebFixture : public ::testing::Test {
protected:
    vq::fakes::FakeWallClock wall;
    FakePage page{wall};
    MediaManifest manifest{kSiteFiles};
    WebBoxes boxes{page};
    WebExit exit{page};
    vq::fakes::ScriptedRandom random;
    WebPictures pictures{page, manifest, ""};
    WebSound sound{page, manifest, ""};
    Platform platform{boxes, exit, random, pictures, sound, ""};
    Game game{platform};
    WebHost host{game, page, wall, sound};

    void SetUp() override {
        random.last = 0.99F;
        host.dispatch([this] { game.shell().start(); });
    }

    // Wall time passes; the page's timer fires whenever it falls due, as a browser's would.
    void pass(Millis ms) {
        const Millis until = wall.now() + ms;
        while (page.due && *page.due <= until) {
            wall.advance(*page.due - wall.now());
            page.due.reset();
            host.wake();
        }
        wall.advance(until - wall.now());
    }

    Module1& state() { return game.state(); }
    void click(const std::string& button) { host.clickButton(page.screenName(), button); }
    void choose(const std::string& item) { host.chooseMenuItem(page.screenName(), item); }
    std::string text(const std::string& label) { return page.control(label).text; }
};

}  // namespace vq::web::fakes
