#pragma once
// The game-over screen, over the board and its shadow: how many pegs were
// left, a message, the menu button and the try-again button. Both leave the
// menus for the game manager's teardown.

#include <string>

#include "menus/clSubMenu.h"

namespace tj {
class TextLabel;
}

class clSubGameOver : public clSubMenu {
public:
    clSubGameOver() : clSubMenu(eBacking::SHADOW) {}

    tj::TextLabel* txtMessage = nullptr;   // template; its text is the template's
    tj::TextLabel* txtPegsLeft = nullptr;  // template: the pegs the game ended with

    // "3 pegs left", "1 peg left".
    static std::string mPegsLeftText(int aPegs);

    void onStart() override;

    void NTF_GO_MENU_BTN();
    void NTF_TRY_AGAIN_BTN();
    TJ_HANDLERS(clSubGameOver, TJ_HANDLER(clSubGameOver, NTF_GO_MENU_BTN),
                TJ_HANDLER(clSubGameOver, NTF_TRY_AGAIN_BTN))
};
