#include "menus/clSubVictory.h"

#include "core/clGameData.h"
#include "flow/clGameManager.h"
#include "platform/Render.h"
#include "util/clAuxFunctions.h"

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
