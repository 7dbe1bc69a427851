#pragma once

#include "shell/Screen.h"

namespace vq {

// frmInfo to frmInfo4: the four history pages.
class InfoPage : public Screen {
public:
    InfoPage(Shell& shell, ScreenId id);

    // The page's texts, in the order they are drawn: its story is read as the page comes.
    std::vector<std::string> readOnArrival() const override;

    // The photographs the history page `id` draws (a host fetches them ahead).
    static std::vector<BuiltInPicture> picturesOf(ScreenId id);

protected:
    void build(Form& form) override;
    void onLoad() override;

private:
    Label* mainText_ = nullptr;  // page 1's main text, while loaded
};

inline constexpr BuiltInPicture kMugshots{"mugshots.jpg", 272, 178};
inline constexpr BuiltInPicture kPortrait{"portrait.jpg", 190, 240};
inline constexpr BuiltInPicture kLaterLife{"later_life.jpg", 160, 210};

}  // namespace vq
