#include "web/host/WebBoxes.h"

#include "web/host/Page.h"

namespace vq::web {

void WebBoxes::information(const std::string& text, const std::string& title) {
    page_.openBox(BoxKind::Information, title, text);
}

void WebBoxes::message(const std::string& text, const std::string& title) {
    page_.openBox(BoxKind::Message, title, text);
}

std::string WebBoxes::input(const std::string& prompt, const std::string& title) {
    return page_.openBox(BoxKind::Input, title, prompt).value_or(std::string());
}

void WebBoxes::beep() {
    page_.beep();
}

}  // namespace vq::web
