#include "web/host/WebSound.h"

#include <optional>

#include "media/MediaMessages.h"
#include "web/host/Page.h"

namespace vq::web {

// One of the players the screens own (mmcBG, mmcGunshot, the places' cues): the commands' rules
// are CommandPlayer's, as on the desktop; here they meet the page's Web Audio.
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
            sound_.reportUnplayable(MediaManifest::normalize(mediaPath, sound_.appFolder_),
                                    media::reason(media::MediaProblem::FileNotFound));
        }
        return opened_.has_value();
    }

    // A track found to hold no sound stays silent, with no end to come.
    bool prepareTrack() override { return !sound_.soundless_.contains(*opened_); }

    bool startTrack(std::uint64_t generation) override {
        track_ = generation;
        sound_.page_.playMusic(*opened_, generation, volume());
        return true;
    }

    // Only the track this player started last, while no other start or stop has come since,
    // is its own to turn up or down: the page's one track may be another player's by now.
    void volumeChanged() override {
        if (track_ && *track_ == sound_.music_.generation()) {
            sound_.page_.setMusicVolume(volume());
        }
    }

    void haltTrack() override { sound_.page_.stopMusic(); }

    void closeFile() override { opened_.reset(); }

    void playOnce() override {
        if (!sound_.soundless_.contains(*opened_)) {
            sound_.page_.playSound(*opened_, balance(), volume());
        }
    }

    WebSound& sound_;
    std::optional<std::string> opened_;   // the file beside the page, once opened
    std::optional<std::uint64_t> track_;  // the generation of the last track it started
};

WebSound::WebSound(Page& page, const MediaManifest& manifest, std::string appFolder)
    : page_(page), manifest_(manifest), appFolder_(std::move(appFolder)) {}

WebSound::~WebSound() = default;

std::unique_ptr<SoundPlayer> WebSound::createPlayer(const std::string& name) {
    (void)name;
    return std::make_unique<WebPlayer>(*this);
}

void WebSound::musicEnded(std::uint64_t generation) {
    if (generation == stoppedTrack_) {
        return;  // stopped for holding no sound: whatever end the page saw is none
    }
    music_.ended(generation);
}

void WebSound::loaded(const SoundLoaded& sound) {
    if (!media::holdsSound(sound.seconds)) {
        soundless_.insert(sound.url);
        refuse(sound.url, sound.track, media::MediaProblem::HoldsNoSound);
    }
}

void WebSound::failed(const SoundFailed& sound) {
    // Not remembered: the next start of the file asks the page for it afresh.
    refuse(sound.url, sound.track, problemOf(sound.failure, MediaKind::Sound));
}

void WebSound::refuse(const std::string& url, std::optional<std::uint64_t> track,
                      media::MediaProblem problem) {
    reportUnplayable(url, media::reason(problem));
    // Only the track still playing is stopped, once: a report about one that has given way to
    // another changes nothing.
    if (track && *track == music_.generation() && *track != stoppedTrack_) {
        stoppedTrack_ = *track;
        page_.stopMusic();
    }
}

void WebSound::reportUnplayable(const std::string& name, const std::string& why) {
    if (reported_.insert(name).second) {
        page_.log(media::cannotPlaySound(name, why));
    }
}

}  // namespace vq::web
