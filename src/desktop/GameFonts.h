#pragma once

#include <QString>

namespace vq::desktop {

enum class FontTiming {
    Now,         // every face at once
    TitleFirst,  // the title screen's faces now, the others as soon as the event loop runs
};

// Makes the game's own faces known to Qt. Call once, after the application object exists.
void loadGameFonts(FontTiming timing = FontTiming::Now);

}  // namespace vq::desktop
