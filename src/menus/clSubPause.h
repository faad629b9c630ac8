#pragma once
// The pause screen, over the frozen board and its shadow: continue, retry
// and back to the menu. Its animations run while game time stands still.

#include "menus/clSubMenu.h"

class clSubPause : public clSubMenu {
public:
    clSubPause() : clSubMenu(eBacking::SHADOW) {}

    void NTF_GO_MENU_BTN();
    void NTF_RETRY_BTN();
    void NTF_CONTINUE_BTN();
    TJ_HANDLERS(clSubPause, TJ_HANDLER(clSubPause, NTF_GO_MENU_BTN), TJ_HANDLER(clSubPause, NTF_RETRY_BTN),
                TJ_HANDLER(clSubPause, NTF_CONTINUE_BTN))
};
