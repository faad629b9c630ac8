#pragma once
// Animates the local scale of a menu object between a scaled-out and a
// scaled-in scale: one way, looping, there and back, or with an overshoot.
// The template's initial state decides whether it moves on its first frame.

#include <glm/glm.hpp>

#include "menus/components/clInterpolator.h"
#include "platform/Handle.h"
#include "platform/SceneObject.h"
#include "platform/Script.h"

class clMenuScaler : public tj::Script {
public:
    // The two overshot states are never entered; the frame step ignores them.
    enum STATE { STATE_SCALE_IN = 0, STATE_IDLE = 1, STATE_SCALE_OUT = 2, STATE_OVERSHOT_IN = 3, STATE_OVERSHOT_OUT = 4 };
    enum STYLE { STYLE_DEFAULT = 0, STYLE_LOOP = 1, STYLE_LOOP_ONCE = 2, STYLE_OVERSHOT = 3 };

    STATE initialState = STATE_IDLE;
    STYLE style = STYLE_DEFAULT;
    STATE currentState = STATE_IDLE;
    tj::Weak<tj::SceneObject> scaleSprite;  // own object when unset
    glm::vec3 scaledOutScale{0.0f};
    glm::vec3 scaledInScale{1.0f};
    float overshot = 0.0f;  // added to each axis of scaledInScale at the peak
    bool proportionalOvershotTime = false;
    float interpolationTime = 1.0f;
    float interpolationLoopDelay = 0.0f;
    clInterpolator interpolator;
    int loopCount = 0;

    // Editor requests: each runs once and clears itself.
    bool DEBUG_SCALE_OUT_REQUEST = false;
    bool DEBUG_SCALE_IN_REQUEST = false;

    void ScaleIn(bool bypassLoopCountReset);
    void ScaleOut(bool bypassLoopCountReset);
    void SetScaledIn();
    void SetScaledOut();
    bool IsIdle() const;

    void onCreate() override;
    void onUpdate() override;
    double dueIn() const override;

private:
    void applyScale(const glm::vec3& from, const glm::vec3& to);
    void runLeg(const glm::vec3& from, const glm::vec3& to, void (clMenuScaler::*next)(bool));
};
