/*
 * Scrolls a row or column of blocks by moving one cursor object that carries them all. Each frame
 * onUpdate tests the pointer, updates the grip shared through SwipeControlHasInputLock, and then
 * does one of three things: follow the drag, travel to a target block, or, just after a release,
 * choose that target from position and momentum. UpdateBlockOffsets lays out the blocks and
 * derives the cursor's range, so it has to run after the list changes. Blocks run to the right or
 * downwards, so the cursor moves left or up to reach later ones.
 */
#include "menus/components/clSwipeControl.h"

#include <algorithm>
#include <cmath>

#include "core/clGameRefs.h"
#include "flow/clMenuCamera.h"
#include "menus/clMenuManager.h"
#include "messaging/clNotificationCenter.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace {

// The drag ratio is tuned for a screen this many pixels high.
constexpr float kRatioReferencePixels = 768.0f;
constexpr float kTinyDivisor = 0.0001f;
constexpr float kActiveIndexPollSeconds = 0.05f;

}  // namespace

bool clSwipeControl::SwipeControlHasInputLock() {
    // Without a known control the grip is cleared, so that a control that has gone cannot keep
    // other menu items locked.
    if (!lastKnownInstance) {
        swipeControlHasGrip = false;
        return false;
    }
    return swipeControlHasGrip;
}

tj::Camera* clSwipeControl::FindMenuCamera() {
    // When a manager exists its answer is final, even if it is null; the other source is for
    // scenes without one.
    if (const clMenuManager* manager = clMenuManager::GetInstance()) return manager->pMenuCameraObject.get();
    // Standing alone (no menu manager): the menu camera registers itself.
    if (clGameRefs::pMenuCamera && clGameRefs::pMenuCamera->pObject)
        return clGameRefs::pMenuCamera->pObject->getComponent<tj::Camera>();
    return nullptr;
}

void clSwipeControl::onCreate() {
    pCamera = FindMenuCamera();
    if (!pCamera) tj::logLine("ERROR: No Menu Camera Found!");

    isRollOverStateOn = false;
    cursorAutoControl = false;
    isIdle = true;
    tj::SceneObject* carrier = mCursor();

    const int screenHeight = world().screenSize().y;
    // A screen 1536 pixels high halves the ratio, so a drag over the same share of the screen
    // moves the blocks equally far. The field is changed in place, so a second run would scale it
    // again.
    if (screenHeight > 0) screenToSwipeRatio *= kRatioReferencePixels / static_cast<float>(screenHeight);

    for (size_t i = 0; i < blocks.size(); ++i) {
        clSwipeControlBlock* block = blocks[i].get();
        if (!block) continue;
        block->index = static_cast<int>(i);
        block->blockSize = blockSize;
        block->object().setParent(carrier, true);
    }
    // Has to follow the reparenting, since the offsets are local positions below the cursor.
    UpdateBlockOffsets();
    poolActiveIndexIntervalAcc = 0.0f;
    activeIndex = 0;

    const int layer = world().layerFromName("SwipeControl");
    object().setLayer(layer);
    layerMaskSwipeControl = 1 << layer;

    lastKnownInstance = this;
    if (auto* body = object().getComponent<tj::Rigidbody2D>()) body->isKinematic = true;
}

void clSwipeControl::onUpdate() {
    if (!isInputEnabled) return;
    tj::SceneObject* carrier = cursor.get();
    if (!carrier) return;

    // Pointer.
    const tj::Input& input = world().input();
    glm::vec2 q{0.0f};
    bool hit = false;
    bool ended = false;
    if (input.touchCount() > 0) {
        const tj::Touch& touch = input.getTouch(0);
        q = touch.position;
        if (mHitTest(q)) {
            hit = true;
            ended = touch.phase == tj::TouchPhase::Ended;
        }
    }
    if (input.deviceType == tj::DeviceType::Desktop && input.getButton("Track")) {
        q = glm::vec2(input.mousePosition());
        hit = mHitTest(q) || hit;
    }
    tj::Transform& cursorTransform = carrier->transform();
    // Without a pointer q is zero and p means nothing; it is read further down just in frames with
    // a hit.
    const glm::vec2 p = glm::vec2(cursorTransform.inverseTransformPoint(glm::vec3(q, 0.0f)));

    // Grip.
    if (hit) {
        swipeControlHasGrip = true;
        if (!isRollOverStateOn) {
            isRollOverStateOn = true;
            cursorAutoControl = false;
            isIdle = false;
            // Starting from the current point makes the first drag difference 0, so the blocks do
            // not jump when gripped.
            lastScreenTouchPosition = p;
            if (touchEventsEnabled) mPost(touchDownNotification);
        } else if (ended && touchEventsEnabled) {
            mPost(touchUpNotification);
        }
    } else {
        isRollOverStateOn = false;
        swipeControlHasGrip = false;
    }

    // Movement.
    const float dt = world().time().deltaTime;
    const int axis = verticalControl ? 1 : 0;
    const int n = mBlockCount();
    if (cursorAutoControl) {
        if (!isIdle) {
            glm::vec2 c = glm::vec2(cursorTransform.localPosition);
            const float target = cursorTargetPosition[axis];
            // Covers a share of the remaining distance: 100 units away at speed 5 with a frame of
            // 0.02, the cursor moves 10. Such easing slows down near the target, so the snap
            // distance ends it exactly there.
            c[axis] += (target - c[axis]) * autoControlCurrentSpeed * dt;
            if (std::fabs(target - c[axis]) < autoControlSnapDistance) {
                c[axis] = target;
                isIdle = true;
                activeIndex = GetNearestIndex();
            }
            CapCursorPositionVector(c);
            autoControlCurrentSpeed += autoControlAccelFactor * dt;
            cursorTransform.localPosition = glm::vec3(c, 0.0f);
        }
    } else if (isRollOverStateOn) {
        const float d = p[axis] - lastScreenTouchPosition[axis];
        glm::vec2 c = glm::vec2(cursorTransform.localPosition);
        c[axis] += d * screenToSwipeRatio;
        // A frame of zero length with no movement would otherwise give 0 / 0, and the resulting
        // NaN would stay in momentum.
        const float frameTime = dt != 0.0f ? dt : kTinyDivisor;
        momentum = (momentum + d / frameTime * momentumAcc) * momentumDecay;
        // Comes after the momentum update because it clears momentum at the limit; the other way
        // round, pushing against the end would still build up a fling.
        CapCursorPositionVector(c);
        cursorTransform.localPosition = glm::vec3(c, 0.0f);
        lastScreenTouchPosition = p;
    } else {
        const glm::vec3 c = cursorTransform.localPosition;
        int k = 0;
        // The number of blocks to skip. A horizontal momentum of -1.2 gives 2.4, rounded to 2, so
        // a release nearest to block 3 travels to block 5.
        const float fling = verticalControl ? std::fabs(momentum) * 10.0f * momentumIndexFlingMultiplier
                                            : std::fabs(momentum) * 10.0f / 5.0f;
        // Halves go to the even neighbour (the default rounding mode); the
        // bound keeps the conversion defined, k is limited below anyway.
        const int f = static_cast<int>(std::nearbyint(std::min(fling, 1.0e6f)));
        if (!verticalControl) {
            // Beyond either end the fling is ignored and the cursor goes back to the first or last
            // block; TravelToBlockIndex then applies the hint limits.
            if (c.x > cursorMax)
                k = 0;
            else if (c.x < cursorMin)
                k = n - 1;
            else
                k = GetNearestIndex() + (momentum < 0.0f ? f : -f);
        } else {
            if (c.y < cursorMax)
                k = 0;
            else if (c.y > cursorMin)
                k = n - 1;
            else
                k = GetNearestIndex() + (momentum > 0.0f ? f : -f);
        }
        // The order matters for an empty list: k ends as -1, which TravelToBlockIndex rejects.
        if (k < 0) k = 0;
        if (k >= n) k = n - 1;
        TravelToBlockIndex(k);
        // Set here as well because TravelToBlockIndex may return early; otherwise this branch
        // would choose a target again in every frame.
        cursorAutoControl = true;
    }

    if (poolActiveIndex && !isIdle) {
        poolActiveIndexIntervalAcc += dt;
        if (poolActiveIndexIntervalAcc > kActiveIndexPollSeconds) {
            poolActiveIndexIntervalAcc = 0.0f;
            activeIndex = GetNearestIndex();
        }
    }

    if (scaleMode != SCALE_NONE && !isIdle) UpdateBlockScales();
}

void clSwipeControl::TravelToBlockIndex(int idx) {
    if (idx < 0 || idx >= mBlockCount()) return;
    const clSwipeControlBlock* block = blocks[static_cast<size_t>(idx)].get();
    if (!block) return;
    // The opposite of a block's offset brings it to the control's origin: a block at x = 200 needs
    // the cursor at -200.
    cursorTargetPosition = -block->originalPosition;
    // Hints can narrow the range so that the outer blocks lie outside it. The target is then
    // pulled back to the limit and the leftover momentum dropped. In vertical mode cursorMax is
    // the lower number, hence the mirrored comparisons.
    if (hintMinIndex != 0 || hintMaxIndex != 0) {
        float& t = verticalControl ? cursorTargetPosition.y : cursorTargetPosition.x;
        if (!verticalControl) {
            if (t > cursorMax) {
                t = cursorMax;
                momentum = 0.0f;
            }
            if (t < cursorMin) {
                t = cursorMin;
                momentum = 0.0f;
            }
        } else {
            if (t < cursorMax) {
                t = cursorMax;
                momentum = 0.0f;
            }
            if (t > cursorMin) {
                t = cursorMin;
                momentum = 0.0f;
            }
        }
    }
    // The travel begins at this speed, and onUpdate adds the acceleration after each step.
    autoControlCurrentSpeed = autoControlMaxSpeed;
    cursorAutoControl = true;
    isIdle = false;
}

void clSwipeControl::SnapToBlockIndex(int idx) {
    if (idx < 0 || idx >= mBlockCount()) return;
    const clSwipeControlBlock* block = blocks[static_cast<size_t>(idx)].get();
    tj::SceneObject* carrier = cursor.get();
    if (!block || !carrier) return;
    cursorTargetPosition = -block->originalPosition;
    carrier->transform().localPosition = cursorTargetPosition;
    // Leaves the control neither travelling nor gripped, so the next onUpdate without a hit
    // settles it on a block. The hint limits are not applied to the jump itself.
    cursorAutoControl = false;
}

int clSwipeControl::GetNearestIndex() const {
    const int axis = verticalControl ? 1 : 0;
    const float own = transform().position()[axis];
    int best = -1;
    float bestDistance = 0.0f;
    for (size_t i = 0; i < blocks.size(); ++i) {
        const clSwipeControlBlock* block = blocks[i].get();
        if (!block) continue;
        const float d = std::fabs(block->transform().position()[axis] - own);
        // The strict comparison gives a tie to the lower index. With no living block the result
        // stays -1.
        if (best < 0 || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    return best;
}

clSwipeControlBlock* clSwipeControl::AppendBlock() {
    tj::SceneObject& go = world().createObject("SwipeBlock" + std::to_string(blocks.size()), mCursor());
    auto& block = go.addComponent<clSwipeControlBlock>();
    mAdopt(block);
    return &block;
}

clSwipeControlBlock* clSwipeControl::AppendCustomBlock(tj::SceneObject* vGo) {
    if (!vGo) {
        tj::logLine("ERROR: Cannot add a null object to the swipe control!");
        return nullptr;
    }
    auto* block = vGo->getComponent<clSwipeControlBlock>();
    if (!block) {
        tj::logLine("ERROR: Unable to get swipe control block script from object: " + vGo->name());
        return nullptr;
    }
    // Parented before mAdopt, which places the block relative to the cursor.
    vGo->setParent(mCursor(), true);
    mAdopt(*block);
    return block;
}

void clSwipeControl::mAdopt(clSwipeControlBlock& aBlock) {
    aBlock.blockSize = blockSize;
    // The count before the block is added is its index. The layout comes last so that both the
    // positions and the cursor range include the new block.
    aBlock.index = mBlockCount();
    blocks.emplace_back(&aBlock);
    UpdateBlockOffsets();
}

void clSwipeControl::UpdateBlockOffsets() {
    glm::vec2 running{0.0f};
    for (const auto& weak : blocks) {
        clSwipeControlBlock* block = weak.get();
        if (!block) continue;
        glm::vec3& local = block->transform().localPosition;
        // Missing blocks take no room: the ones after them close the gap. The block's own z is
        // kept.
        local = glm::vec3(running, local.z);
        block->originalPosition = local;
        if (verticalControl)
            running.y -= block->blockSize.y + blockSpacing.y;
        else
            running.x += block->blockSize.x + blockSpacing.x;
    }

    const int n = mBlockCount();
    // The range uses the control's blockSize while the layout adds up each block's own, so the
    // ends match the blocks as long as the sizes agree.
    const float s = mStep();
    const float sign = verticalControl ? 1.0f : -1.0f;
    cursorMax = 0.0f;
    // hintMinIndex counts from the start: with a horizontal step of 100, a value of 1 gives -100,
    // which makes block 1 the first one reachable.
    if (hintMinIndex != 0) cursorMax = sign * static_cast<float>(std::min(hintMinIndex, n - 1)) * s;
    cursorMin = 0.0f;
    if (n > 0) {
        // hintMaxIndex counts from the end. With 5 blocks and a horizontal step of 100, 0 gives a
        // reach of 1 and a cursorMin of -400; 1 gives a reach of 2 and -300, so the last block
        // stays out of reach.
        const int reach = hintMaxIndex <= 0 ? 1 : std::min(hintMaxIndex + 1, n);
        cursorMin = sign * static_cast<float>(n - reach) * s;
    }
}

void clSwipeControl::UpdateBlockScales() {
    const int axis = verticalControl ? 1 : 0;
    const float pivot = scalePivotOffset[axis] + transform().position()[axis];
    const float fadeSpan = scaleInvisibleDistance - scaleDownDistance;
    const float fadeDivisor = fadeSpan == 0.0f ? kTinyDivisor : fadeSpan;
    // Avoids 0 / 0 for a block exactly on the pivot when scaleDownDistance is 0; it then gets the
    // full scale.
    const float downDivisor = scaleDownDistance == 0.0f ? kTinyDivisor : scaleDownDistance;
    for (const auto& weak : blocks) {
        clSwipeControlBlock* block = weak.get();
        if (!block) continue;
        tj::SceneObject& go = block->object();
        const float a = std::fabs(pivot - block->transform().position()[axis]);
        // Hidden blocks are still measured on later calls, so they come back when they move into
        // range.
        if (a > scaleInvisibleDistance) {
            go.setActive(false);
            continue;
        }
        go.setActive(true);
        if (scaleMode == SCALE_NONE) continue;
        float u = 1.0f;
        if (a > scaleDownDistance) {
            const float t = std::clamp(1.0f - (a - scaleDownDistance) / fadeDivisor, 0.0f, 1.0f);
            // With distances 100 and 200, SCALE_DEFAULT gives 1 at the pivot, 0.75 at 50, 0.5 at
            // 100 and 0.25 at 150. The other scaling mode stays at 1 up to 100 and gives 0.5 at
            // 150.
            u = scaleMode == SCALE_DEFAULT ? 0.5f * t : t;
        } else if (scaleMode == SCALE_DEFAULT) {
            const float t = std::clamp(1.0f - a / downDivisor, 0.0f, 1.0f);
            u = 0.5f + 0.5f * t;
        }
        go.transform().localScale = glm::vec3(u);
    }
}

void clSwipeControl::CapCursorPositionVector(glm::vec2& aPosition) {
    if (!verticalControl) {
        // With a range from 0 to -400 and a tolerance of 50, a drag can pull x to 50 or -450.
        // Clearing momentum there stops a release from flinging further.
        if (aPosition.x > cursorMax + overSwipeTolerance) {
            aPosition.x = cursorMax + overSwipeTolerance;
            momentum = 0.0f;
        }
        if (aPosition.x < cursorMin - overSwipeTolerance) {
            aPosition.x = cursorMin - overSwipeTolerance;
            momentum = 0.0f;
        }
    } else {
        if (aPosition.y < cursorMax - overSwipeTolerance) {
            aPosition.y = cursorMax - overSwipeTolerance;
            momentum = 0.0f;
        }
        if (aPosition.y > cursorMin + overSwipeTolerance) {
            aPosition.y = cursorMin + overSwipeTolerance;
            momentum = 0.0f;
        }
    }
}

float clSwipeControl::mStep() const {
    return verticalControl ? blockSize.y + blockSpacing.y : blockSize.x + blockSpacing.x;
}

tj::SceneObject* clSwipeControl::mCursor() {
    // Created on first need, so blocks can be appended before onCreate has run.
    if (tj::SceneObject* existing = cursor.get()) return existing;
    tj::SceneObject& made = world().createObject("Cursor", &object());
    made.transform().localPosition = glm::vec3(0.0f);
    cursor = &made;
    return &made;
}

bool clSwipeControl::mHitTest(const glm::vec2& aScreen) const {
    const tj::Camera* camera = pCamera.get();
    const tj::Collider2D* own = object().getComponent<tj::Collider2D>();
    if (!camera || !own) return false;
    const glm::vec2 at = glm::vec2(camera->screenToWorldPoint(glm::vec3(aScreen, 0.0f)));
    // Before the grip all layers take part, so another collider can be picked instead of the
    // control. Once gripped, only the swipe layer is asked, so items passing under the pointer do
    // not break the drag.
    const int mask = swipeControlHasGrip ? layerMaskSwipeControl : tj::kAllLayers;
    return world().physics().overlapPoint(at, mask) == own;
}

void clSwipeControl::mPost(const std::string& aName) {
    if (!aName.empty()) clNotificationCenter::PostNotification(this, aName);
}
