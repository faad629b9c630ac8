/*
 * Turns the main screen's button notifications into calls on the game manager, the menu manager,
 * the leaderboard service and the application's URL opener. The play, options and statistics
 * handlers do nothing when their manager is absent. Purchases run asynchronously: the store's
 * answer comes back through a callback that ends in a popup or a notification.
 */
#include "menus/clSubMain.h"

#include "core/clGameRefs.h"
#include "flow/clGameManager.h"
#include "menus/clMenuManager.h"
#include "menus/clPopupManager.h"
#include "messaging/clNotificationCenter.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "services/clGameCenterWrapper.h"
#include "services/clIAPManager.h"
#include "services/clServiceSettings.h"

void clSubMain::onStart() {
    if (!pMainPivot) tj::logLine("ERROR: Main Pivot is null");
}

void clSubMain::NTF_BTN_PLAY() {
    if (clGameManager* game = clGameRefs::pGameManager.get()) game->mMenuPlay();
}

void clSubMain::NTF_BTN_OPTIONS() {
    if (clMenuManager* menus = clMenuManager::GetInstance()) menus->RequestMenuIndex(clMenuManager::SUB_IDX_OPTIONS);
}

void clSubMain::NTF_BTN_STATISTICS() {
    if (clMenuManager* menus = clMenuManager::GetInstance()) menus->RequestMenuIndex(clMenuManager::SUB_IDX_STATISTICS);
}

void clSubMain::NTF_BTN_SCORES() { clGameCenterWrapper::pInstance().mShowLeaderboard(); }

void clSubMain::BTN_TWEETER() { world().application().openURL(clServiceSettings::cTWITTER_PAGE_URL); }

void clSubMain::BTN_FACEBOOK() { world().application().openURL(clServiceSettings::cFACEBOOK_PAGE_URL); }

void clSubMain::mBuyProduct(const std::string& aProduct) {
    clIAPManager* store = clGameRefs::pIAPManager.get();
    if (!store) return;
    // The screen may be gone by the time a store answers.
    tj::Weak<clSubMain> self(this);
    // The callback captures a weak handle instead of this, so an answer for a screen that no
    // longer exists is ignored.
    store->mPurchaseProduct(aProduct, [self](int aResult) {
        if (clSubMain* screen = self.get()) screen->mBuyProductCallback(aResult);
    });
}

// Failure opens a popup and success posts a notification; any other result is only logged, as the
// final line runs in every case.
void clSubMain::mBuyProductCallback(int aResult) {
    if (aResult == clIAPManager::cRESULT_FAILED) {
        if (clMenuManager* menus = clMenuManager::GetInstance())
            if (clPopupManager* popups = menus->pPopupManager.get())
                popups->RequestPopupOK(0, "ERROR", "Transaction failed!", "OK", "");
    } else if (aResult == clIAPManager::cRESULT_OK) {
        clNotificationCenter::PostNotification(this, "NTF_REMOVE_ADS_BUTTON");
    }
    tj::logLine("Callback Result: " + std::to_string(aResult));
}
