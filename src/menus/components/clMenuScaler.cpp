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
    if (tj::SceneObject* target = scaleSprite.get()) {
        if (initialState == STATE_SCALE_OUT)
            target->transform().localScale = scaledInScale;
        else if (initialState == STATE_SCALE_IN)
            target->transform().localScale = scaledOutScale;
    }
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
    if (style == STYLE_LOOP) return false;
    return currentState == STATE_IDLE;
}

void clMenuScaler::applyScale(const glm::vec3& from, const glm::vec3& to) {
    const float t = clamped(interpolator);
    if (tj::SceneObject* target = scaleSprite.get()) target->transform().localScale = from + (to - from) * t;
}

void clMenuScaler::onUpdate() {
    if (DEBUG_SCALE_IN_REQUEST) {
        DEBUG_SCALE_IN_REQUEST = false;
        ScaleIn(false);
    }
    if (DEBUG_SCALE_OUT_REQUEST) {
        DEBUG_SCALE_OUT_REQUEST = false;
        ScaleOut(false);
    }

    const glm::vec3 peak = scaledInScale + glm::vec3(overshot);
    if (currentState == STATE_SCALE_IN) {
        const int r = interpolator.process();
        if (style == STYLE_OVERSHOT)
            loopCount == 0 ? applyScale(scaledOutScale, peak) : applyScale(peak, scaledOutScale);
        else
            applyScale(scaledOutScale, scaledInScale);
        if (r != clInterpolator::DIR_CHANGED) return;
        switch (style) {
            case STYLE_DEFAULT: currentState = STATE_IDLE; break;
            case STYLE_LOOP: ScaleOut(false); break;
            case STYLE_LOOP_ONCE:
                if (++loopCount >= 2)
                    currentState = STATE_IDLE;
                else
                    ScaleOut(true);
                break;
            case STYLE_OVERSHOT:
                if (loopCount != 0) {
                    currentState = STATE_IDLE;
                } else {
                    loopCount = 1;
                    ScaleOut(true);
                }
                break;
        }
    } else if (currentState == STATE_SCALE_OUT) {
        const int r = interpolator.process();
        if (style == STYLE_OVERSHOT)
            loopCount == 0 ? applyScale(scaledInScale, peak) : applyScale(peak, scaledInScale);
        else
            applyScale(scaledInScale, scaledOutScale);
        if (r != clInterpolator::DIR_CHANGED) return;
        switch (style) {
            case STYLE_DEFAULT: currentState = STATE_IDLE; break;
            case STYLE_LOOP: ScaleIn(false); break;
            case STYLE_LOOP_ONCE:
                if (++loopCount >= 2)
                    currentState = STATE_IDLE;
                else
                    ScaleIn(true);
                break;
            case STYLE_OVERSHOT:
                if (loopCount != 0) {
                    currentState = STATE_IDLE;
                } else {
                    loopCount = 1;
                    ScaleIn(true);
                }
                break;
        }
    }
}
