#pragma once
// Slides a menu object between a showing and a hidden local position with
// the clSpring2D on the same object, writing the spring's moving end into
// the local position every frame. The x of both positions may follow the
// camera's aspect (useWorldPosition); the z of the showing position is the
// object's z on both sides.
//
// Screens call SpringToShowingPosition(delay) / SpringToHiddenPosition(delay)
// to slide in and out, SnapTo...() to jump, and IsIdle() to know it is done.

#include <glm/glm.hpp>

#include "platform/Camera.h"
#include "platform/Handle.h"
#include "platform/Script.h"

class clSpring2D;

class clMenuPositionComponent : public tj::Script {
public:
    // The design screen's aspect (768 x 1024) as the layouts were made for.
    static constexpr float DESIGN_ASPECT = 1.333333f;

    tj::Weak<tj::Camera> pCamera;
    bool processingSpring = false;
    clSpring2D* springComponent = nullptr;  // on the same object
    bool useGameCamera = false;
    bool useWorldPosition = false;
    bool isHidding = false;  // start hidden
    glm::vec3 showingPosition{0.0f};
    glm::vec3 hiddenPosition{0.0f};
    float pOriginalShowingOffset = 0.0f;
    float pOriginalHiddingOffset = 0.0f;
    glm::vec2 pWorkingShowingPosition{0.0f};
    glm::vec2 pWorkingHiddenPosition{0.0f};
    bool showSceneViewGizmos = true;  // editor drawing only
    // Editor requests: each runs once and clears itself, hide first.
    bool debugShow = false;
    bool debugHide = false;
    float springDelay = 0.0f;  // seconds of game time before the spring moves

    // Spring from wherever the object is now, with no carried energy, after
    // `springDelay_` seconds of game time.
    void SpringToShowingPosition(float springDelay_);
    void SpringToHiddenPosition(float springDelay_);
    void SnapToShowingPosition();
    void SnapToHiddenPosition();
    bool IsIdle() const { return !processingSpring; }
    bool IsNearEnough() const;

    // Neither moves the object nor re-targets a spring under way.
    void ChangeShowingPosition(glm::vec3 newPos);
    void ChangeHiddenPosition(glm::vec3 newPos);
    void RecalculateOriginalPositions();
    void UpdateWorkingTimePositionVariables();

    void onCreate() override;
    void onUpdate() override;
    double dueIn() const override;

private:
    void springTo(glm::vec2 target, float delay);
    void snapTo(glm::vec2 target);
};
