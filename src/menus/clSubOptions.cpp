#include "menus/clSubOptions.h"

#include <array>
#include <string_view>

#include "audio/clSoundManager.h"
#include "core/clGameDefs.h"
#include "core/clGameRefs.h"
#include "menus/clMenuManager.h"
#include "menus/clPopupManager.h"
#include "menus/components/clMenuPositionComponent.h"
#include "messaging/clNotificationCenter.h"
#include "persistence/clProfileManager.h"
#include "platform/Render.h"
#include "services/clIAPManager.h"

namespace {

constexpr std::array<std::string_view, 5> cOBSERVED = {
    "NTF_SOUND_BTN", "NTF_MUSIC_BTN", "NTF_BACK_BTN_PRESSED", "NTF_RESET_TUTORIAL_BTN",
    "NTF_RESTORE_PURCHASES_BTN"};

clPopupManager* popups() {
    clMenuManager* menus = clMenuManager::GetInstance();
    return menus ? menus->pPopupManager.get() : nullptr;
}

void popupOk(const std::string& aCaption, const std::string& aMessage, const std::string& aButton) {
    if (clPopupManager* p = popups()) p->RequestPopupOK(0, aCaption, aMessage, aButton, "");
}

}  // namespace

const std::string clSubOptions::cCREDITS_LINE = "Trijump " + clGameDefs::cVERSION + "\nmade with care by the Trijump team";

void clSubOptions::onStart() {
    if (txtCopyright) txtCopyright->text = cCREDITS_LINE;
    SetSfxState();
    SetMusicState();
}

void clSubOptions::SpringInComponents() {
    if (pMainPivot) pMainPivot->SpringToShowingPosition(0.0f);
}

void clSubOptions::SpringOutComponents() {
    if (pMainPivot) pMainPivot->SpringToHiddenPosition(0.0f);
}

void clSubOptions::RegisterObservers() {
    for (std::string_view name : cOBSERVED) clNotificationCenter::AddObserver(this, name);
}

void clSubOptions::UnRegisterObservers() {
    for (std::string_view name : cOBSERVED) clNotificationCenter::RemoveObserver(this, name);
}

void clSubOptions::SetSfxState() {
    const clSoundManager* sound = clGameRefs::pSoundManager.get();
    if (btnSfx && sound)
        btnSfx->color = sound->pCapabilities.pSound.pCanPlay ? soundColorOnState : soundColorOffState;
}

void clSubOptions::SetMusicState() {
    const clSoundManager* sound = clGameRefs::pSoundManager.get();
    if (btnMusic && sound)
        btnMusic->color = sound->pCapabilities.pMusic.pCanPlay ? soundColorOnState : soundColorOffState;
}

void clSubOptions::mChangeSoundSetting() {
    clSoundManager* sound = clGameRefs::pSoundManager.get();
    if (!sound) return;
    auto& sfx = sound->pCapabilities.pSound;
    sfx.pCanPlay = !sfx.pCanPlay;
    sound->mSaveData();
    SetSfxState();
    if (sfx.pCanPlay)
        sound->mPlaySound(clGameDefs::cSOUND_CLICK_TAP, false, 0.0f, sfx.pVolume);
    else
        sound->mStopSound();
}

void clSubOptions::mChangeMusicSetting() {
    clSoundManager* sound = clGameRefs::pSoundManager.get();
    if (!sound) return;
    auto& music = sound->pCapabilities.pMusic;
    music.pCanPlay = !music.pCanPlay;
    sound->mSaveData();
    SetMusicState();
    if (music.pCanPlay)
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
        profile->mSaveData();
    }
    popupOk("Tutorial", "The tutorial will show\nnext time you play the game!", "Ok");
}

void clSubOptions::mRestorePurchases() {
    clIAPManager* store = clGameRefs::pIAPManager.get();
    if (!store) return;
    // The screen may be gone by the time a store answers.
    tj::Weak<clSubOptions> self(this);
    store->mRestoreTransactions([self](int aResult) {
        if (clSubOptions* screen = self.get()) screen->mRestorePurchasesCallback(aResult);
    });
}

void clSubOptions::mRestorePurchasesCallback(int aResult) {
    if (aResult == clIAPManager::cRESULT_FAILED)
        popupOk("ERROR", "Transaction failed!", "OK");
    else if (aResult == clIAPManager::cRESULT_OK)
        popupOk("ALERT", "Transactions have been restored!", "OK");
}
