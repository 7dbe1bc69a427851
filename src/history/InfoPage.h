#pragma once

#include "shell/Screen.h"

namespace vq {

// frmInfo to frmInfo4: the four history pages.
class InfoPage : public Screen {
public:
    InfoPage(Shell& shell, ScreenId id);

protected:
    void build(Form& form) override;
    void onLoad() override;
};

}  // namespace vq
