/*
 * Shows and changes the player's options. Sound and music live in the sound manager's
 * capabilities, while assists and the piece set live in the player's records; the screen keeps no
 * copy of either and redraws from the owner after each change. Start draws everything once. The
 * two sound switches share one flip-and-show path driven by member pointers, and the assists share
 * another driven by a table of flags.
 */
#include "menus/clSubOptions.h"

#include "audio/clSoundManager.h"
#include "core/clGameDefs.h"
#include "core/clGameRefs.h"
#include "menus/clMenuManager.h"
#include "menus/clPopupManager.h"
#include "persistence/clPlayerRecords.h"
#include "persistence/clProfileManager.h"
#include "platform/Render.h"
#include "services/clIAPManager.h"

namespace {

// Null when either the menu manager or its popup manager is missing; popupOk then shows nothing.
clPopupManager* popups() {
    clMenuManager* menus = clMenuManager::GetInstance();
    return menus ? menus->pPopupManager.get() : nullptr;
}

void popupOk(const std::string& aCaption, const std::string& aMessage, const std::string& aButton) {
    if (clPopupManager* p = popups()) p->RequestPopupOK(0, aCaption, aMessage, aButton, "");
}

// A switch of the screen: the sound manager's capability it flips and the
// sprite that shows it.
struct stSwitch {
    // Both fields are pointers to members, naming a place rather than an object, so the switches
    // can be constants and are applied to whichever sound manager and screen exist at the time.
    clSoundManagerDefs::stDataInfo clSoundManagerDefs::stCapabilities::*capability;
    tj::SpriteRenderer* clSubOptions::*button;
};
constexpr stSwitch cSOUND_SWITCH{&clSoundManagerDefs::stCapabilities::pSound, &clSubOptions::btnSfx};
constexpr stSwitch cMUSIC_SWITCH{&clSoundManagerDefs::stCapabilities::pMusic, &clSubOptions::btnMusic};

// Leaves the sprite's colour as it is when the sprite or the sound manager is missing.
void showSwitch(clSubOptions& aScreen, const stSwitch& aSwitch) {
    const clSoundManager* sound = clGameRefs::pSoundManager.get();
    tj::SpriteRenderer* button = aScreen.*aSwitch.button;
    if (button && sound)
        button->color = (sound->pCapabilities.*aSwitch.capability).pCanPlay ? aScreen.soundColorOnState
                                                                              : aScreen.soundColorOffState;
}

// Flips the switch, saves the sound settings and shows the switch; answers
// the sound manager, or null when there is none (and nothing changed).
clSoundManager* flipSwitch(clSubOptions& aScreen, const stSwitch& aSwitch) {
    clSoundManager* sound = clGameRefs::pSoundManager.get();
    if (!sound) return nullptr;
    // Must be a reference: flipping a copy would leave the manager's state, and so the saved data,
    // unchanged.
    auto& capability = sound->pCapabilities.*aSwitch.capability;
    capability.pCanPlay = !capability.pCanPlay;
    sound->mSaveData();
    showSwitch(aScreen, aSwitch);
    return sound;
}

// Where each assist's flag lives in the settings, in the screen's order.
constexpr std::array<bool clPlayerRecords::Settings::*, clSubOptions::ASSIST_COUNT> cASSIST_FLAGS = {
    &clPlayerRecords::Settings::assistUndo, &clPlayerRecords::Settings::assistSolvable,
    &clPlayerRecords::Settings::assistHint};

}  // namespace

const std::string clSubOptions::cCREDITS_LINE = "Trijump " + clGameDefs::cVERSION + "\nmade with care by the Trijump team";

void clSubOptions::onStart() {
    if (txtCopyright) txtCopyright->text = cCREDITS_LINE;
    SetSfxState();
    SetMusicState();
    SetChoicesState();
}

void clSubOptions::SetChoicesState() {
    const clPlayerRecords* records = clGameRefs::pPlayerRecords.get();
    // Without records the screen shows a default-constructed Settings.
    const clPlayerRecords::Settings settings = records ? records->settings() : clPlayerRecords::Settings{};
    for (size_t i = 0; i < cASSIST_FLAGS.size(); ++i) {
        // The index ties three arrays together: entry 0 is undo in cASSIST_FLAGS, btnAssists and
        // txtAssists alike, so a new assist needs the same position in each.
        const bool on = settings.*cASSIST_FLAGS[i];
        if (btnAssists[i]) btnAssists[i]->color = on ? choiceColorOnState : choiceColorOffState;
        if (txtAssists[i]) txtAssists[i]->text = on ? "On" : "Off";
    }
    for (size_t i = 0; i < btnPieces.size(); ++i)
        if (btnPieces[i])
            btnPieces[i]->color =
                static_cast<size_t>(settings.pieceSet) == i ? choiceColorOnState : choiceColorOffState;
}

void clSubOptions::mFlipAssist(enAssist aAssist) {
    clPlayerRecords* records = clGameRefs::pPlayerRecords.get();
    if (!records) return;
    clPlayerRecords::Settings settings = records->settings();
    // The flag refers into the local copy, so the flip reaches the records only through
    // setSettings. Copying the whole settings first keeps the other assists and the piece set as
    // they were.
    bool& flag = settings.*cASSIST_FLAGS[static_cast<size_t>(aAssist)];
    flag = !flag;
    records->setSettings(settings);
    SetChoicesState();
}

void clSubOptions::mChoosePieces(clPlayerRecords::enPieceSet aSet) {
    clPlayerRecords* records = clGameRefs::pPlayerRecords.get();
    if (!records) return;
    clPlayerRecords::Settings settings = records->settings();
    settings.pieceSet = aSet;
    records->setSettings(settings);
    // Redraws from the records after storing, so the earlier choice is dimmed along with lighting
    // the new one.
    SetChoicesState();
}

void clSubOptions::SetSfxState() { showSwitch(*this, cSOUND_SWITCH); }

void clSubOptions::SetMusicState() { showSwitch(*this, cMUSIC_SWITCH); }

void clSubOptions::mChangeSoundSetting() {
    clSoundManager* sound = flipSwitch(*this, cSOUND_SWITCH);
    if (!sound) return;
    const auto& sfx = sound->pCapabilities.pSound;
    // The flip has already happened, so this tests the new state: going from off to on plays a tap
    // at the current sound volume, and going from on to off stops sound.
    if (sfx.pCanPlay)
        sound->mPlaySound(clGameDefs::cSOUND_CLICK_TAP, false, 0.0f, sfx.pVolume);
    else
        sound->mStopSound();
}

void clSubOptions::mChangeMusicSetting() {
    clSoundManager* sound = flipSwitch(*this, cMUSIC_SWITCH);
    if (!sound) return;
    // Also reads the state after the flip: switching on starts the default music, switching off
    // stops it.
    if (sound->pCapabilities.pMusic.pCanPlay)
        sound->mPlayMusic(clGameDefs::cMUSIC_DEFAULT, true, 0);
    else
        sound->mStopMusic();
}

void clSubOptions::NTF_BACK_BTN_PRESSED() {
    if (clMenuManager* menus = clMenuManager::GetInstance()) menus->RequestMenuIndex(clMenuManager::SUB_IDX_MAIN_MENU);
}

void clSubOptions::mChangeTutorialSetting() {
    if (clProfileManager* profile = clGameRefs::pProfileManager.get()) {
        profile->pData.pTutorial = true;
        // Saved at once, so the request does not depend on a later save.
        profile->mSaveData();
    }
    popupOk("Tutorial", "The tutorial will show\nnext time you play the game!", "Ok");
}

void clSubOptions::mRestorePurchases() {
    clIAPManager* store = clGameRefs::pIAPManager.get();
    if (!store) return;
    // The screen may be gone by the time a store answers.
    tj::Weak<clSubOptions> self(this);
    // A weak handle is captured, so a late answer finds either a live screen or nothing, and then
    // no popup opens.
    store->mRestoreTransactions([self](int aResult) {
        if (clSubOptions* screen = self.get()) screen->mRestorePurchasesCallback(aResult);
    });
}

// Results other than failed and OK are passed over silently.
void clSubOptions::mRestorePurchasesCallback(int aResult) {
    if (aResult == clIAPManager::cRESULT_FAILED)
        popupOk("ERROR", "Transaction failed!", "OK");
    else if (aResult == clIAPManager::cRESULT_OK)
        popupOk("ALERT", "Transactions have been restored!", "OK");
}
