#pragma once
// The victory screen, over the board and its shadow: in how many attempts
// the player solved the triangle, a small triangle with the last peg in the
// hole where it stands on the board, the menu button and the retry button.

#include <array>
#include <string>

#include "menus/clSubMenu.h"

namespace tj {
class SpriteRenderer;
class TextLabel;
}  // namespace tj

class clSubVictory : public clSubMenu {
public:
    clSubVictory() : clSubMenu(eBacking::SHADOW) {}

    tj::TextLabel* pAttempts = nullptr;  // template
    // template: the small triangle's holes by id, the peg in hole 0
    std::array<tj::SpriteRenderer*, 15> pPegs{};

    // The sentence for aAttempts, boxed at 23 characters as the label shows it.
    static std::string mAttemptsText(int aAttempts);

    void onStart() override;

    void NTF_GO_MENU_BTN();
    void NTF_RETRY_BTN();
    TJ_HANDLERS(clSubVictory, TJ_HANDLER(clSubVictory, NTF_GO_MENU_BTN), TJ_HANDLER(clSubVictory, NTF_RETRY_BTN))
};
