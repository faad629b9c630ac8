#pragma once
// Lets a looping scaler on the same object (a button's pulse) come to rest
// once nobody has touched, clicked or pressed a key for `restAfter` seconds
// of real time: it finishes the leg back to its resting scale and stops
// there, so a screen left alone stands still and costs nothing. Any input
// starts the pulse again.

#include "platform/Handle.h"
#include "platform/Script.h"

class clMenuScaler;

class clPulseRest : public tj::Script {
public:
    float restAfter = 12.0f;  // seconds without input before the pulse rests

    bool resting() const { return resting_; }

    void onStart() override;
    void onUpdate() override;

private:
    tj::Weak<clMenuScaler> scaler_;
    float quiet_ = 0.0f;  // real seconds since the last input
    bool resting_ = false;
    int lastState_ = -1;
};
