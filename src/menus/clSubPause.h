#pragma once
// The pause screen, over the frozen board and its shadow: continue, retry
// and back to the menu. Its animations run while game time stands still.

#include "menus/clSubMenu.h"

class clMenuPositionComponent;

class clSubPause : public clSubMenu {
public:
    clMenuPositionComponent* pMainPivot = nullptr;  // template

    void SpringInComponents() override;
    void SpringOutComponents() override;
    void RegisterObservers() override;
    void UnRegisterObservers() override;

    void NTF_GO_MENU_BTN();
    void NTF_RETRY_BTN();
    void NTF_CONTINUE_BTN();
    TJ_HANDLERS(clSubPause, TJ_HANDLER(clSubPause, NTF_GO_MENU_BTN), TJ_HANDLER(clSubPause, NTF_RETRY_BTN),
                TJ_HANDLER(clSubPause, NTF_CONTINUE_BTN))
};
