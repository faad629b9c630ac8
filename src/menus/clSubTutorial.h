#pragma once
// The tutorial screen, shown before a first game: a picture of a jump, a
// few words and the go button, which leaves the menus for the game.

#include "menus/clSubMenu.h"

class clSubTutorial : public clSubMenu {
public:
    void NTF_GO_GAME_BTN();
    TJ_HANDLERS(clSubTutorial, TJ_HANDLER(clSubTutorial, NTF_GO_GAME_BTN))
};
