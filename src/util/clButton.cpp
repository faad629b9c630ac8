/*
 * Turns the touch at index 0 or mouse button 0 into press and release events for one button. Each
 * mInput call follows the device kind chosen in onStart, tests the point against the button's
 * collider and moves pControl.pState to Down, then to Up on a release over the button, or back to
 * Null when the press is dropped. mSetInputControl calls the handlers, while mDropPress only
 * resets state and scale. onCreate fetches the camera, without which no point counts as inside.
 */
#include "util/clButton.h"

#include "core/clGameRefs.h"
#include "flow/clMenuCamera.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace {

// A copy is called, so that a handler may add handlers without pulling the
// list from under the call in progress.
template <class... Args>
void callAll(const std::vector<std::function<void(Args...)>>& aHandlers, Args... aArgs) {
    const std::vector<std::function<void(Args...)>> handlers = aHandlers;
    for (const auto& handler : handlers)
        if (handler) handler(aArgs...);
}

}  // namespace

void clButton::onCreate() {
    pTransform = &transform();
    const clMenuCamera* menu = clGameRefs::pMenuCamera ? clGameRefs::pMenuCamera->pScript : nullptr;
    pCamera = menu ? menu->pCamera : nullptr;
}

void clButton::onStart() {
    pControl.pType =
        world().input().deviceType == tj::DeviceType::Desktop ? enControlType::Mouse : enControlType::Touch;
    pControl.pState = enControlState::Null;
    pEnabled = true;
}

void clButton::mEnabled(bool aEnabled) { pEnabled = aEnabled; }

void clButton::mInput() {
    // pEnabled stays false until onStart has chosen the device kind, so earlier calls do nothing
    // unless the owner enables the button itself.
    if (!pEnabled) return;
    const tj::Input& input = world().input();
    switch (pControl.pType) {
        case enControlType::Touch: {
            if (input.touchCount() == 0) return;
            const tj::Touch& touch = input.getTouch(0);
            const glm::vec3 at(touch.position, 0.0f);
            switch (touch.phase) {
                case tj::TouchPhase::Began:
                    // A completed release leaves the state at Up, not Null, so a new press is
                    // accepted from either of them.
                    if (pControl.pState != enControlState::Down && mPointInArea(at))
                        mSetInputControl(enControlState::Down);
                    break;
                case tj::TouchPhase::Moved:
                    if (pControl.pState != enControlState::Null && !mPointInArea(at)) mDropPress();
                    break;
                case tj::TouchPhase::Ended:
                    if (pControl.pState == enControlState::Down && mPointInArea(at))
                        mSetInputControl(enControlState::Up);
                    else
                        mDropPress();
                    break;
                case tj::TouchPhase::Canceled:
                    // The system took the finger away: no release, and the
                    // button must not stay pressed for the next touch to
                    // release.
                    if (pControl.pState == enControlState::Down) mDropPress();
                    break;
                case tj::TouchPhase::Stationary:
                    break;
            }
            break;
        }
        case enControlType::Mouse: {
            const glm::vec3 at = input.mousePosition();
            // Press and release are tested separately, so a click that begins and ends within one
            // frame passes through Down and then Up in a single call.
            if (input.getMouseButtonDown(0)) {
                if (mPointInArea(at))
                    mSetInputControl(enControlState::Down);
                else
                    mDropPress();
            }
            if (input.getMouseButtonUp(0)) {
                if (pControl.pState == enControlState::Down && mPointInArea(at))
                    mSetInputControl(enControlState::Up);
                else
                    mDropPress();
            }
            break;
        }
        case enControlType::Null:
            break;
    }
}

bool clButton::mPointInArea(const glm::vec3& aPoint) const {
    const tj::Camera* camera = pCamera.get();
    if (!camera) return false;
    const glm::vec3 at = camera->screenToWorldPoint(aPoint);
    const tj::Collider2D* hit = world().physics().overlapPoint(glm::vec2(at));
    // Comparing the owning object means that another object's collider, when overlapPoint returns
    // that one, gives false even if this button lies under the same point.
    return hit && &hit->object() == &object();
}

void clButton::mSetInputControl(enControlState aState) {
    switch (aState) {
        case enControlState::Null:
            mDropPress();
            break;
        case enControlState::Down:
            if (pControl.pState == enControlState::Down) return;
            pControl.pState = enControlState::Down;
            // State and scale change before any handler runs, so a handler that reads pControl
            // already finds Down. The list for this event is called before the general mOnEvent
            // list.
            mApplySprites();
            callAll(mOnEventDown);
            callAll(mOnEvent, enControlState::Down);
            break;
        case enControlState::Up:
            // Only a press can be released, so a repeated Up does not call the handlers twice.
            if (pControl.pState != enControlState::Down) return;
            pControl.pState = enControlState::Up;
            mApplySprites();
            callAll(mOnEventUp);
            callAll(mOnEvent, enControlState::Up);
            break;
    }
}

void clButton::mApplySprites() {
    if (!pTransform) return;
    pTransform->localScale =
        pControl.pState == enControlState::Down ? cBUTTON_PRESS_STATE_SCALE : cBUTTON_NORMAL_STATE_SCALE;
}

void clButton::mDropPress() {
    pControl.pState = enControlState::Null;
    mApplySprites();
}
