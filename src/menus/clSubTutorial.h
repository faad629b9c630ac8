#pragma once
// The tutorial screen, shown before a first game: a picture of a jump, a
// few words and the go button, which leaves the menus for the game.

#include "menus/clSubMenu.h"

class clMenuPositionComponent;

class clSubTutorial : public clSubMenu {
public:
    clMenuPositionComponent* pMainPivot = nullptr;  // template

    void SpringInComponents() override;
    void SpringOutComponents() override;
    void RegisterObservers() override;
    void UnRegisterObservers() override;

    void NTF_GO_GAME_BTN();
    TJ_HANDLERS(clSubTutorial, TJ_HANDLER(clSubTutorial, NTF_GO_GAME_BTN))
};
