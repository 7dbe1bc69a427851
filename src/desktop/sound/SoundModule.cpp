// The sound module: the players on SDL2's audio and the libraries they need, loaded by the
// program on a second thread while its first screen comes up.
#include <QCoreApplication>
#include <QThread>

#include "desktop/sound/SdlSound.h"

extern "C" __attribute__((visibility("default"))) vq::SoundSystem* vq_open_sound(
    const char* appFolder, const char* preloadPath) {
    auto* sound = new vq::desktop::SdlSound(appFolder);
    sound->preload(preloadPath);
    // Made on this thread, it lives on the UI thread, where its notices are delivered.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        sound->moveToThread(app->thread());
    }
    return sound;
}
