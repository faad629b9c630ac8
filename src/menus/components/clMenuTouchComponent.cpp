/*
 * Turns pointer state into press and release notifications for one menu item. Each frame onUpdate
 * reduces the first touch or the held mouse button to a hit or a miss on the item's own collider,
 * then compares that with isRollOverStateOn to find the press, the hold and the release. A
 * finger's release is posted while it still hits, in its Ended frame; a mouse release is worked
 * out from the first miss, with requestWasByMouseClick remembering which of the two it was.
 * mKeyPress sends the same notifications without going through that state.
 */
#include "menus/components/clMenuTouchComponent.h"

#include <memory>

#include "audio/clSoundManager.h"
#include "core/clGameRefs.h"
#include "flow/clMenuCamera.h"
#include "menus/components/clSwipeControl.h"
#include "messaging/clNotificationCenter.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

const std::string clMenuTouchComponent::HASHTABLE_STR = "dataStr";
const std::string clMenuTouchComponent::HASHTABLE_STR2 = "dataStr2";

void clMenuTouchComponent::SetInputEnabled(bool state) {
    // One level of history: after two calls with false in a row the remembered state is false as
    // well, and RestorePreviousInputState leaves the item disabled.
    previousInputEnableState = isInputEnabled;
    isInputEnabled = state;
    if (tj::Collider2D* c = mOwnCollider()) c->enabled = isInputEnabled;
}

void clMenuTouchComponent::RestorePreviousInputState() {
    isInputEnabled = previousInputEnableState;
    if (tj::Collider2D* c = mOwnCollider()) c->enabled = isInputEnabled;
}

void clMenuTouchComponent::onCreate() {
    pCamera = useGameCamera ? tj::Camera::main() : clSwipeControl::FindMenuCamera();
    if (!pCamera) tj::logLine("ERROR: No Menu Camera Found!");

    isRollOverStateOn = false;
    // The release writes this captured scale back, so a scale set by other code after this point
    // is lost at the next press and release with the SCALE look.
    pOriginalScale = transform().localScale;
    pRolloverScale = pOriginalScale * 1.1f;
    requestWasByMouseClick = false;
    lastTouchPosition = {-5000.0f, 5000.0f};

    // Makes a restore before the first SetInputEnabled call change nothing.
    previousInputEnableState = isInputEnabled;
    if (tj::Collider2D* c = mOwnCollider()) c->enabled = isInputEnabled;
    if (auto* body = object().getComponent<tj::Rigidbody2D>()) body->isKinematic = true;
}

void clMenuTouchComponent::onUpdate() {
    if (!isInputEnabled || clSwipeControl::SwipeControlHasInputLock()) return;

    const tj::Input& input = world().input();
    bool hit = false;
    bool ended = false;
    glm::vec2 point{0.0f};

    if (input.touchCount() > 0) {
        const tj::Touch& touch = input.getTouch(0);
        // A cancelled touch counts as a miss, so the item drops its roll-over look without posting
        // a release.
        if (touch.phase != tj::TouchPhase::Canceled && mHitTest(touch.position, point)) {
            hit = true;
            ended = touch.phase == tj::TouchPhase::Ended;
            lastTouchPosition = point;
        }
    }

    if (input.deviceType == tj::DeviceType::Desktop) {
        if (input.getButton("Fire1") && mHitTest(glm::vec2(input.mousePosition()), point)) {
            hit = true;
            requestWasByMouseClick = true;
            lastTouchPosition = point;
        }
        // Posts with the data table and without looking at touchEventsEnabled; an empty
        // notification name still sends nothing.
        if (debugTouchUp) {
            debugTouchUp = false;
            mPost(touchUpNotification, true);
        }
    }

    const bool scaleLook = rolloverEnabled && rollOverType == SCALE;
    if (hit && !isRollOverStateOn) {
        isRollOverStateOn = true;
        if (scaleLook) transform().localScale = pRolloverScale;
        if (touchEventsEnabled) {
            mPost(touchDownNotification, false);
            if (soundOnTouchDown) mPlayTouchDownSound();
        }
    } else if (hit) {
        // The roll-over look stays on for this frame. The next miss removes it and, as
        // requestWasByMouseClick is false for a finger, posts no second release.
        if (ended && touchEventsEnabled) mPost(touchUpNotification, false);
    } else if (isRollOverStateOn) {
        isRollOverStateOn = false;
        if (scaleLook) transform().localScale = pOriginalScale;
        if (requestWasByMouseClick) {
            requestWasByMouseClick = false;
            // The mouse has no lift phase: a release counts when the last
            // held point is still on the item.
            if (touchEventsEnabled && mHitsAtWorld(lastTouchPosition)) mPost(touchUpNotification, false);
        }
    }
}

void clMenuTouchComponent::mKeyPress() {
    if (!isInputEnabled || clSwipeControl::SwipeControlHasInputLock() || !touchEventsEnabled) return;
    // Goes straight to the notifications: neither isRollOverStateOn nor the scale changes, so a
    // pointer press in progress is not disturbed.
    mPost(touchDownNotification, false);
    if (soundOnTouchDown) mPlayTouchDownSound();
    mPost(touchUpNotification, false);
}

tj::Collider2D* clMenuTouchComponent::mOwnCollider() const { return object().getComponent<tj::Collider2D>(); }

bool clMenuTouchComponent::mHitTest(const glm::vec2& aScreen, glm::vec2& aWorld) const {
    const tj::Camera* camera = pCamera.get();
    if (!camera) return false;
    const glm::vec2 at = glm::vec2(camera->screenToWorldPoint(glm::vec3(aScreen, 0.0f)));
    // aWorld is left untouched on a miss, so a failed mouse test does not overwrite the point a
    // touch has just stored.
    if (!mHitsAtWorld(at)) return false;
    aWorld = at;
    return true;
}

bool clMenuTouchComponent::mHitsAtWorld(const glm::vec2& aWorld) const {
    const tj::Collider2D* own = mOwnCollider();
    // The query's answer must be this very collider, so an item does not react when the query
    // picks another one at that point. The null test comes first because an item without a
    // collider would otherwise match an empty answer.
    return own && world().physics().overlapPoint(aWorld) == own;
}

void clMenuTouchComponent::mPost(const std::string& aName, bool aAlwaysWithData) {
    if (aName.empty()) return;
    // The first value alone decides: if touchNotificationHash is empty, a filled
    // touchNotificationHash2 is not sent either, unless the caller insists on the table.
    if (touchNotificationHash.empty() && !aAlwaysWithData) {
        clNotificationCenter::PostNotification(this, aName);
        return;
    }
    auto data = std::make_shared<clNotification::DataTable>();
    (*data)[HASHTABLE_STR] = touchNotificationHash;
    (*data)[HASHTABLE_STR2] = touchNotificationHash2;
    clNotificationCenter::PostNotification(this, aName, std::move(data));
}

void clMenuTouchComponent::mPlayTouchDownSound() const {
    if (clSoundManager* sound = clGameRefs::pSoundManager.get()) sound->mPlaySound(touchDownSoundID);
}
