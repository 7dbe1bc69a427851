/*
 * Checks the JSON the page receives for a screen, an update and a set of meters, built through
 * pageValue with the JsonTree values. The helpers fill every field each control kind carries.
 * screenWith puts one given text into the description, a menu item, a button, a label and a meter
 * name. This lets one expected document cover every key, and lets the round-trip test read the
 * same text back from each place.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "JsonTree.h"
#include "web/host/ScreenView.h"

namespace vq::web {
namespace {

using Json = nlohmann::json;
using fakes::pageValue;

// The label leaves visible and description at their defaults, which the expected JSON shows as
// true and "".
ControlView label(const std::string& name, const std::string& text) {
    ControlView c;
    c.name = name;
    c.kind = ControlKind::Label;
    c.rect = {1, 2, 3, 4};
    c.text = text;
    c.font = {"Roboto Slab", 16, true};
    c.centred = true;
    c.color = "#ffff00";
    c.readAs = "heading";
    return c;
}

ControlView shape(const std::string& name) {
    ControlView c;
    c.name = name;
    c.kind = ControlKind::Shape;
    c.rect = {568, 16, 17, 17};
    // Hidden, so the test proves visible is written as false and not dropped.
    c.visible = false;
    c.color = "#ff0000";
    c.group = "Health";
    return c;
}

ControlView image(const std::string& name) {
    ControlView c;
    c.name = name;
    c.kind = ControlKind::Image;
    c.rect = {176, 325, 57, 132};
    // The picture fields are URL, 2x URL, width and height, written as url, url2x, w and h.
    c.picture = {"builtin/front_gangster.png", "builtin/front_gangster@2x.png", 57, 132};
    c.description = "A gangster";
    c.action = "shoot";
    c.actionLabel = "Shoot: A gangster";
    return c;
}

ScreenView screenWith(const std::string& text) {
    ScreenView s;
    s.name = "frmGameMain";
    s.description = text;
    s.readOnArrival = {"lblScore"};
    s.width = 640;
    s.height = 480;
    s.backColor = "#000000";
    s.background = {"builtin/street.png", "builtin/street@2x.png", 640, 480};
    s.backgroundDescription = "The street";
    s.crosshair = true;
    // The menu caption's key is 0, the item's is 1 and the button's is -1; all three must pass
    // through unchanged.
    s.menus = {{"mnuMenu", {"Menu", 0}, {{"mnuExit", {text, 1}, false, true}}}};
    s.buttons = {{"cmdPlay", {text, -1}, {200, 328, 65, 25}, true, 2, "Start a round"}};
    s.controls = {label("lblScore", text), shape("shpHealth(9)"), image("imgFEnemy")};
    // The reading order gives indices into controls, so the image (index 2) is read first.
    s.readingOrder = {2, 0, 1};
    s.meters = {{"Health", text, 7, 10, "7 of 10"}};
    return s;
}

// Everything the page reads of a screen, key by key.
TEST(PageValuesTest, AScreenReachesThePageWithEveryValue) {
    // Each kind writes only its own keys: the shape has no text or font, and only the image has
    // picture and action. A meter's first field is written as "key" and its second as "name".
    const Json want = Json::parse(R"json({
        "name": "frmGameMain", "description": "Game", "readOnArrival": ["lblScore"],
        "width": 640, "height": 480,
        "backColor": "#000000",
        "background": {"url": "builtin/street.png", "url2x": "builtin/street@2x.png",
                       "w": 640, "h": 480},
        "backgroundDescription": "The street", "crosshair": true,
        "menus": [{"name": "mnuMenu", "caption": {"text": "Menu", "key": 0},
                   "items": [{"name": "mnuExit", "caption": {"text": "Game", "key": 1},
                              "enabled": false, "ctrlX": true}]}],
        "buttons": [{"name": "cmdPlay", "caption": {"text": "Game", "key": -1},
                     "rect": {"x": 200, "y": 328, "w": 65, "h": 25}, "enabled": true,
                     "tabIndex": 2, "description": "Start a round"}],
        "controls": [
            {"name": "lblScore", "kind": "label", "rect": {"x": 1, "y": 2, "w": 3, "h": 4},
             "visible": true, "description": "", "text": "Game",
             "font": {"family": "Roboto Slab", "size": 16, "bold": true}, "centred": true,
             "color": "#ffff00", "readAs": "heading"},
            {"name": "shpHealth(9)", "kind": "shape",
             "rect": {"x": 568, "y": 16, "w": 17, "h": 17}, "visible": false,
             "description": "", "color": "#ff0000", "group": "Health"},
            {"name": "imgFEnemy", "kind": "image",
             "rect": {"x": 176, "y": 325, "w": 57, "h": 132}, "visible": true,
             "description": "A gangster",
             "picture": {"url": "builtin/front_gangster.png",
                         "url2x": "builtin/front_gangster@2x.png", "w": 57, "h": 132},
             "action": "shoot", "actionLabel": "Shoot: A gangster"}],
        "readingOrder": [2, 0, 1],
        "meters": [{"key": "Health", "name": "Game", "value": 7, "maximum": 10,
                    "valueText": "7 of 10"}]
})json");
    // Converting to nlohmann::json, whose objects are sorted maps, makes the comparison ignore key
    // order.
    EXPECT_EQ(Json(pageValue(screenWith("Game"))), want);
}

// Some controls of the screen on view, each with its index; an index past the end is no control.
TEST(PageValuesTest, AnUpdateCarriesTheChangedControlsAndTheMeters) {
    const ScreenView s = screenWith("Game");
    // Index 7 is past the three controls and is left out, while 2 and 0 keep their asked order and
    // each carries its index.
    const Json update = Json(pageValue(std::vector<std::size_t>{2, 7, 0}, s.controls));
    ASSERT_EQ(update.size(), 2U);
    EXPECT_EQ(update[0]["index"], 2);
    EXPECT_EQ(update[0]["name"], "imgFEnemy");
    EXPECT_EQ(update[0]["picture"]["url"], "builtin/front_gangster.png");
    EXPECT_EQ(update[1]["index"], 0);
    EXPECT_EQ(update[1]["text"], "Game");
    // No indices give an empty array, never null.
    EXPECT_EQ(Json(pageValue(std::vector<std::size_t>{}, s.controls)), Json::array());
    EXPECT_EQ(Json(pageValue(s.meters)),
              Json::parse(R"([{"key": "Health", "name": "Game", "value": 7, "maximum": 10,
                               "valueText": "7 of 10"}])"));
}

// Whatever a caption holds, the page gets the same text wherever it stands.
TEST(PageValuesTest, AnyTextRoundTrips) {
    // sizeof less one keeps the embedded NUL and everything after it, dropping only the
    // terminator.
    static const char kControlCharacters[] = "\x01\x08\x0c\x1f\t\r\n\x7f and a NUL: \0 end";
    // The texts include multi-byte UTF-8 with double quotes, backslashes, every kind of control
    // byte, a closing script tag, and the empty string.
    const std::string texts[] = {
        "Vescarro\xe2\x80\x99s \"Caf\xc3\xa9\"\n",
        "C:\\Quorvane\\Pictures\\",
        std::string(kControlCharacters, sizeof kControlCharacters - 1),
        "\xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x8e\xaf </script>",
        "",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const Json screen = Json(pageValue(screenWith(text)));
        EXPECT_EQ(screen["description"], text);
        EXPECT_EQ(screen["menus"][0]["items"][0]["caption"]["text"], text);
        EXPECT_EQ(screen["buttons"][0]["caption"]["text"], text);
        EXPECT_EQ(screen["controls"][0]["text"], text);
        EXPECT_EQ(screen["meters"][0]["name"], text);
        const std::vector<ControlView> controls = {label("lblScore", text)};
        // The update path is checked as well, since it writes controls separately from the
        // whole-screen path.
        EXPECT_EQ(Json(pageValue(std::vector<std::size_t>{0}, controls))[0]["text"], text);
    }
}

}  // namespace
}  // namespace vq::web
