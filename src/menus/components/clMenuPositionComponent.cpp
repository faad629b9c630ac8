/*
 * Moves a menu object by stepping its clSpring2D and copying the spring's p1 to the local
 * position. The template positions go through working copies, whose x may be scaled by the
 * camera's aspect; springTo and snapTo aim at those copies. processingSpring is the shared switch:
 * both set it, onUpdate clears it once the spring rests, and IsIdle and dueIn read it.
 */
#include "menus/components/clMenuPositionComponent.h"

#include "menus/clMenuManager.h"
#include "menus/components/clSpring2D.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/World.h"

namespace {

// The menu manager's camera; without a manager (a component tried alone)
// the start scene's menu camera object.
tj::Camera* menuCamera() {
    // A manager's answer is final: if its camera is unset, the search by name below isn't tried.
    if (clMenuManager* manager = clMenuManager::GetInstance()) return manager->pMenuCameraObject.get();
    tj::SceneObject* o = tj::world().find("MenuCamera");
    return o ? o->getComponent<tj::Camera>() : nullptr;
}

}  // namespace

void clMenuPositionComponent::onCreate() {
    pCamera = useGameCamera ? tj::Camera::main() : menuCamera();
    if (!pCamera) {
        tj::logLine("ERROR: No menu Camera Found!");
    } else {
        pOriginalShowingOffset = showingPosition.x;
        pOriginalHiddingOffset = hiddenPosition.x;
    }
    // Must come before the snap below, which places the object at a working position.
    UpdateWorkingTimePositionVariables();

    processingSpring = false;
    springComponent = object().getComponent<clSpring2D>();
    if (!springComponent) tj::logLine("ERROR: No spring component attached!");

    if (isHidding)
        SnapToHiddenPosition();
    else
        SnapToShowingPosition();
}

void clMenuPositionComponent::UpdateWorkingTimePositionVariables() {
    // Without a camera there is no aspect to follow: the offsets are used
    // as they are.
    const tj::Camera* camera = pCamera.get();
    // With useWorldPosition set and a camera aspect of 1.6, the factor is about 1.2, so an x
    // offset of 10 becomes about 12. The y is never scaled.
    const float factor = useWorldPosition && camera ? camera->aspect() / DESIGN_ASPECT : 1.0f;
    pWorkingShowingPosition = {pOriginalShowingOffset * factor, showingPosition.y};
    pWorkingHiddenPosition = {pOriginalHiddingOffset * factor, hiddenPosition.y};
}

void clMenuPositionComponent::springTo(glm::vec2 target, float delay) {
    springDelay = delay;
    // processingSpring stays as it was, so a component without a spring still counts as idle and
    // nobody waits for it.
    if (!springComponent) return;  // nothing to drive
    springComponent->SetP0(target);
    processingSpring = true;
}

void clMenuPositionComponent::snapTo(glm::vec2 target) {
    if (!springComponent) return;
    springComponent->SetP0(target);
    // Both ends on the target leave the spring no distance to cover; springTo sets P0 alone and so
    // produces a slide.
    springComponent->SetP1(target);
    // onUpdate still has to run the spring until it reports idle, so IsIdle() is false right after
    // a snap.
    processingSpring = true;
    transform().localPosition = glm::vec3(target, showingPosition.z);
}

void clMenuPositionComponent::SpringToShowingPosition(float springDelay_) { springTo(pWorkingShowingPosition, springDelay_); }
void clMenuPositionComponent::SpringToHiddenPosition(float springDelay_) { springTo(pWorkingHiddenPosition, springDelay_); }
void clMenuPositionComponent::SnapToShowingPosition() { snapTo(pWorkingShowingPosition); }
void clMenuPositionComponent::SnapToHiddenPosition() { snapTo(pWorkingHiddenPosition); }

bool clMenuPositionComponent::IsNearEnough() const { return springComponent && springComponent->isNearRadius; }

// The new x and y serve the next spring or snap, but z is read straight from showingPosition
// whenever the local position is next written.
void clMenuPositionComponent::ChangeShowingPosition(glm::vec3 newPos) {
    showingPosition = newPos;
    pOriginalShowingOffset = newPos.x;
    pOriginalHiddingOffset = hiddenPosition.x;
    UpdateWorkingTimePositionVariables();
}

// Only x and y matter here; the object's z comes from showingPosition even when hidden.
void clMenuPositionComponent::ChangeHiddenPosition(glm::vec3 newPos) {
    hiddenPosition = newPos;
    pOriginalShowingOffset = showingPosition.x;
    pOriginalHiddingOffset = newPos.x;
    UpdateWorkingTimePositionVariables();
}

// Refreshes the unscaled offsets only. The working positions follow at the next
// UpdateWorkingTimePositionVariables call.
void clMenuPositionComponent::RecalculateOriginalPositions() {
    pOriginalShowingOffset = showingPosition.x;
    pOriginalHiddingOffset = hiddenPosition.x;
}

// A spring moves until it rests, in steps that may be too small to see.
double clMenuPositionComponent::dueIn() const {
    if (!processingSpring || !springComponent) return tj::kNeverDue;
    return springDelay > 0.0f ? tj::world().time().realSecondsFor(springDelay) : 0.0;
}

void clMenuPositionComponent::onUpdate() {
    if (processingSpring && springComponent) {
        bool waiting = false;
        // A delay of 0.5 s with frames of 0.2 s waits for two updates; the third takes it below
        // zero, sets it to 0 and moves the spring in that same update.
        if (springDelay > 0.0f) {
            // Game time: the delay stands still while the game is paused.
            springDelay -= tj::world().time().deltaTime;
            if (springDelay >= 0.0f)
                waiting = true;
            else
                springDelay = 0.0f;
        }
        if (!waiting) {
            springComponent->Process();
            transform().localPosition = glm::vec3(springComponent->p1, showingPosition.z);
            // Checked after the position is written, so the spring's last step is shown too.
            if (springComponent->IsIdle()) processingSpring = false;
        }
    }

    // Requests come after the spring step, so a new target takes effect from the next update. With
    // both set, show runs last and its target stands.
    if (debugHide) {
        debugHide = false;
        SpringToHiddenPosition(0.0f);
    }
    if (debugShow) {
        debugShow = false;
        SpringToShowingPosition(0.0f);
    }
}
