/*
 * Watches the scaler's state from frame to frame and stops it at the end of a scale-out leg once
 * there has been no input for long enough. The scaler turns round by itself, so the change from
 * STATE_SCALE_OUT to STATE_SCALE_IN marks that moment.
 */
#include "menus/components/clPulseRest.h"

#include "menus/components/clMenuScaler.h"
#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace {

bool anyInput(const tj::Input& input) {
    if (input.touchCount() > 0) return true;
    for (int b = 0; b < tj::Input::kMouseButtons; ++b)
        if (input.getMouseButtonDown(b)) return true;
    for (size_t k = 0; k < tj::kKeyCount; ++k)
        if (input.getKeyDown(static_cast<tj::Key>(k))) return true;
    return false;
}

}  // namespace

void clPulseRest::onStart() {
    scaler_ = object().getComponent<clMenuScaler>();
    if (clMenuScaler* scaler = scaler_.get()) lastState_ = scaler->currentState;
}

void clPulseRest::onUpdate() {
    clMenuScaler* scaler = scaler_.get();
    if (!scaler) return;
    if (anyInput(world().input())) {
        quiet_ = 0.0f;
        if (resting_) {
            resting_ = false;
            // Starts from scaledOutScale, exactly where SetScaledOut left the object, so the pulse
            // resumes without a jump.
            scaler->ScaleIn(false);
        }
    } else if (!resting_) {
        // Unscaled time keeps counting while the game's time scale is 0.
        quiet_ += world().time().unscaledDeltaTime;
    }
    // A leg back to the resting scale has just ended: stop there when due.
    const int state = scaler->currentState;
    if (!resting_ && quiet_ >= restAfter && lastState_ == clMenuScaler::STATE_SCALE_OUT &&
        state == clMenuScaler::STATE_SCALE_IN) {
        scaler->SetScaledOut();
        resting_ = true;
    }
    // Read again because SetScaledOut may just have made the state idle.
    lastState_ = scaler->currentState;
}
