/*
 * Fills in the remaining peg count on start and sends both buttons out of the menus through
 * mLeaveMenus.
 */
#include "menus/clSubGameOver.h"

#include "core/clEngine.h"
#include "core/clGameRefs.h"
#include "flow/clGameManager.h"
#include "platform/Render.h"

// Only exactly 1 takes the singular: 0 gives "0 pegs left".
std::string clSubGameOver::mPegsLeftText(int aPegs) {
    return std::to_string(aPegs) + (aPegs == 1 ? " peg left" : " pegs left");
}

// The board stays behind the screen, as the game ended.
void clSubGameOver::onStart() {
    // Without an engine the label is blanked rather than showing a wrong count.
    const clEngine* engine = clGameRefs::pEngine ? clGameRefs::pEngine->pScript : nullptr;
    if (txtPegsLeft) txtPegsLeft->text = engine ? mPegsLeftText(engine->pBallCount) : "";
}

void clSubGameOver::NTF_GO_MENU_BTN() { mLeaveMenus(&clGameManager::mEventBtMenu); }

void clSubGameOver::NTF_TRY_AGAIN_BTN() { mLeaveMenus(&clGameManager::mEventBtPlayAgain); }
