#pragma once

#include "shell/Platform.h"

namespace vq::web {

class Page;

// A page cannot close its tab: the end of the game is a plain page that offers another game.
class WebExit : public ProgramExit {
public:
    explicit WebExit(Page& page) : page_(page) {}
    void exitProgram() override;

private:
    Page& page_;
};

}  // namespace vq::web
