#include "menus/clSubGameOver.h"

#include <array>
#include <string_view>

#include "core/clGameRefs.h"
#include "flow/clGameManager.h"
#include "menus/clMenuManager.h"
#include "menus/components/clMenuPositionComponent.h"
#include "messaging/clNotificationCenter.h"

namespace {

constexpr std::array<std::string_view, 2> cOBSERVED = {"NTF_GO_MENU_BTN", "NTF_TRY_AGAIN_BTN"};

// Leaving the menus: the clear request first, then the game manager.
void mLeaveMenus(void (clGameManager::*aCall)()) {
    if (clMenuManager* menus = clMenuManager::GetInstance()) menus->RequestClearMenu();
    if (clGameManager* game = clGameRefs::pGameManager.get()) (game->*aCall)();
}

}  // namespace

void clSubGameOver::SpringInComponents() {
    if (pMainPivot) pMainPivot->SpringToShowingPosition(0.0f);
    AttachShadow();
}

void clSubGameOver::SpringOutComponents() {
    if (pMainPivot) pMainPivot->SpringToHiddenPosition(0.0f);
    RemoveShadow();
}

void clSubGameOver::RegisterObservers() {
    for (std::string_view name : cOBSERVED) clNotificationCenter::AddObserver(this, name);
}

void clSubGameOver::UnRegisterObservers() {
    for (std::string_view name : cOBSERVED) clNotificationCenter::RemoveObserver(this, name);
}

void clSubGameOver::NTF_GO_MENU_BTN() { mLeaveMenus(&clGameManager::mEventBtMenu); }

void clSubGameOver::NTF_TRY_AGAIN_BTN() { mLeaveMenus(&clGameManager::mEventBtPlayAgain); }
