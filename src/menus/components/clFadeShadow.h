#pragma once
// The darkening layer behind a sub-menu or a popup. It hangs itself under
// the menu manager's object and fades in; once asked (RequestfadeOut) and
// done fading in, it fades out and removes itself 0.1 s later.

#include "platform/Handle.h"
#include "platform/Script.h"

class clMenuColorFader;

class clFadeShadow : public tj::Script {
public:
    static constexpr int STATE_FADE_IN = 0;
    static constexpr int STATE_IDLE = 1;
    static constexpr int STATE_FADE_OUT = 2;
    static constexpr int STATE_WAIT_DIE = 3;

    static constexpr float DESTROY_DELAY = 0.1f;  // seconds after the fade-out

    tj::Weak<clMenuColorFader> fader;  // the shadow sprite's fader (own one when unset)
    int currentState = STATE_FADE_IN;
    bool fadeOutWasRequested = false;

    // May be called at any time; during the fade-in it waits for its end.
    void RequestfadeOut() { fadeOutWasRequested = true; }

    void onStart() override;
    void onUpdate() override;

private:
    bool faderIdle() const;
};
