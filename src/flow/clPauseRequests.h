#pragma once
// Where "NTF_PAUSE" comes from on our platforms: the Escape and P keys toggle
// the pause of a game in play, and the window losing the focus pauses it.
// (The in-game display's pause control posts it too.) Outside a game Escape
// on the main screen quits, as desktop players expect; other keys and
// screens are left alone.

#include "platform/Script.h"

class clPauseRequests : public tj::Script {
public:
    void onUpdate() override;

    // A game is on the board and may be paused or resumed now.
    static bool mCanTogglePause();
};
