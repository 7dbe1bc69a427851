#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "JsonTree.h"
#include "WebFixture.h"
#include "round/Module1.h"
#include "round/RoundLayout.h"
#include "web/host/ScreenView.h"

namespace vq::web {
namespace {

TEST(ScreenViewTest, TwipsRoundToPixelsEdgeByEdge) {
    struct Case {
        TwipRect twips;
        PixelRect pixels;
    };
    const Case cases[] = {
        {{2640, 3720, 1695, 495}, {176, 248, 113, 33}},
        {{7, 7, 15, 15}, {0, 0, 1, 1}},
        {{8, 8, 15, 15}, {1, 1, 1, 1}},
        // Neighbours meet: each edge is rounded, not each size.
        {{5280 + 360, 240, 255, 255}, {376, 16, 17, 17}},
        {{1320, 480, 1335, 255}, {88, 32, 89, 17}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.twips.left);
        EXPECT_EQ(pixelRect(c.twips), c.pixels);
    }
    EXPECT_EQ(twipsAt(10.5, 0.99).x, 157);
    EXPECT_EQ(twipsAt(10.5, 0.99).y, 14);
}

TEST(ScreenViewTest, CaptionsKeepTheirAccessKeys) {
    EXPECT_EQ(mnemonic("&Menu"), (Mnemonic{"Menu", 0}));
    EXPECT_EQ(mnemonic("E&xit"), (Mnemonic{"Exit", 1}));
    EXPECT_EQ(mnemonic("Back to Title"), (Mnemonic{"Back to Title", -1}));
    EXPECT_EQ(mnemonic("Salt && &Pepper"), (Mnemonic{"Salt & Pepper", 7}));
    EXPECT_EQ(mnemonic("Trailing&"), (Mnemonic{"Trailing&", -1}));
}

TEST(ScreenViewTest, FontsAndColoursAreTheDesktopsStandIns) {
    EXPECT_EQ(fontView({"Modern No. 20", 15.75}), (FontView{"Old Standard TT", 21, false}));
    EXPECT_EQ(fontView({"MS Sans Serif", 12, true}), (FontView{"Liberation Sans", 16, true}));
    EXPECT_EQ(fontView({"OCRB", 8.25}), (FontView{"OCR B", 11, false}));
    EXPECT_EQ(cssColor(Color::of(SystemColor::ButtonShadow)), "#a0a0a0");
    EXPECT_EQ(cssColor(Color::rgb(255, 0, 16)), "#ff0010");
}

class ScreenViewOfGameTest : public fakes::WebFixture {};

TEST_F(ScreenViewOfGameTest, TheTitleScreenAsThePageGetsIt) {
    const ScreenView& title = page.onView.value();
    EXPECT_EQ(title.name, "frmTitle");
    EXPECT_EQ(title.width, 559);
    EXPECT_EQ(title.height, 433);
    EXPECT_EQ(title.background.url, "builtin/title.png");
    EXPECT_FALSE(title.crosshair);
    ASSERT_EQ(title.buttons.size(), 3U);
    EXPECT_EQ(title.buttons[0].name, "cmdPlay");
    EXPECT_EQ(title.buttons[2].rect, (PixelRect{200, 328, 65, 25}));
    ASSERT_EQ(title.menus.size(), 2U);
    EXPECT_FALSE(title.menus[0].items[0].enabled);  // no way back to the title from the title
    EXPECT_TRUE(title.menus[0].items[2].ctrlX);
    const auto value = fakes::pageValue(title);
    EXPECT_EQ(value["name"], "frmTitle");
    bool goudy = false;
    for (const auto& control : value["controls"]) {
        goudy = goudy ||
                (control.contains("font") && control["font"]["family"] == "Goudy Bookletter 1911");
    }
    EXPECT_TRUE(goudy);
}

TEST_F(ScreenViewOfGameTest, TheFocusOrderSkipsDisabledButtons) {
    click("cmdSkip");
    // Page 1: ">" first, then "Title"; "<" is disabled and comes last, out of the order.
    const ScreenView& page1 = page.onView.value();
    ASSERT_EQ(page1.buttons.size(), 3U);
    EXPECT_EQ(page1.buttons[0].name, "cmdForward");
    EXPECT_EQ(page1.buttons[1].name, "cmdTitle");
    EXPECT_EQ(page1.buttons[2].name, "cmdBack");
    EXPECT_FALSE(page1.buttons[2].enabled);
}

TEST_F(ScreenViewOfGameTest, TheRoundAimsWithACrosshair) {
    click("cmdPlay");
    EXPECT_TRUE(page.onView->crosshair);
    EXPECT_EQ(page.control("shpHealth(9)").rect, (PixelRect{568, 16, 17, 17}));
    EXPECT_EQ(page.control("shpHealth(9)").color, "#ff0000");
    // Image boxes take their picture's size.
    EXPECT_EQ(page.control("imgFEnemy").rect, (PixelRect{176, 325, 57, 132}));
    EXPECT_FALSE(page.control("imgFEnemy").visible);
}

TEST_F(ScreenViewOfGameTest, LabelsBreakLinesWhereTheirCaptionsDo) {
    click("cmdSkip");
    const std::string& text = page.control("Label1").text;
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_NE(text.find('\n'), std::string::npos);
}

TEST_F(ScreenViewOfGameTest, WhatAScreenReaderMeetsComesFromTheDesigns) {
    const ScreenView& title = page.onView.value();
    EXPECT_EQ(title.description, "Title screen");
    EXPECT_EQ(title.buttons[0].description, "Start a round on the street");
    click("cmdPlay");
    EXPECT_FALSE(page.onView->backgroundDescription.empty());
    EXPECT_EQ(page.control("shpHealth(0)").group, "Health");
    ASSERT_EQ(page.onView->meters.size(), 1U);
    EXPECT_EQ(page.onView->meters[0],
              (MeterView{"Health", "Health: 10 of 10", 10, 10, "10 of 10"}));
    // "Health:" beside the pips is the meter's own name, heard with its value and not again.
    EXPECT_EQ(page.control("Label1").readAs, "meter");
    EXPECT_EQ(page.control("lblScore").readAs, "");
    // The first history page's name is its heading.
    game.shell().show(ScreenId::Info);
    EXPECT_EQ(page.control("lblName").readAs, "heading");
    EXPECT_EQ(page.control("Label1").readAs, "");
}

// A history page's story is read as the page comes on view, label by label in the page's
// order; other screens have none.
TEST_F(ScreenViewOfGameTest, TheHistoryPagesNameTheLabelsToReadOnArrival) {
    EXPECT_TRUE(page.onView->readOnArrival.empty());
    click("cmdSkip");
    for (const char* name : {"frmInfo", "frmInfo2", "frmInfo3", "frmInfo4"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(page.screenName(), name);
        const ScreenView& view = page.onView.value();
        ASSERT_FALSE(view.readOnArrival.empty());
        EXPECT_EQ(view.readOnArrival, game.screen(*host.front()).readOnArrival());
        std::size_t last = 0;
        for (const std::string& label : view.readOnArrival) {
            const auto at = std::find_if(view.controls.begin(), view.controls.end(),
                                         [&](const ControlView& c) { return c.name == label; });
            ASSERT_NE(at, view.controls.end()) << label;
            EXPECT_EQ(at->kind, ControlKind::Label);
            EXPECT_FALSE(at->text.empty()) << label;
            const auto index = static_cast<std::size_t>(at - view.controls.begin());
            EXPECT_GE(index, last);
            last = index;
        }
        if (std::string(name) != "frmInfo4") {
            click("cmdForward");
        }
    }
    click("cmdTitle");
    click("cmdPlay");
    EXPECT_TRUE(page.onView->readOnArrival.empty());
}

TEST_F(ScreenViewOfGameTest, AHitReachesTheMeterAndTheGangstersPicture) {
    random.last = 0.0F;  // every position fills at its first chance; shots come 750 ms apart
    click("cmdPlay");
    const std::string idle = page.control("imgTREnemy").description;
    pass(kPositions[2].showInterval + 750);
    ASSERT_EQ(state().Health, 8);
    EXPECT_EQ(page.onView->meters.at(0).name, "Health: 9 of 10");
    EXPECT_FALSE(page.control("shpHealth(9)").visible);
    // Firing, the gangster's picture shows something else.
    EXPECT_NE(page.control("imgTREnemy").description, idle);
}

// A run-time picture of another size than the built-in one: the box takes each picture's size
// as the gangster fires and stops, and the page hears of every change.
TEST_F(ScreenViewOfGameTest, APictureOfAnotherSizeReachesThePageWithItsSize) {
    page.pictures["Pictures/Top_Right_Gangster_Shooting.bmp"] = PictureStatus{true, 80, 150, {}};
    random.last = 0.0F;
    click("cmdPlay");
    const PixelRect idle = page.control("imgTREnemy").rect;
    pass(kPositions[2].showInterval + 750);
    const ControlView& firing = page.control("imgTREnemy");
    EXPECT_EQ(firing.picture.url, "Pictures/Top_Right_Gangster_Shooting.bmp");
    EXPECT_EQ(firing.rect.x, idle.x);
    EXPECT_EQ(firing.rect.y, idle.y);
    EXPECT_EQ(firing.rect.width, 80);
    EXPECT_EQ(firing.rect.height, 150);
    // Every control the page shows is the game's as it stands.
    const std::vector<ControlView> now = controlsOf(game.screen(ScreenId::Round));
    ASSERT_EQ(page.onView->controls.size(), now.size());
    for (std::size_t i = 0; i < now.size(); ++i) {
        EXPECT_EQ(page.onView->controls[i], now[i]) << now[i].name;
    }
}

}  // namespace
}  // namespace vq::web
