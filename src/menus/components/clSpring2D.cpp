/*
 * Pulls p1 towards pTarget, one step per Process call while the state is STATE_MOVING. The setters
 * wake the spring; Process puts it back to idle.
 */
#include "menus/components/clSpring2D.h"

#include <algorithm>
#include <cmath>

#include "menus/components/clInterpolator.h"

void clSpring2D::onCreate() {
    // Overwrites restDist and tolerance, so values for them have to be set after creation.
    currentState = STATE_IDLE;
    restDist = glm::vec2(0.0f);
    tolerance = 0.01f;
    energy = glm::vec2(0.0f);
    pTarget = p0;
    isNearRadius = false;
}

void clSpring2D::Process() {
    if (currentState != STATE_MOVING) return;
    const float dt = std::min(clInterpolator::frameTime(), MAX_STEP_TIME);

    const glm::vec2 force = (pTarget - p1) * springForce;
    // With a distance of 1, force 2, damping 0.8 and a step of 0.1, carried is 1.6, p1 moves by
    // 0.36 and 1.28 is kept as energy.
    const glm::vec2 carried = energy + force * dampFactor;
    p1 += (force + carried) * dt;
    // Damped once per processed frame, whatever the frame's length.
    energy = carried * dampFactor;

    const float d = glm::length(pTarget - p1);
    isNearRadius = d < nearRadius;
    // Distance alone is not enough: a fast spring would stop while passing its target.
    if (d <= tolerance && std::fabs(energy.x) < tolerance && std::fabs(energy.y) < tolerance) {
        p1 = pTarget;
        energy = glm::vec2(0.0f);
        currentState = STATE_IDLE;
    }
}

void clSpring2D::SetParams(glm::vec2 p0_, glm::vec2 p1_, glm::vec2 restDist_, float dampFactor_, float springForce_,
                           float tolerance_) {
    p0 = p0_;
    p1 = p1_;
    restDist = restDist_;
    dampFactor = dampFactor_;
    springForce = springForce_;
    tolerance = tolerance_;
    // Energy is kept here, whereas SetP0 and SetP1 clear it.
    pTarget = p0_ + restDist_;
    currentState = STATE_MOVING;
}

void clSpring2D::SetP0(glm::vec2 p0_) {
    p0 = p0_;
    pTarget = p0_ + restDist;
    energy = glm::vec2(0.0f);
    currentState = STATE_MOVING;
}

void clSpring2D::SetP1(glm::vec2 p1_) {
    p1 = p1_;
    energy = glm::vec2(0.0f);
    currentState = STATE_MOVING;
}
