#pragma once

#include "web/host/Page.h"

namespace vq::web {

// The page as the browser edition's scripts implement it (src/web/page/), reached through
// emscripten's JavaScript bridge. Values cross as JSON and UTF-8 strings.
class JsPage : public Page {
public:
    void setListener(PageListener* listener) override { listener_ = listener; }
    void showScreen(const ScreenView& screen) override;
    void updateControls(const std::string& screen, const std::vector<std::size_t>& indices,
                        const std::vector<ControlView>& controls,
                        const std::vector<MeterView>& meters) override;
    void removeScreen(const std::string& screen) override;
    void describeScreen(const std::string& screen, const std::string& description) override;
    void announce(const std::string& text) override;
    std::optional<std::string> openBox(BoxKind kind, const std::string& title,
                                       const std::string& text) override;
    void beep() override;
    void playMusic(const std::string& url, std::uint64_t generation, float volume) override;
    void stopMusic() override;
    void setMusicVolume(float volume) override;
    void playSound(const std::string& url, float balance, float volume) override;
    void armTimer(Millis delay) override;
    void cancelTimer() override;
    std::optional<PictureStatus> picture(const std::string& url) override;
    void log(const std::string& line) override;
    void ended() override;

    // What happened in the page since the game last heard from it, in order.
    std::vector<PageEvent> takeEvents();

private:
    PageListener* listener_ = nullptr;
};

}  // namespace vq::web
