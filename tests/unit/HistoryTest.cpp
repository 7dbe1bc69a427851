/*
 * Checks the first history page: its text is built from its pieces as the test spells out, and the
 * Info screen shows that same text on every visit, whether reached from the title, by leafing
 * forward and back, or at the end of a round.
 */
#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"
#include "history/HistoryTexts.h"

namespace vq {
namespace {

using fakes::GameFixture;

class HistoryTest : public GameFixture {
protected:
    void SetUp() override { start(); }
};

TEST_F(HistoryTest, PageOneJoinsItsPiecesWithCrLfAndABlankLine) {
    const std::string text = pageOneText();
    // Piece 3 does not appear: pieces 0 to 2 each end in CRLF, then one more CRLF gives the blank
    // line before piece 4.
    EXPECT_EQ(text, std::string(kPageOnePieces[0]) + "\r\n" + kPageOnePieces[1] + "\r\n" +
                        kPageOnePieces[2] + "\r\n\r\n" + kPageOnePieces[4]);
    // The text ends with piece 4 itself, with no line break after it.
    EXPECT_NE(text.back(), '\n');
}

TEST_F(HistoryTest, PageOneShowsTheSameTextOnEveryVisit) {
    screen(ScreenId::Title).clickButton("cmdSkip");
    const std::string first = label(ScreenId::Info, "Label1").caption();
    EXPECT_EQ(first, pageOneText());
    EXPECT_EQ(label(ScreenId::Info, "lblName").caption(), "Orvando Vescarro");
    // Leaf through and back, and come again from the end of a round.
    for (ScreenId p : {ScreenId::Info, ScreenId::Info2, ScreenId::Info3}) {
        screen(p).clickButton("cmdForward");
    }
    for (ScreenId p : {ScreenId::Info4, ScreenId::Info3, ScreenId::Info2}) {
        screen(p).clickButton("cmdBack");
    }
    EXPECT_EQ(label(ScreenId::Info, "Label1").caption(), first);
    screen(ScreenId::Info).clickButton("cmdTitle");
    play();
    // With one unit of time left, a second of play is expected to end the round and bring the Info
    // page back.
    state().TimeLeft = 1;
    advance(1000);
    ASSERT_TRUE(screen(ScreenId::Info).visible());
    EXPECT_EQ(label(ScreenId::Info, "Label1").caption(), first);
}

}  // namespace
}  // namespace vq
