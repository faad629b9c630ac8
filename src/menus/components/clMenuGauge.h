#pragma once
// A bar that shows a value between 0 and 1 by scaling its sprite along one
// axis. It does nothing per frame: the bar changes only through SetValue.

#include "platform/Handle.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/Script.h"

class clMenuGauge : public tj::Script {
public:
    enum GAUGE_TYPE { HORIZONTAL = 0, VERTICAL = 1 };

    tj::Weak<tj::SceneObject> target;  // carries the bar sprite; own object when unset
    GAUGE_TYPE gaugeType = HORIZONTAL;
    float value = 0.0f;
    float scaleFull = 1.0f;
    float scaleEmpty = 0.0f;
    tj::Weak<tj::SpriteRenderer> sprite;

    // Clamps to 0..1, stores and shows it.
    void SetValue(float val);
    void UpdateGauge();

    void onCreate() override;
};
