#include "flow/clPauseRequests.h"

#include "core/clGameRefs.h"
#include "flow/clGameManager.h"
#include "menus/clMenuManager.h"
#include "messaging/clNotificationCenter.h"
#include "platform/Input.h"
#include "platform/World.h"

bool clPauseRequests::mCanTogglePause() {
    const clGameManager* game = clGameRefs::pGameManager.get();
    if (!game) return false;
    // The end screens leave the manager in Null with the engine idle: no pause
    // there, nor while a teardown or a reveal of the menu runs.
    return game->pPaused || game->pPrgCtrl == clGameManager::enPrgCtrl::Game ||
           game->pPrgCtrl == clGameManager::enPrgCtrl::Start;
}

void clPauseRequests::onUpdate() {
    tj::World& w = tj::world();
    const tj::Input& in = w.input();
    const bool key = in.getKeyDown(tj::Key::Escape) || in.getKeyDown(tj::Key::P);
    if (key && mCanTogglePause()) {
        clNotificationCenter::PostNotification(this, "NTF_PAUSE");
        return;
    }
    const clGameManager* game = clGameRefs::pGameManager.get();
    if (in.focusLost() && game && mCanTogglePause() && !game->pPaused) {
        clNotificationCenter::PostNotification(this, "NTF_PAUSE");
        return;
    }
    if (in.getKeyDown(tj::Key::Escape)) {
        clMenuManager* menus = clMenuManager::GetInstance();
        const bool onMainScreen = menus && menus->activeSubMenuIndex == clMenuManager::SUB_IDX_MAIN_MENU &&
                                  menus->IsMenuIdle();
        if (!game || (game->pPrgCtrl == clGameManager::enPrgCtrl::MainMenu && onMainScreen)) w.requestQuit();
    }
}
