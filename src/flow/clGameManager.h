#pragma once
// The game manager as the engine sees it: the two reports of a finished
// game. This stand-in is replaced by the full game manager (state machine,
// menus, teardown); until then the start scene's receiver derives from it and
// logs the reports.

#include "platform/Script.h"

class clGameManager : public tj::Script {
public:
    // Called once per game, from the engine's frame step, when one peg is
    // left (victory) or no jump is (game over).
    virtual void mEventPlayerVictory() {}
    virtual void mEventPlayerGameOver() {}
};
