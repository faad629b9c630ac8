#pragma once
// A two-dimensional damped spring whose moving end p1 is pulled towards a
// rest point. It has no frame step of its own: its owner calls Process()
// once per frame. It stops itself, exactly on the rest point, once it is
// close and slow enough.

#include <glm/glm.hpp>

#include "platform/Script.h"

class clSpring2D : public tj::Script {
public:
    enum SPRING_STATE { STATE_IDLE = 0, STATE_MOVING = 1 };

    // Longest time step one Process() integrates: a long frame must not
    // throw the spring past its target.
    static constexpr float MAX_STEP_TIME = 0.1f;

    SPRING_STATE currentState = STATE_IDLE;
    glm::vec2 p0{0.0f};  // anchor
    glm::vec2 p1{0.0f};  // moving end
    float dampFactor = 0.8f;
    float springForce = 2.0f;
    float nearRadius = 0.2f;
    glm::vec2 restDist{0.0f};  // rest point = p0 + restDist
    glm::vec2 pTarget{0.0f};
    glm::vec2 energy{0.0f};
    float tolerance = 0.01f;
    bool isNearRadius = false;

    void Process();
    void SetParams(glm::vec2 p0_, glm::vec2 p1_, glm::vec2 restDist_, float dampFactor_, float springForce_,
                   float tolerance_);
    void SetP0(glm::vec2 p0_);
    void SetP1(glm::vec2 p1_);
    bool IsIdle() const { return currentState == STATE_IDLE; }
    bool IsInsideNearRadius() const { return isNearRadius; }

    void onCreate() override;
};
