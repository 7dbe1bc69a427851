/*
 * Gives each screen a sound player that turns the desktop's command strings into the page's music
 * and sound calls. The players share their WebSound's state: the page, the manifest that Open
 * resolves file names through, a generation counter and the one player that owns the music. Play
 * takes a fresh generation and stops any other owner. When the page reports a track's end,
 * musicEnded hands the generation to the owner, which calls its notify handler with 1 only if that
 * generation is still its own.
 */
#include "web/WebSound.h"

#include <functional>
#include <optional>

#include "web/Page.h"

namespace vq::web {

// One of the players the screens own (mmcBG, mmcGunshot), driven by FileName and Command.
class WebPlayer : public SoundPlayer {
public:
    WebPlayer(WebSound& sound, std::string name) : sound_(sound), name_(std::move(name)) {}
    // Closing here keeps the shared music owner from pointing at a destroyed player.
    ~WebPlayer() override { closeFile(); }
    WebPlayer(const WebPlayer&) = delete;
    WebPlayer& operator=(const WebPlayer&) = delete;

    void setFileName(const std::string& path) override { fileName_ = path; }

    void setCommand(const std::string& command) override {
        if (command == "Open") {
            open();
        } else if (command == "Play") {
            play();
        } else if (command == "Stop") {
            stop();
        } else if (command == "Close") {
            closeFile();
        } else if (command == "Sound") {
            sound();
        }
    }

    void setNotify(std::function<void(std::int16_t)> handler) override {
        notify_ = std::move(handler);
    }

    // The page saw the end of the track started for `generation`.
    void ended(std::uint64_t generation) {
        // An end for an older start is ignored: a player that played as generation 4 and was
        // started again as 6 drops a late end for 4.
        if (!playing_ || generation != generation_) {
            return;
        }
        playing_ = false;
        if (notify_) {
            notify_(1);
        }
    }

private:
    void open() {
        // Reopening first releases the old file and any music ownership.
        closeFile();
        opened_ = sound_.manifest_.resolve(fileName_, sound_.appFolder_);
        if (!opened_) {
            sound_.reportUnplayable(fileName_, "file not found");
        }
    }

    void play() {
        if (!opened_) {
            return;
        }
        stop();
        if (sound_.musicOwner_ != nullptr && sound_.musicOwner_ != this) {
            sound_.musicOwner_->stop();
        }
        // The counter is shared, so no two plays of any players get the same generation.
        generation_ = ++sound_.generation_;
        sound_.musicOwner_ = this;
        playing_ = true;
        sound_.page_.playMusic(*opened_, generation_);
    }

    void stop() {
        if (sound_.musicOwner_ != this) {
            return;
        }
        ++sound_.generation_;
        if (playing_) {
            playing_ = false;
            sound_.page_.stopMusic();
        }
    }

    void closeFile() {
        stop();
        if (sound_.musicOwner_ == this) {
            sound_.musicOwner_ = nullptr;
        }
        opened_.reset();
    }

    void sound() {
        if (opened_) {
            sound_.page_.playSound(*opened_);
        }
    }

    WebSound& sound_;
    std::string name_;
    std::string fileName_;
    std::optional<std::string> opened_;  // the file beside the page, once opened
    bool playing_ = false;
    std::uint64_t generation_ = 0;
    std::function<void(std::int16_t)> notify_;
};

WebSound::WebSound(Page& page, const MediaManifest& manifest, std::string appFolder)
    : page_(page), manifest_(manifest), appFolder_(std::move(appFolder)) {}

WebSound::~WebSound() = default;

std::unique_ptr<SoundPlayer> WebSound::createPlayer(const std::string& name) {
    return std::make_unique<WebPlayer>(*this, name);
}

void WebSound::musicEnded(std::uint64_t generation) {
    if (musicOwner_ != nullptr) {
        musicOwner_->ended(generation);
    }
}

void WebSound::reportUnplayable(const std::string& mediaPath, const std::string& why) {
    // insert reports a new path only the first time, so each path is logged once.
    if (reported_.insert(mediaPath).second) {
        page_.log("Vescarro's Quorvane: cannot play sound \"" +
                  MediaManifest::normalize(mediaPath, appFolder_) + "\": " + why);
    }
}

}  // namespace vq::web
