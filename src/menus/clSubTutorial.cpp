#include "menus/clSubTutorial.h"

#include "flow/clGameManager.h"

void clSubTutorial::NTF_GO_GAME_BTN() { mLeaveMenus(&clGameManager::mStartGame); }
