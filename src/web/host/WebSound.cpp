#include "web/host/WebSound.h"

#include <optional>

#include "media/MediaMessages.h"
#include "web/host/Page.h"

namespace vq::web {

// One of the players the screens own (mmcBG, mmcGunshot): the commands' rules are
// CommandPlayer's, as on the desktop; here they meet the page's Web Audio.
class WebPlayer : public media::CommandPlayer {
public:
    explicit WebPlayer(WebSound& sound) : CommandPlayer(sound.music_), sound_(sound) {}
    ~WebPlayer() override { release(); }
    WebPlayer(const WebPlayer&) = delete;
    WebPlayer& operator=(const WebPlayer&) = delete;

private:
    bool openFile(const std::string& mediaPath) override {
        opened_ = sound_.manifest_.resolve(mediaPath, sound_.appFolder_);
        if (!opened_) {
            sound_.reportUnplayable(mediaPath, media::reason(media::MediaProblem::FileNotFound));
        }
        return opened_.has_value();
    }

    bool startTrack(std::uint64_t generation) override {
        sound_.page_.playMusic(*opened_, generation);
        return true;
    }

    void haltTrack() override { sound_.page_.stopMusic(); }

    void closeFile() override { opened_.reset(); }

    void playOnce() override { sound_.page_.playSound(*opened_); }

    WebSound& sound_;
    std::optional<std::string> opened_;  // the file beside the page, once opened
};

WebSound::WebSound(Page& page, const MediaManifest& manifest, std::string appFolder)
    : page_(page), manifest_(manifest), appFolder_(std::move(appFolder)) {}

WebSound::~WebSound() = default;

std::unique_ptr<SoundPlayer> WebSound::createPlayer(const std::string& name) {
    (void)name;
    return std::make_unique<WebPlayer>(*this);
}

void WebSound::musicEnded(std::uint64_t generation) {
    music_.ended(generation);
}

void WebSound::reportUnplayable(const std::string& mediaPath, const std::string& why) {
    if (reported_.insert(mediaPath).second) {
        page_.log(media::cannotPlaySound(MediaManifest::normalize(mediaPath, appFolder_), why));
    }
}

}  // namespace vq::web
