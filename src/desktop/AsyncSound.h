#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "shell/Platform.h"

namespace vq::media {

class PendingPlayer;

// Starts the sound system on a second thread, so that the title screen does not wait for the
// audio libraries and the sound device: the players the screens create meanwhile write down
// what they are told and hand it on, in order, once sound is ready.
class AsyncSound : public QObject, public SoundSystem {
    Q_OBJECT
public:
    using Factory = std::function<std::unique_ptr<SoundSystem>()>;

    // `factory` runs on the second thread and gives the real sound system.
    explicit AsyncSound(Factory factory);
    ~AsyncSound() override;
    AsyncSound(const AsyncSound&) = delete;
    AsyncSound& operator=(const AsyncSound&) = delete;

    std::unique_ptr<SoundPlayer> createPlayer(const std::string& name) override;
    bool ready() const { return real_ != nullptr; }

    // The sound system in a module beside the program (the audio libraries load with it), or
    // silence, said once on stderr, if it cannot be loaded. Its media paths are in
    // `appFolder`; `preloadPath` is one of them.
    static Factory fromModule(const std::string& modulePath, const std::string& appFolder,
                              const std::string& preloadPath);

private:
    friend class PendingPlayer;
    void adopt();
    void forget(PendingPlayer* player);

    std::thread starter_;
    std::unique_ptr<SoundSystem> started_;  // written by the starter thread, read after join
    std::unique_ptr<SoundSystem> real_;
    std::vector<PendingPlayer*> pending_;
};

}  // namespace vq::media
