/*
 * Tests the title's Password menu item: an input box takes a queued answer, and a code that
 * matches beeps, switches the music or changes the state. The fixture starts the game and clears
 * the log; enter() queues an answer and chooses the item; switchTo() gives the five player lines
 * of a switch to a track.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "title/Passwords.h"

namespace vq {
namespace {

using fakes::GameFixture;
using Lines = std::vector<std::string>;

class PasswordTest : public GameFixture {
protected:
    void SetUp() override {
        start();
        fake.log.clear();
    }
    void enter(const std::string& answer) {
        // The answer is queued before the item is chosen, so the box opened by it has one to take.
        fake.boxes.answers.push_back(answer);
        screen(ScreenId::Title).chooseMenuItem("mnuPasswordItem");
    }
    Lines music() { return fake.entries("mmcBG"); }
    static Lines switchTo(const std::string& track) {
        return {"mmcBG Stop", "mmcBG Close", "mmcBG FileName /opt/vq" + track, "mmcBG Open",
                "mmcBG Play"};
    }
};

TEST_F(PasswordTest, TheBoxAsksWithItsPromptAndTitle) {
    enter("");
    EXPECT_EQ(fake.entries("input|"),
              Lines{"input|Password|Enter a password. Beep will sound if entered correctly."});
}

TEST_F(PasswordTest, Answers) {
    struct Case {
        std::string answer;
        bool beeps;
        Lines music;
        std::int16_t health, invincible, showShots;
    };
    // Codes match in any ASCII case, but only as the whole answer: spaces, extra text, a newline,
    // a NUL or Unicode look-alikes all fail. An ordinary game has Health 9 and both flags 0;
    // SteelSkinOn gives Health 10000 and Invincible -1, MAGS gives ShowShots -1.
    const Case cases[] = {
        {"HIDDENTRACKFOUR", true, switchTo("\\Sounds\\SNM2.wav"), 9, 0, 0},
        {"tuneswap", true, switchTo("\\Sounds\\SNM.wav"), 9, 0, 0},
        {"TuneSwap2", true, switchTo("\\Sounds\\Star Wars.wav"), 9, 0, 0},
        {"SteelSkinOn", true, {}, 10000, -1, 0},
        {"mAgS", true, {}, 9, 0, -1},
        {"restore", true, switchTo("\\Sounds\\BackGroundMusic.wav"), 9, 0, 0},
        {"", false, {}, 9, 0, 0},  // also what Cancel answers
        {" MAGS", false, {}, 9, 0, 0},
        {"MAGS ", false, {}, 9, 0, 0},
        {"MAG", false, {}, 9, 0, 0},
        {"TUNESWAP TUNESWAP2", false, {}, 9, 0, 0},
        {std::string(100'000, 'M'), false, {}, 9, 0, 0},
        {"MAGS\nMAGS", false, {}, 9, 0, 0},
        {std::string("MAGS\0", 5), false, {}, 9, 0, 0},
        // Look-alikes that Unicode case mapping would turn into a code.
        {"steelsk\xC4\xB1non", false, {}, 9, 0, 0},                                // dotless i
        {"ma\xC5\xBF", false, {}, 9, 0, 0},                                        // long s
        {"\xEF\xBD\x8D\xEF\xBD\x81\xEF\xBD\x87\xEF\xBD\x93", false, {}, 9, 0, 0},  // fullwidth
        {"\xFF\xFEMAGS", false, {}, 9, 0, 0},                                      // not UTF-8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.substr(0, 40));
        // A fresh platform and game for each case, so no code carries over to the next.
        fakes::FakePlatform f;
        Game g(f.platform);
        g.shell().start();
        f.log.clear();
        f.boxes.answers.push_back(c.answer);
        g.screen(ScreenId::Title).chooseMenuItem("mnuPasswordItem");
        EXPECT_EQ(f.entries("beep").size(), c.beeps ? 1U : 0U);
        // The beep comes first, right after the box.
        if (c.beeps) {
            // An empty prefix keeps every line; the first is the input box.
            const Lines all = f.entries("");
            ASSERT_GE(all.size(), 2U);
            EXPECT_EQ(all[1], "beep");
        }
        EXPECT_EQ(f.entries("mmcBG"), c.music);
        EXPECT_EQ(g.state().Health, c.health);
        EXPECT_EQ(g.state().Invincible, c.invincible);
        EXPECT_EQ(g.state().ShowShots, c.showShots);
    }
}

TEST_F(PasswordTest, AMusicCodeForTheTrackThatPlaysStartsItAgain) {
    // Entering the code a second time still stops, closes and plays the track again.
    enter("TUNESWAP");
    fake.log.clear();
    enter("TUNESWAP");
    EXPECT_EQ(music(), switchTo("\\Sounds\\SNM.wav"));
}

TEST_F(PasswordTest, SteelSkinThenRestoreGivesAnOrdinaryRound) {
    enter("STEELSKINON");
    enter("RESTORE");
    play();
    EXPECT_EQ(state().Health, 9);
    // Health 4 shows pips 0 to 4, five in all.
    state().Health = 4;
    // A second of game time lets the refresh draw the pips.
    advance(1000);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(control(ScreenId::Round, "shpHealth(" + std::to_string(i) + ")").visible(),
                  i <= 4);
    }
}

TEST_F(PasswordTest, SteelSkinAndMagsLastOneRound) {
    // A high random keeps every place empty, so nothing lowers the health.
    fake.random.last = 0.99F;  // no enemies
    enter("STEELSKINON");
    enter("MAGS");
    play();
    advance(10);
    EXPECT_EQ(state().Health, 10000);
    EXPECT_TRUE(label(ScreenId::Round, "lblBullets").visible());
    // Back to the title and into a new round: both effects are gone.
    screen(ScreenId::Round).chooseMenuItem("mnuBackItem");
    play();
    advance(10);
    EXPECT_EQ(state().Health, 9);
    EXPECT_FALSE(label(ScreenId::Round, "lblBullets").visible());
}

TEST(AsciiUpperTest, OnlyTheLettersAToZChange) {
    // Bytes outside a to z stay as they are, the UTF-8 of é and of dotless i among them.
    EXPECT_EQ(asciiUpper("SteelSkinOn 09_z\xC3\xA9\xC4\xB1"), "STEELSKINON 09_Z\xC3\xA9\xC4\xB1");
}

}  // namespace
}  // namespace vq
