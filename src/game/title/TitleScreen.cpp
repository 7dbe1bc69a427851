#include "title/TitleScreen.h"

#include "round/Module1.h"
#include "shell/Shell.h"
#include "title/Passwords.h"

namespace vq {

TitleScreen::TitleScreen(Shell& shell) : Screen(shell, ScreenId::Title) {}

void TitleScreen::build(Form& form) {
    form.setBackColor(Color::of(SystemColor::ButtonShadow));
    form.setBackground(shell().platform().pictures.builtIn(kTitlePicture),
                       kTitlePictureDescription);
    // The small "Vescarro's" overlaps the top-left part of the large "Quorvane".
    form.add<Label>("Label3", TwipRect{1200, 600, 4455, 1095}, "Quorvane",
                    FontDesign{"Papyrus", 36});
    form.add<Label>("Label2", TwipRect{1320, 480, 1335, 255}, "Vescarro's",
                    FontDesign{"OCRB", 8.25});
    lblText_ = &form.add<Label>("lblText", TwipRect{1320, 1920, 4095, 735}, kCaption,
                                FontDesign{"MS Reference Serif", 14.25}, true, TextAlign::Center,
                                Color::of(SystemColor::AppWorkspace));
    form.addTimer("tmrText", 7000, true, [this] { creditsTick(); });
    mmcBG_ = &form.addPlayer(shell().platform().sound.createPlayer("mmcBG"));
    mmcBG_->setNotify([this](std::int16_t code) { musicDone(code); });
}

void TitleScreen::onLoad() {
    CreditStep_ = 1;
    mmcBG_->setFileName(shell().platform().appFolder + kDefaultTrack);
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

void TitleScreen::creditsTick() {
    switch (CreditStep_) {
        case 1:
            lblText_->setCaption("Pellworth - Programmer");
            break;
        case 2:
            lblText_->setCaption("Hessop - Tester");
            break;
        case 3:
            lblText_->setCaption("Beta v1.7");
            break;
        case 5:
            CreditStep_ = 0;
            lblText_->setCaption(kCaption);
            break;
        default:
            break;  // step 4 leaves the line as it stands
    }
    addSaturating(CreditStep_, 1);
    // After some 63 hours on the title screen the count stops instead of wrapping round.
    addSaturating(TickCount_, 1);
    switch (TickCount_) {
        case 10:
            lblText_->setCaption("Alternate music password: 'TuneSwap' and 'TuneSwap2'");
            break;
        case 20:
            lblText_->setCaption("See number of shots password: 'Mags'");
            break;
        case 50:
            lblText_->setCaption("Invincibility password: 'SteelSkinOn'");
            break;
        default:
            break;
    }
}

void TitleScreen::onPassword() {
    const std::string answer = asciiUpper(shell().input(kPasswordPrompt, kPasswordTitle));
    Module1& m = state();
    // Each code is compared on its own; the codes differ, so at most one matches.
    for (const PasswordCode& code : kPasswords) {
        if (answer != code.code) {
            continue;
        }
        shell().beep();
        switch (code.effect) {
            case PasswordEffect::SwitchTrack:
                switchTrack(code.track);
                break;
            case PasswordEffect::Invincible:
                m.Health = 10000;
                m.Invincible = kTrue;
                break;
            case PasswordEffect::ShowShots:
                m.ShowShots = kTrue;
                shell().unload(ScreenId::GameMain);
                break;
            case PasswordEffect::Restore:
                switchTrack(code.track);
                m.Invincible = kFalse;
                m.ShowShots = kFalse;
                shell().unload(ScreenId::GameMain);
                break;
        }
    }
}

}  // namespace vq
