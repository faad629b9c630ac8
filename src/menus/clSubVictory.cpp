#include "menus/clSubVictory.h"

#include <array>
#include <string_view>

#include "core/clGameRefs.h"
#include "flow/clGameManager.h"
#include "menus/clMenuManager.h"
#include "menus/components/clMenuPositionComponent.h"
#include "messaging/clNotificationCenter.h"
#include "core/clGameData.h"
#include "platform/Render.h"
#include "util/clAuxFunctions.h"

namespace {

constexpr std::array<std::string_view, 2> cOBSERVED = {"NTF_GO_MENU_BTN", "NTF_RETRY_BTN"};

// Leaving the menus: the clear request first, then the game manager.
void mLeaveMenus(void (clGameManager::*aCall)()) {
    if (clMenuManager* menus = clMenuManager::GetInstance()) menus->RequestClearMenu();
    if (clGameManager* game = clGameRefs::pGameManager.get()) (game->*aCall)();
}

}  // namespace

void clSubVictory::SpringInComponents() {
    if (pMainPivot) pMainPivot->SpringToShowingPosition(0.0f);
    AttachShadow();
}

void clSubVictory::SpringOutComponents() {
    if (pMainPivot) pMainPivot->SpringToHiddenPosition(0.0f);
    RemoveShadow();
}

void clSubVictory::RegisterObservers() {
    for (std::string_view name : cOBSERVED) clNotificationCenter::AddObserver(this, name);
}

void clSubVictory::UnRegisterObservers() {
    for (std::string_view name : cOBSERVED) clNotificationCenter::RemoveObserver(this, name);
}

void clSubVictory::NTF_GO_MENU_BTN() { mLeaveMenus(&clGameManager::mEventBtMenu); }

void clSubVictory::NTF_RETRY_BTN() { mLeaveMenus(&clGameManager::mEventBtPlayAgain); }

std::string clSubVictory::mAttemptsText(int aAttempts) {
    const std::string text = "You solved the triangle in " + std::to_string(aAttempts) +
                             (aAttempts == 1 ? " attempt!" : " attemps!");
    return clAuxFunctions::mBoxStringAtCharCount(23, text);
}

void clSubVictory::onStart() {
    if (pAttempts) pAttempts->text = mAttemptsText(clGameData::pProperties.pScore);
}
