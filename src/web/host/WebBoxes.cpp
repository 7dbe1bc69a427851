/*
 * Turns the game's modal box calls into dialogs in the page. Each call first drops the CR before
 * every LF in its text, then asks the page to open a box of the matching kind. Input hands back
 * the page's answer.
 */
#include "web/host/WebBoxes.h"

#include "web/host/Page.h"

namespace vq::web {

const char* boxKindName(BoxKind kind) {
    switch (kind) {
        case BoxKind::Information:
            return "information";
        case BoxKind::Message:
            return "message";
        case BoxKind::Input:
            return "input";
    }
    return "message";
}

std::string WebBoxes::pageText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A CR is dropped only when an LF follows it: "a\r\nb" becomes "a\nb", while a lone CR or
        // a trailing one stays.
        if (text[i] != '\r' || i + 1 >= text.size() || text[i + 1] != '\n') {
            out += text[i];
        }
    }
    return out;
}

void WebBoxes::information(const std::string& text, const std::string& title) {
    page_.openBox(BoxKind::Information, title, pageText(text));
}

void WebBoxes::message(const std::string& text, const std::string& title) {
    page_.openBox(BoxKind::Message, title, pageText(text));
}

std::string WebBoxes::input(const std::string& prompt, const std::string& title) {
    // When the page returns no answer, input gives an empty string.
    return page_.openBox(BoxKind::Input, title, pageText(prompt)).value_or(std::string());
}

void WebBoxes::beep() {
    page_.beep();
}

}  // namespace vq::web
