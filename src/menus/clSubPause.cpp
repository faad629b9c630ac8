/*
 * Each button handler passes mLeaveMenus a different clGameManager member function and does
 * nothing else itself.
 */
#include "menus/clSubPause.h"

#include "flow/clGameManager.h"

void clSubPause::NTF_GO_MENU_BTN() { mLeaveMenus(&clGameManager::mEventBtMenu); }

void clSubPause::NTF_RETRY_BTN() { mLeaveMenus(&clGameManager::mEventBtRetry); }

void clSubPause::NTF_CONTINUE_BTN() { mLeaveMenus(&clGameManager::mEventBtContinue); }
