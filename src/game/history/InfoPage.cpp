/*
 * Lays out the four history pages from one fixed table per screen. layoutOf picks the table, build
 * adds its photographs and texts to the form, and onLoad fills page one's main text through the
 * label that build kept, so build must come before onLoad. readOnArrival then names the page's
 * visible labels for reading aloud.
 */
#include "history/InfoPage.h"

#include <string_view>
#include <vector>

#include "history/HistoryTexts.h"
#include "shell/Shell.h"

namespace vq {

namespace {

constexpr FontDesign kTextFont{"MS Sans Serif", 9.75};

struct PageText {
    const char* name;
    TwipRect rect;
    const char* caption;  // empty for page 1's main text, which its Load fills
};

struct PagePicture {
    BuiltInPicture picture;
    TwipPoint topLeft;
    const char* description;  // what the photograph shows, for a screen reader
};

struct PageLayout {
    std::vector<PagePicture> pictures;
    std::vector<PageText> texts;
};

// The tables are built once, on the first call; any id other than Info, Info2 or Info3 gets page
// 4.
const PageLayout& layoutOf(ScreenId id) {
    // Page 1's text caption is left empty here; onLoad fills it.
    static const PageLayout page1{{{kMugshots,
                                    {0, 240},
                                    "Police photographs of Orvando Vescarro, in profile and from "
                                    "the front, with the number 41706 and the date 10-19-27"}},
                                  {{"Label1", {4200, 480, 5535, 3495}, ""}}};
    static const PageLayout page2{{{kPortrait,
                                    {240, 120},
                                    "Portrait photograph of the young Orvando Vescarro in a "
                                    "fedora and a pinstriped suit"}},
                                  {{"Label1", {3480, 120, 5895, 3015}, kYouthText}}};
    static const PageLayout page3{{},
                                  {{"Label1", {120, 360, 4935, 2535}, kTrialText},
                                   {"Label3", {5280, 360, 5295, 3735}, kPrisonText}}};
    static const PageLayout page4{{{kLaterLife,
                                    {240, 2160},
                                    "Photograph of Orvando Vescarro in later life, bald and "
                                    "heavy, in a brown jacket"}},
                                  {{"Label3", {120, 240, 5295, 1815}, kRetirementText},
                                   {"Label1", {3120, 2040, 5295, 2535}, kLastDaysText}}};
    switch (id) {
        case ScreenId::Info:
            return page1;
        case ScreenId::Info2:
            return page2;
        case ScreenId::Info3:
            return page3;
        default:
            return page4;
    }
}

}  // namespace

// The pictures come in the table's order, for a host to fetch before the page is built.
std::vector<BuiltInPicture> InfoPage::picturesOf(ScreenId id) {
    std::vector<BuiltInPicture> pictures;
    for (const PagePicture& p : layoutOf(id).pictures) {
        pictures.push_back(p.picture);
    }
    return pictures;
}

InfoPage::InfoPage(Shell& shell, ScreenId id) : Screen(shell, id) {}

void InfoPage::build(Form& form) {
    const PageLayout& layout = layoutOf(id());
    // Each picture is added under the same name, Image1; each table holds at most one.
    for (const PagePicture& p : layout.pictures) {
        form.add<ImageBox>("Image1", p.topLeft, shell().platform().pictures.builtIn(p.picture),
                           true, p.description);
    }
    // Only page 1 has the name heading, added before its texts.
    if (id() == ScreenId::Info) {
        form.add<Label>("lblName", TwipRect{4200, 120, 2415, 255}, "Orvando Vescarro",
                        FontDesign{"MS Sans Serif", 12, true})
            .setHeading(true);
    }
    for (const PageText& t : layout.texts) {
        Label& label = form.add<Label>(t.name, t.rect, t.caption, kTextFont);
        // Page 4 also has a Label1, but only page 1's is kept, since only onLoad on page 1 uses
        // it.
        if (id() == ScreenId::Info && std::string_view(t.name) == "Label1") {
            mainText_ = &label;
        }
    }
}

// An unbuilt page gives no names; photographs and hidden labels are left out.
std::vector<std::string> InfoPage::readOnArrival() const {
    std::vector<std::string> names;
    if (const Form* f = form()) {
        for (const auto& control : f->controls()) {
            if (control->kind() == ControlKind::Label && control->visible()) {
                names.push_back(control->name());
            }
        }
    }
    return names;
}

void InfoPage::onLoad() {
    if (id() == ScreenId::Info) {
        // The text is joined again at every load, into the label that build kept.
        mainText_->setCaption(pageOneText());
    }
}

}  // namespace vq
