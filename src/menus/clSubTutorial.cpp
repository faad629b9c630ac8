#include "menus/clSubTutorial.h"

#include <array>
#include <string_view>

#include "core/clGameRefs.h"
#include "flow/clGameManager.h"
#include "menus/clMenuManager.h"
#include "menus/components/clMenuPositionComponent.h"
#include "messaging/clNotificationCenter.h"

namespace {

constexpr std::array<std::string_view, 1> cOBSERVED = {"NTF_GO_GAME_BTN"};

// Leaving the menus: the clear request first, then the game manager.
void mLeaveMenus(void (clGameManager::*aCall)()) {
    if (clMenuManager* menus = clMenuManager::GetInstance()) menus->RequestClearMenu();
    if (clGameManager* game = clGameRefs::pGameManager.get()) (game->*aCall)();
}

}  // namespace

void clSubTutorial::SpringInComponents() {
    if (pMainPivot) pMainPivot->SpringToShowingPosition(0.0f);
}

void clSubTutorial::SpringOutComponents() {
    if (pMainPivot) pMainPivot->SpringToHiddenPosition(0.0f);
}

void clSubTutorial::RegisterObservers() {
    for (std::string_view name : cOBSERVED) clNotificationCenter::AddObserver(this, name);
}

void clSubTutorial::UnRegisterObservers() {
    for (std::string_view name : cOBSERVED) clNotificationCenter::RemoveObserver(this, name);
}

void clSubTutorial::NTF_GO_GAME_BTN() { mLeaveMenus(&clGameManager::mStartGame); }
