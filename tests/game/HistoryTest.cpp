#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "history/HistoryTexts.h"
#include "view/Accessible.h"

namespace vq {
namespace {

using fakes::GameFixture;

class HistoryTest : public GameFixture {
protected:
    void SetUp() override { start(); }
};

// Page 1's lines, split at CR LF.
std::vector<std::string> pageOneLines() {
    const std::string text = pageOneText();
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find("\r\n"); end != std::string::npos;
         end = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    lines.push_back(text.substr(start));
    return lines;
}

TEST_F(HistoryTest, PageOneHasThreeHeadLinesABlankLineAndTheOverview) {
    const std::string text = pageOneText();
    const std::vector<std::string> lines = pageOneLines();
    ASSERT_EQ(lines.size(), 5u) << text;
    EXPECT_TRUE(lines[0].starts_with("Born: ")) << lines[0];
    EXPECT_TRUE(lines[1].starts_with("Died: ")) << lines[1];
    EXPECT_TRUE(lines[2].starts_with("Commonly known as ")) << lines[2];
    EXPECT_NE(lines[2].find("\"Brukko\""), std::string::npos) << lines[2];
    EXPECT_EQ(lines[3], "");
    EXPECT_FALSE(lines[4].empty()) << "the text ends with a line break";
    // Every line break is a CR LF pair: no lone LF or CR anywhere.
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
    }
}

// What a screen reader meets on the first page: its name as a heading, then the story.
TEST_F(HistoryTest, PageOneIsHeadedByItsName) {
    game.shell().show(ScreenId::Info);
    const std::vector<AccessibleItem> items = accessibleItems(*screen(ScreenId::Info).form());
    const auto heading = std::find_if(items.begin(), items.end(), [](const AccessibleItem& i) {
        return i.role == AccessibleRole::Heading;
    });
    ASSERT_NE(heading, items.end());
    EXPECT_EQ(heading->name, "Orvando Vescarro");
    EXPECT_EQ(
        std::count_if(items.begin(), items.end(),
                      [](const AccessibleItem& i) { return i.role == AccessibleRole::Heading; }),
        1);
}

// Each text was written for its label's size; these are the lengths the pages were laid out
// for, and each text, one paragraph, stays within a tenth of its own.
TEST_F(HistoryTest, EveryHistoryTextIsNearTheLengthItsPageWasLaidOutFor) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t target;
    };
    const Case cases[] = {
        {"page 1 overview", pageOneLines().back(), 570},
        {"youth", kYouthText, 700},
        {"trial", kTrialText, 490},
        {"prison", kPrisonText, 870},
        {"retirement", kRetirementText, 380},
        {"last days", kLastDaysText, 530},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.text.find_first_of("\r\n"), std::string::npos) << c.name << " is one paragraph";
        EXPECT_GE(c.text.size() * 10, c.target * 9) << c.name << ": " << c.text.size();
        EXPECT_LE(c.text.size() * 10, c.target * 11) << c.name << ": " << c.text.size();
    }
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
    state().TimeLeft = 1;
    advance(1000);
    ASSERT_TRUE(screen(ScreenId::Info).visible());
    EXPECT_EQ(label(ScreenId::Info, "Label1").caption(), first);
}

}  // namespace
}  // namespace vq
