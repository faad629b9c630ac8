#include "menus/clSubGameOver.h"

#include "flow/clGameManager.h"

void clSubGameOver::NTF_GO_MENU_BTN() { mLeaveMenus(&clGameManager::mEventBtMenu); }

void clSubGameOver::NTF_TRY_AGAIN_BTN() { mLeaveMenus(&clGameManager::mEventBtPlayAgain); }
