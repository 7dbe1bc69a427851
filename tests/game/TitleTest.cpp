#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "title/TitleScreen.h"
#include "view/Accessible.h"

namespace vq {
namespace {

using fakes::GameFixture;

constexpr Millis kTick = 7000;
const std::string kTitle = "Vescarro's Quorvane";
const std::string kMusicHint = "Alternate music password: 'TuneSwap' and 'TuneSwap2'";
const std::string kShotsHint = "See number of shots password: 'Mags'";
const std::string kInvincibleHint = "Invincibility password: 'SteelSkinOn'";

class TitleTest : public GameFixture {
protected:
    void SetUp() override { start(); }
    TitleScreen& title() { return dynamic_cast<TitleScreen&>(screen(ScreenId::Title)); }
    std::string text() { return label(ScreenId::Title, "lblText").caption(); }
    void leaveAndComeBack() {
        screen(ScreenId::Title).clickButton("cmdSkip");
        screen(ScreenId::Info).clickButton("cmdTitle");
    }
};

TEST_F(TitleTest, CreditsTickerOfAnUnbrokenStay) {
    struct Row {
        int tick;
        std::string text;
    };
    const Row rows[] = {
        {1, "Pellworth - Programmer"},
        {2, "Hessop - Tester"},
        {3, "Beta v1.7"},
        {4, "Beta v1.7"},  // step 4 shows nothing new
        {5, kTitle},
        {6, "Pellworth - Programmer"},
        {10, kMusicHint},
        {11, "Pellworth - Programmer"},
        {20, kShotsHint},
        {30, kTitle},
        {40, kTitle},
        {50, kInvincibleHint},
        {60, kTitle},
    };
    EXPECT_EQ(text(), kTitle);
    int tick = 0;
    for (const Row& r : rows) {
        advance((r.tick - tick) * kTick);
        tick = r.tick;
        EXPECT_EQ(text(), r.text) << "tick " << r.tick;
        EXPECT_EQ(title().tickCount(), r.tick);
    }
}

TEST_F(TitleTest, TheTickCountOutlivesAStayAndEachLoadStartsWithTheTitle) {
    advance(8 * kTick);
    leaveAndComeBack();
    EXPECT_EQ(title().creditStep(), 1);
    EXPECT_EQ(text(), kTitle);
    advance(kTick - 1);
    EXPECT_EQ(text(), kTitle);  // for the first 7 seconds
    advance(1);
    EXPECT_EQ(text(), "Pellworth - Programmer");
    EXPECT_EQ(title().tickCount(), 9);
    advance(kTick);
    EXPECT_EQ(text(), kMusicHint);  // in place of "Hessop - Tester"
    leaveAndComeBack();
    EXPECT_EQ(text(), kTitle);  // a hint on display is not shown again
}

TEST_F(TitleTest, TheTickCountStopsAtItsLimit) {
    advance(32'770 * kTick);
    EXPECT_EQ(title().tickCount(), 32767);
    const int step = title().creditStep();
    advance(kTick);
    EXPECT_EQ(title().tickCount(), 32767);
    EXPECT_EQ(title().creditStep(), step % 5 + 1);  // the credits go on all the same
}

// A reader meets the sign as a sighted player reads it, "Vescarro's" then "Quorvane", though
// the small word is painted over the large one after it.
TEST_F(TitleTest, TheSignReadsVescarrosQuorvane) {
    const Form& form = *screen(ScreenId::Title).form();
    std::vector<std::string> read;
    for (const AccessibleItem& item : accessibleItems(form)) {
        if (item.role == AccessibleRole::Text) {
            read.push_back(item.name);
        }
    }
    const std::vector<std::string> sign = {"Vescarro's", "Quorvane", kTitle};
    EXPECT_EQ(read, sign);
    // Painted as before: the small word last, over the large one.
    const auto painted = [&form](const char* name) {
        return std::find_if(form.controls().begin(), form.controls().end(),
                            [name](const auto& c) { return c->name() == name; }) -
               form.controls().begin();
    };
    EXPECT_LT(painted("Label3"), painted("Label2"));
}

}  // namespace
}  // namespace vq
