#pragma once
// The tutorial screen, shown before a first game: a picture of a jump, a
// few words and the go button, which leaves the menus for the game.
// Escape goes back to the main screen.

#include "menus/clSubMenu.h"

class clSubTutorial : public clSubMenu {
public:
    void NTF_GO_GAME_BTN();
    // The tutorial has no back button; Escape leads to the main screen.
    bool mBack() override;
    TJ_HANDLERS(clSubTutorial, TJ_HANDLER(clSubTutorial, NTF_GO_GAME_BTN))
};
