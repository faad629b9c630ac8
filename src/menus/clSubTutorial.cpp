/*
 * Starts the game from the go button, and answers a back request with a click sound and a switch
 * to the main menu.
 */
#include "menus/clSubTutorial.h"

#include "audio/clSoundManager.h"
#include "core/clGameDefs.h"
#include "core/clGameRefs.h"
#include "flow/clGameManager.h"
#include "menus/clMenuManager.h"

void clSubTutorial::NTF_GO_GAME_BTN() { mLeaveMenus(&clGameManager::mStartGame); }

bool clSubTutorial::mBack() {
    clMenuManager* menus = clMenuManager::GetInstance();
    // Without a menu manager, false is returned before any sound plays.
    if (!menus) return false;
    if (clSoundManager* sound = clGameRefs::pSoundManager.get()) sound->mPlaySound(clGameDefs::cSOUND_CLICK_TAP);
    menus->RequestMenuIndex(clMenuManager::SUB_IDX_MAIN_MENU);
    return true;
}
