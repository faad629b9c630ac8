/*
 * Steps a small state machine once per process() call: start delay, moving leg, hold, then the
 * next leg in the opposite direction. The owner reads currentIntepolationValue after the call and
 * uses the result to notice the end of a leg. The start delay comes back only after reset(). The
 * static curves are separate helpers that reshape a linear value.
 */
#include "menus/components/clInterpolator.h"

#include <cmath>

#include "platform/World.h"

namespace {
constexpr float kPI = 3.14f;
}

clInterpolator::clInterpolator(float interpolationTime_, float waveDelay_, float waveStartDelay_)
    : interpolationTime(interpolationTime_), waveDelay(waveDelay_), waveStartDelay(waveStartDelay_) {}

float clInterpolator::frameTime() {
    const tj::Time& time = tj::world().time();
    return time.timeScale == 0.0f ? PAUSED_FRAME_TIME : time.deltaTime;
}

int clInterpolator::process() {
    if (currentState == STATE_PAUSED) return INTERPOLATING;
    const float dt = frameTime();
    int result = INTERPOLATING;

    if (waveState == 0) {
        currentIntepolationValue = 0.0f;
        waveElapsedTime += dt;
        // The call that uses up the delay goes on into the moving state and advances the value by
        // its whole frame time.
        if (waveElapsedTime < waveStartDelay) return INTERPOLATING;
        waveState = 1;
        waveElapsedTime = 0.0f;
    }

    if (waveState == 1) {
        // A leg without duration ends at once; dividing by it would leave
        // the value NaN for good whenever a frame has no time.
        const float step = interpolationTime > 0.0f ? dt / interpolationTime : 1.0f;
        // With interpolationTime 0.5 and frames of 0.125 s, each step is 0.25, so the fourth call
        // reaches 1 and answers DIR_CHANGED.
        internalInterpolationCurrentValue += step * waveDirection;
        if (waveDirection > 0.0f && internalInterpolationCurrentValue >= 1.0f) {
            internalInterpolationCurrentValue = 1.0f;
            currentIntepolationValue = 1.0f;
            waveState = 2;
            result = DIR_CHANGED;
        } else if (waveDirection < 0.0f && internalInterpolationCurrentValue <= 0.0f) {
            internalInterpolationCurrentValue = 0.0f;
            currentIntepolationValue = 0.0f;
            waveState = 2;
            result = COMPLETED;
        } else {
            currentIntepolationValue = internalInterpolationCurrentValue;
            return INTERPOLATING;
        }
    }

    if (waveState == 2) {
        // Set before the direction flips below, so the output stays at the end just reached. With
        // waveDelay 0 the flip happens in the same call, and the next call already moves back.
        currentIntepolationValue = waveDirection > 0.0f ? 1.0f : 0.0f;
        // The frame that reached the end already counts into the hold.
        waveElapsedTime += dt;
        if (waveElapsedTime >= waveDelay) {
            waveState = 1;
            waveElapsedTime = 0.0f;
            waveDirection = -waveDirection;
        }
    }
    // Later calls within the hold answer INTERPOLATING, so each end is reported once.
    return result;
}

double clInterpolator::dueIn() const {
    if (currentState == STATE_PAUSED) return tj::kNeverDue;
    const tj::Time& time = tj::world().time();
    if (time.timeScale == 0.0f || waveState == 1) return 0.0;
    // Half a second into a hold of 2 s, 1.5 s of game time remain, which realSecondsFor turns into
    // real seconds.
    const float wait = waveState == 0 ? waveStartDelay : waveDelay;
    return time.realSecondsFor(static_cast<double>(wait - waveElapsedTime));
}

// Leaves currentState alone: a paused interpolator stays paused until start() is called.
void clInterpolator::reset() {
    internalInterpolationCurrentValue = 0.0f;
    waveState = 0;
    waveElapsedTime = 0.0f;
    currentIntepolationValue = 0.0f;
    waveDirection = 1.0f;
}

void clInterpolator::updateParameters(float interpolationTime_, float waveDelay_, float waveStartDelay_) {
    interpolationTime = interpolationTime_;
    waveDelay = waveDelay_;
    waveStartDelay = waveStartDelay_;
    reset();
}

// A parabola that gives 0, 1, 0 for x = 0, 0.5, 1.
float clInterpolator::LinearToSquareInterpolation(float x) {
    const float t = x + x - 1.0f;
    return 1.0f - t * t;
}

// The mirror of the curve above: 1, 0, 1 for the same x.
float clInterpolator::LinearToSquareInvertedInterpolation(float x) {
    const float t = x + x - 1.0f;
    return t * t;
}

float clInterpolator::LinearToCosDoubleCycleInterpolation(float x) {
    return 0.5f - 0.5f * std::cos(2.0f * (kPI * x));
}

float clInterpolator::LinearToCosInterpolation(float x) { return 0.5f - 0.5f * std::cos(kPI * x); }

float clInterpolator::LinearToCosInvertedInterpolation(float x) { return 0.5f + 0.5f * std::cos(kPI * x); }
