#pragma once
// The options screen: the sound and music switches (shown full when on,
// dimmed when off), the tutorial reset, the purchase restore where a store
// exists, the back button and the credits line.

#include <glm/glm.hpp>

#include "menus/clSubMenu.h"

namespace tj {
class SpriteRenderer;
class TextLabel;
}  // namespace tj

class clSubOptions : public clSubMenu {
public:
    // The credits line; it carries the game's version.
    static const std::string cCREDITS_LINE;

    tj::SpriteRenderer* btnMusic = nullptr;         // template: coloured by the music switch
    tj::SpriteRenderer* btnSfx = nullptr;           // template: coloured by the sound switch
    tj::TextLabel* txtCopyright = nullptr;          // template
    glm::vec4 soundColorOnState{1.0f};              // template
    glm::vec4 soundColorOffState{1.0f, 1.0f, 1.0f, 0.35f};  // template

    void onStart() override;

    void SetSfxState();
    void SetMusicState();

    void NTF_SOUND_BTN() { mChangeSoundSetting(); }
    void NTF_MUSIC_BTN() { mChangeMusicSetting(); }
    void NTF_BACK_BTN_PRESSED();
    void NTF_RESET_TUTORIAL_BTN() { mChangeTutorialSetting(); }
    void NTF_RESTORE_PURCHASES_BTN() { mRestorePurchases(); }
    TJ_HANDLERS(clSubOptions, TJ_HANDLER(clSubOptions, NTF_SOUND_BTN), TJ_HANDLER(clSubOptions, NTF_MUSIC_BTN),
                TJ_HANDLER(clSubOptions, NTF_BACK_BTN_PRESSED), TJ_HANDLER(clSubOptions, NTF_RESET_TUTORIAL_BTN),
                TJ_HANDLER(clSubOptions, NTF_RESTORE_PURCHASES_BTN))

    void mChangeSoundSetting();
    void mChangeMusicSetting();
    void mChangeTutorialSetting();
    void mRestorePurchases();
    void mRestorePurchasesCallback(int aResult);
};
