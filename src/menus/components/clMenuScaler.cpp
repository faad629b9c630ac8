/*
 * Drives the local scale of one target through timed legs. ScaleIn and ScaleOut restart the shared
 * interpolator and set currentState; onUpdate then steps the matching leg in runLeg, which writes
 * the scale and, when the interpolator reports DIR_CHANGED, lets the style stop or start the
 * opposite leg. loopCount links the two legs of a there-and-back run, so a chained call passes
 * true to keep it and a fresh request passes false.
 */
#include "menus/components/clMenuScaler.h"

#include <algorithm>

#include "platform/Transform.h"

namespace {

float clamped(const clInterpolator& i) { return std::clamp(i.currentIntepolationValue, 0.0f, 1.0f); }

}  // namespace

void clMenuScaler::onCreate() {
    currentState = initialState;
    if (!scaleSprite) scaleSprite = &object();
    // Even the first leg waits the loop delay.
    interpolator = clInterpolator(interpolationTime, 0.0f, interpolationLoopDelay);
    loopCount = 0;
    // A scaler that starts moving is put at the far end of its first leg, so the first frame does
    // not jump. With STATE_IDLE the target keeps the scale it already has.
    if (tj::SceneObject* target = scaleSprite.get()) {
        if (initialState == STATE_SCALE_OUT)
            target->transform().localScale = scaledInScale;
        else if (initialState == STATE_SCALE_IN)
            target->transform().localScale = scaledOutScale;
    }
}

double clMenuScaler::dueIn() const {
    if (currentState != STATE_SCALE_IN && currentState != STATE_SCALE_OUT) return tj::kNeverDue;
    return interpolator.dueIn();
}

void clMenuScaler::ScaleIn(bool bypassLoopCountReset) {
    if (!bypassLoopCountReset) loopCount = 0;
    interpolator.updateParameters(interpolationTime, 0.0f, interpolationLoopDelay);
    interpolator.reset();
    interpolator.start();
    currentState = STATE_SCALE_IN;
}

void clMenuScaler::ScaleOut(bool bypassLoopCountReset) {
    if (!bypassLoopCountReset) loopCount = 0;
    // The leg shrinks with the size of the overshoot: with overshot 0.2 and interpolationTime 1 it
    // takes 0.2, and the delay is cut by the same factor.
    if (style == STYLE_OVERSHOT && proportionalOvershotTime)
        interpolator.updateParameters(overshot * interpolationTime, 0.0f, overshot * interpolationLoopDelay);
    else
        interpolator.updateParameters(interpolationTime, 0.0f, interpolationLoopDelay);
    interpolator.reset();
    interpolator.start();
    currentState = STATE_SCALE_OUT;
}

void clMenuScaler::SetScaledIn() {
    if (tj::SceneObject* target = scaleSprite.get()) target->transform().localScale = scaledInScale;
    currentState = STATE_IDLE;
}

void clMenuScaler::SetScaledOut() {
    if (tj::SceneObject* target = scaleSprite.get()) target->transform().localScale = scaledOutScale;
    currentState = STATE_IDLE;
}

bool clMenuScaler::IsIdle() const {
    // A looping scaler counts as busy even after SetScaledIn or SetScaledOut has stopped it.
    if (style == STYLE_LOOP) return false;
    return currentState == STATE_IDLE;
}

void clMenuScaler::applyScale(const glm::vec3& from, const glm::vec3& to) {
    const float t = clamped(interpolator);
    if (tj::SceneObject* target = scaleSprite.get()) target->transform().localScale = from + (to - from) * t;
}

// One leg from `from` towards `to`; an overshot leg goes from `from` to the
// peak and, on its way back, from the peak to `from` again. When the leg
// ends, the style decides whether `next` starts the way back.
void clMenuScaler::runLeg(const glm::vec3& from, const glm::vec3& to, void (clMenuScaler::*next)(bool)) {
    // The scale is written before the style is looked at, because starting the next leg resets the
    // interpolator and changes loopCount, and both are read for this frame's scale.
    const int r = interpolator.process();
    if (style == STYLE_OVERSHOT) {
        const glm::vec3 peak = scaledInScale + glm::vec3(overshot);
        // With scales 0 and 1 and overshot 0.2, ScaleIn grows from 0 to 1.2; the chained ScaleOut
        // then has scaledInScale as `from` and settles from 1.2 to 1.
        loopCount == 0 ? applyScale(from, peak) : applyScale(peak, from);
    } else {
        applyScale(from, to);
    }
    if (r != clInterpolator::DIR_CHANGED) return;
    switch (style) {
        case STYLE_DEFAULT: currentState = STATE_IDLE; break;
        case STYLE_LOOP: (this->*next)(false); break;
        case STYLE_LOOP_ONCE:
            // The first leg ends with a count of 1 and turns round, the second with 2 and stops.
            // Passing true matters: a reset to 0 would keep the legs going for ever.
            if (++loopCount >= 2)
                currentState = STATE_IDLE;
            else
                (this->*next)(true);
            break;
        case STYLE_OVERSHOT:
            if (loopCount != 0) {
                currentState = STATE_IDLE;
            } else {
                loopCount = 1;
                (this->*next)(true);
            }
            break;
    }
}

void clMenuScaler::onUpdate() {
    if (DEBUG_SCALE_IN_REQUEST) {
        DEBUG_SCALE_IN_REQUEST = false;
        ScaleIn(false);
    }
    // Handled second, so ScaleOut wins when both requests are set in one frame.
    if (DEBUG_SCALE_OUT_REQUEST) {
        DEBUG_SCALE_OUT_REQUEST = false;
        ScaleOut(false);
    }

    if (currentState == STATE_SCALE_IN)
        runLeg(scaledOutScale, scaledInScale, &clMenuScaler::ScaleOut);
    else if (currentState == STATE_SCALE_OUT)
        runLeg(scaledInScale, scaledOutScale, &clMenuScaler::ScaleIn);
}
