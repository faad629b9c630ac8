/*
 * Turns Escape, P and a lost focus into a pause notification, a popup's cancel, a step back or a
 * request to quit. Each update tries these in a fixed order and returns at the first that applies,
 * so one press has one effect. Nothing is remembered between frames: the game, menu and popup
 * managers are asked afresh each time.
 */
#include "flow/clPauseRequests.h"

#include "core/clGameRefs.h"
#include "flow/clGameManager.h"
#include "menus/clMenuManager.h"
#include "menus/clPopup.h"
#include "menus/clPopupManager.h"
#include "menus/clSubMenu.h"
#include "menus/components/clMenuTouchComponent.h"
#include "messaging/clNotificationCenter.h"
#include "platform/Input.h"
#include "platform/World.h"

// A paused game answers true as well, which lets the same key resume it.
bool clPauseRequests::mCanTogglePause() {
    const clGameManager* game = clGameRefs::pGameManager.get();
    if (!game) return false;
    // The end screens leave the manager in Null with the engine idle: no pause
    // there, nor while a teardown or a reveal of the menu runs.
    return game->pPaused || game->pPrgCtrl == clGameManager::enPrgCtrl::Game ||
           game->pPrgCtrl == clGameManager::enPrgCtrl::Start;
}

bool clPauseRequests::mCancelFrontPopup() {
    const clMenuManager* menus = clMenuManager::GetInstance();
    const clPopupManager* popups = menus ? menus->pPopupManager.get() : nullptr;
    if (!popups) return false;
    // The front popup is the last in the list, so the walk starts at the back and passes over null
    // entries.
    for (auto it = popups->popupList.rbegin(); it != popups->popupList.rend(); ++it) {
        const clPopup* popup = it->get();
        if (!popup) continue;
        // A popup without buttons is a wait: Escape does nothing behind it.
        if (clMenuTouchComponent* cancel = popup->mCancelButton()) cancel->mKeyPress();
        return true;
    }
    return false;
}

void clPauseRequests::onUpdate() {
    tj::World& w = tj::world();
    const tj::Input& in = w.input();
    const bool escape = in.getKeyDown(tj::Key::Escape);
    if (escape && mCancelFrontPopup()) return;
    const bool key = escape || in.getKeyDown(tj::Key::P);
    if (key && mCanTogglePause()) {
        clNotificationCenter::PostNotification(this, "NTF_PAUSE");
        return;
    }
    const clGameManager* game = clGameRefs::pGameManager.get();
    // The notification toggles, so a game already paused is left out here; losing the focus would
    // otherwise resume it.
    if (in.focusLost() && game && mCanTogglePause() && !game->pPaused) {
        clNotificationCenter::PostNotification(this, "NTF_PAUSE");
        return;
    }
    if (escape) {
        clMenuManager* menus = clMenuManager::GetInstance();
        const bool idle = menus && menus->IsMenuIdle();
        if (idle && menus->activeSubMenuIndex >= 0)
            if (clSubMenu* screen = menus->pSubMenu.get(); screen && screen->mBack()) return;
        const bool onMainScreen = idle && menus->activeSubMenuIndex == clMenuManager::SUB_IDX_MAIN_MENU;
        // With no game manager, an Escape that nothing else took quits at once. Otherwise the main
        // screen must be idle, so a press during a transition does not quit.
        if (!game || (game->pPrgCtrl == clGameManager::enPrgCtrl::MainMenu && onMainScreen)) w.requestQuit();
    }
}
