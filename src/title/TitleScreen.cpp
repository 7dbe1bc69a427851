/*
 * Builds the title form, with its labels, a timer and the background music player, and drives that
 * player by command strings. Loading opens and plays the default track, unloading stops and closes
 * it, and switchTrack swaps in another file while the screen is loaded. When a track ends, the
 * player's notify code 1 reaches musicDone, which starts the default track again, so a switched-in
 * track plays once and then gives way to the default.
 */
#include "title/TitleScreen.h"

#include "shell/Shell.h"

namespace vq {

TitleScreen::TitleScreen(Shell& shell) : Screen(shell, ScreenId::Title) {}

void TitleScreen::build(Form& form) {
    form.setBackColor(Color::of(SystemColor::ButtonShadow));
    form.setBackground(shell().platform().pictures.builtIn(kTitlePicture));
    // The small "Vescarro's" overlaps the top-left part of the large "Quorvane".
    form.add<Label>("Label3", TwipRect{1200, 600, 4455, 1095}, "Quorvane",
                    FontSpec{"Papyrus", 36});
    form.add<Label>("Label2", TwipRect{1320, 480, 1335, 255}, "Vescarro's",
                    FontSpec{"OCRB", 8.25});
    lblText_ = &form.add<Label>("lblText", TwipRect{1320, 1920, 4095, 735}, kCaption,
                                FontSpec{"MS Reference Serif", 14.25}, true, TextAlign::Center,
                                Color::of(SystemColor::AppWorkspace));
    form.addTimer("tmrText", 7000, true, [this] { creditsTick(); });
    // onLoad, onUnload, switchTrack and musicDone all use mmcBG_ without a check, so build must
    // have run before any of them.
    mmcBG_ = &form.addPlayer(shell().platform().sound.createPlayer("mmcBG"));
    mmcBG_->setNotify([this](std::int16_t code) { musicDone(code); });
}

void TitleScreen::onLoad() {
    CreditStep_ = 1;
    mmcBG_->setFileName(shell().platform().appFolder + kDefaultTrack);
    // Open must come before Play: a player with nothing opened ignores Play.
    mmcBG_->setCommand("Open");
    mmcBG_->setCommand("Play");
}

void TitleScreen::onUnload() {
    mmcBG_->setCommand("Stop");
    mmcBG_->setCommand("Close");
}

void TitleScreen::switchTrack(const char* relativePath) {
    if (!loaded()) {
        return;
    }
    mmcBG_->setCommand("Stop");
    mmcBG_->setCommand("Close");
    mmcBG_->setFileName(shell().platform().appFolder + relativePath);
    mmcBG_->setCommand("Open");
    mmcBG_->setCommand("Play");
}

void TitleScreen::musicDone(std::int16_t notifyCode) {
    if (notifyCode != 1 || !loaded()) {
        return;
    }
    mmcBG_->setFileName(shell().platform().appFolder + kDefaultTrack);
    mmcBG_->setCommand("Open");
    mmcBG_->setCommand("Play");
}

void TitleScreen::creditsTick() {}

}  // namespace vq
