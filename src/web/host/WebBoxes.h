#pragma once

#include <string>

#include "shell/Platform.h"

namespace vq::web {

class Page;

// The modal boxes as dialogs in the page. Each call returns once the player has dismissed the
// box, as the game expects; how a browser page can wait like that is the page's business (see
// JsPage).
class WebBoxes : public Boxes {
public:
    explicit WebBoxes(Page& page) : page_(page) {}

    void information(const std::string& text, const std::string& title) override;
    void message(const std::string& text, const std::string& title) override;
    std::string input(const std::string& prompt, const std::string& title) override;
    void beep() override;

    // The game writes its lines the way its boxes always took them, ending in CR LF; a page
    // breaks lines at LF alone, and would show the CR.
    static std::string pageText(const std::string& text);

private:
    Page& page_;
};

}  // namespace vq::web
