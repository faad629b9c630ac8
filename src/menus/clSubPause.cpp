#include "menus/clSubPause.h"

#include <array>
#include <string_view>

#include "core/clGameRefs.h"
#include "flow/clGameManager.h"
#include "menus/clMenuManager.h"
#include "menus/components/clMenuPositionComponent.h"
#include "messaging/clNotificationCenter.h"

namespace {

constexpr std::array<std::string_view, 3> cOBSERVED = {"NTF_GO_MENU_BTN", "NTF_RETRY_BTN", "NTF_CONTINUE_BTN"};

// Leaving the menus: the clear request first, then the game manager.
void mLeaveMenus(void (clGameManager::*aCall)()) {
    if (clMenuManager* menus = clMenuManager::GetInstance()) menus->RequestClearMenu();
    if (clGameManager* game = clGameRefs::pGameManager.get()) (game->*aCall)();
}

}  // namespace

void clSubPause::SpringInComponents() {
    if (pMainPivot) pMainPivot->SpringToShowingPosition(0.0f);
    AttachShadow();
}

void clSubPause::SpringOutComponents() {
    if (pMainPivot) pMainPivot->SpringToHiddenPosition(0.0f);
    RemoveShadow();
}

void clSubPause::RegisterObservers() {
    for (std::string_view name : cOBSERVED) clNotificationCenter::AddObserver(this, name);
}

void clSubPause::UnRegisterObservers() {
    for (std::string_view name : cOBSERVED) clNotificationCenter::RemoveObserver(this, name);
}

void clSubPause::NTF_GO_MENU_BTN() { mLeaveMenus(&clGameManager::mEventBtMenu); }

void clSubPause::NTF_RETRY_BTN() { mLeaveMenus(&clGameManager::mEventBtRetry); }

void clSubPause::NTF_CONTINUE_BTN() { mLeaveMenus(&clGameManager::mEventBtContinue); }
