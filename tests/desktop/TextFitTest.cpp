/*
 * Checks that text drawn in labels shows whole. It checks three things: each font family the
 * design names resolves to an embedded face, every label caption on each screen fits its box, and
 * captions written while the game runs fit at their widest. The fits helper lays a caption out
 * with Qt's text layout, word-wrapped to the narrower of the label's width and the part of it
 * inside the window. It tracks the widest line and where the lowest ink ends, and compares both
 * with the box. The screen sweep walks a real game with a fake platform from the title through the
 * history pages to the round.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QTextLayout>
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "FakePlatform.h"
#include "Game.h"
#include "desktop/ViewStyle.h"
#include "history/HistoryTexts.h"

namespace vq::desktop {
namespace {

// Whether a caption shows whole in a label's box: wrapped at spaces to the label's width,
// every line inside it and nothing below its bottom. `visibleWidth` is the part of the label
// inside the window.
::testing::AssertionResult fits(const std::string& caption, const FontDesign& font,
                                const TwipRect& box, int visibleWidth) {
    const QFont f = qtFont(font);
    const QRect r = qtRect(box);
    // A label running past the window's right edge is held to the part that shows.
    const int width = std::min(r.width(), visibleWidth);
    const QFontMetricsF metrics(f);
    const QString text = displayText(caption);
    // Lay the text out as the label draws it, and look where its ink ends.
    QTextLayout layout(text, f);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    // Starting at minus the leading puts the first line at 0, with each later line one leading
    // below the one before.
    qreal y = -metrics.leading();
    qreal widest = 0;
    qreal inkBottom = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        y += metrics.leading();
        line.setPosition(QPointF(0, y));
        y += line.height();
        widest = std::max(widest, line.naturalTextWidth());
        // A line of nothing but spaces leaves no ink and does not move the bottom.
        const QString ink = text.mid(line.textStart(), line.textLength()).trimmed();
        if (!ink.isEmpty()) {
            // The ink's bottom is the line's top plus its ascent, plus how far the glyphs' tight
            // bounds reach past the baseline.
            inkBottom = std::max(
                inkBottom, line.y() + line.ascent() + metrics.tightBoundingRect(ink).bottom());
        }
    }
    layout.endLayout();
    // Both must hold: no line wider than the wrap width, and no ink below the box's bottom.
    if (inkBottom <= r.height() && widest <= width) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "\"" << caption.substr(0, 50) << "...\" in " << QFontInfo(f).family().toStdString()
           << " needs " << widest << " x " << inkBottom << " px, has " << width << " x "
           << r.height();
}

TEST(TextFitTest, TheDescribedFacesAreEmbedded) {
    for (const char* family :
         {"Rockwell", "Modern No. 20", "OCRB", "Papyrus", "MS Reference Serif", "MS Sans Serif"}) {
        const QFontInfo info(qtFont(FontDesign{family, 10}));
        // A family that does not match exactly means Qt drew it in some other face.
        EXPECT_TRUE(info.exactMatch()) << family << " is drawn in " << info.family().toStdString();
    }
}

TEST(TextFitTest, EveryCaptionOfEveryScreenFitsItsLabel) {
    fakes::FakePlatform fake;
    Game game(fake.platform);
    game.shell().start();
    auto check = [&](ScreenId id) {
        const Form* form = game.screen(id).form();
        ASSERT_NE(form, nullptr);
        const int clientWidth = pixelSize(game.screen(id).design().client).width();
        for (const auto& c : form->controls()) {
            if (c->kind() != ControlKind::Label) {
                continue;
            }
            const auto& label = static_cast<const Label&>(*c);
            // The visible width is the client width minus the label's left edge in pixels.
            const int visible = clientWidth - qtRect(label.rect()).x();
            EXPECT_TRUE(fits(label.caption(), label.font(), label.rect(), visible))
                << screenName(id) << "." << label.name();
        }
    };
    check(ScreenId::Title);
    // Skip goes straight from the title to the first history page.
    game.screen(ScreenId::Title).clickButton("cmdSkip");
    check(ScreenId::Info);
    for (ScreenId p : {ScreenId::Info, ScreenId::Info2, ScreenId::Info3}) {
        game.screen(p).clickButton("cmdForward");
        // Each Forward is expected to reach the next ScreenId, which treats Info through Info4 as
        // consecutive values.
        check(static_cast<ScreenId>(static_cast<int>(p) + 1));
    }
    // Title and then Play make a round, so the round's labels are checked in play.
    game.screen(ScreenId::Info4).clickButton("cmdTitle");
    game.screen(ScreenId::Title).clickButton("cmdPlay");
    check(ScreenId::Round);
}

// The captions that handlers write, at their widest.
TEST(TextFitTest, CaptionsWrittenDuringPlayFitToo) {
    const FontDesign credits{"MS Reference Serif", 14.25};
    // The credits labels are checked against the whole title window width of 559.
    const TwipRect creditsBox{1320, 1920, 4095, 735};
    for (const char* line :
         {"Pellworth - Programmer", "Hessop - Tester", "Beta v1.7",
          "Alternate music password: 'TuneSwap' and 'TuneSwap2'",
          "See number of shots password: 'Mags'", "Invincibility password: 'SteelSkinOn'"}) {
        EXPECT_TRUE(fits(line, credits, creditsBox, 559));
    }
    const FontDesign status{"Modern No. 20", 14.25};
    // Scores of a 90-second round stay in three digits.
    EXPECT_TRUE(fits("Score: 999", status, {120, 0, 1455, 375}, 892));
    EXPECT_TRUE(fits("Bullet: 999", status, {120, 360, 1455, 375}, 892));
    // The time label is held to a visible width of only 92 pixels.
    EXPECT_TRUE(fits("Time: -88", FontDesign{"Modern No. 20", 15.75}, {12000, 0, 1455, 375}, 92));
}

}  // namespace
}  // namespace vq::desktop
