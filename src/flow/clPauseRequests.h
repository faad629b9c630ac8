#pragma once
// Where "NTF_PAUSE" comes from on our platforms: the Escape and P keys toggle
// the pause of a game in play, and the window losing the focus pauses it.
// (The in-game display's pause control posts it too.)
//
// Escape, first match: an open popup takes it as its cancel (the button
// that declines or closes); a game in play pauses or resumes; a screen with
// a way back goes back (Options, the tutorial and the end screens to the
// main screen); on the main screen it quits, as desktop players expect.
// The other keys are clKeyboardFocus's.

#include "platform/Script.h"

class clPauseRequests : public tj::Script {
public:
    void onUpdate() override;

    // A game is on the board and may be paused or resumed now.
    static bool mCanTogglePause();

private:
    // Presses the cancel of the popup in front; false when none is open.
    static bool mCancelFrontPopup();
};
