#pragma once
// Two touch zones over the lower part of the screen, left and right half,
// asked whether a touch began, is held or ended in one of them this frame.
// A plain object: whoever holds it asks once the frame's input is in.

#include "platform/Camera.h"

class clControlBox {
public:
    enum class enControlType { Null = 0, Keyboard = 1, Touch = 2 };
    enum class enControlButton { Null = 0, Left = 1, Right = 2 };
    enum class enControlState { Null = 0, Down = 1, Press = 2, Up = 3 };

    // Screen pixels, origin at the bottom-left.
    struct stControlTouch {
        tj::Rect pLeft;
        tj::Rect pRight;
    };

    enControlType pType = enControlType::Null;
    stControlTouch pTouch;
    bool pEnabled = false;

    // Zones from the current screen size; answers nothing until enabled.
    clControlBox();

    void mEnabled(bool aEnable);

    // Each walks the touches in order and answers the test of the last one it
    // looks at, so a later touch outside the zone hides an earlier one inside.
    bool mIsControlDown(enControlButton aID) const;   // touches that began
    bool mIsControlPress(enControlButton aID) const;  // every touch
    bool mIsControlUp(enControlButton aID) const;     // touches that ended
};
