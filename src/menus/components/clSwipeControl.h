#pragma once
// A strip of equally spaced blocks that the player drags with a finger or,
// on desktop devices, the mouse. The blocks hang under an invisible carrier,
// the cursor; a drag moves the cursor along one axis, and on release the
// strip travels by itself to a block chosen from the nearest one and the
// swipe's momentum, slowing as it nears it and snapping onto it. Blocks far
// from the pivot shrink and hide.
//
// While a finger holds a strip it holds the class-wide input lock, which the
// menu touch components respect so that items on the blocks ignore a swipe.
// The lock follows the most recently created strip: once that one is gone
// the lock is released.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "menus/components/clSwipeControlBlock.h"
#include "platform/Camera.h"
#include "platform/Handle.h"
#include "platform/Script.h"

namespace tj {
class Collider2D;
class SceneObject;
}  // namespace tj

class clSwipeControl : public tj::Script {
public:
    enum SCALE_MODE { SCALE_DEFAULT = 0, SCALE_BORDER = 1, SCALE_NONE = 2 };

    bool verticalControl = false;
    bool isInputEnabled = true;
    bool touchEventsEnabled = false;
    std::string touchDownNotification;
    std::string touchUpNotification;
    glm::vec2 blockSize{0.0f};
    glm::vec2 blockSpacing{0.0f};
    float overSwipeTolerance = 1.0f;
    float screenToSwipeRatio = 0.01f;
    float momentumDecay = 0.85f;
    float momentumAcc = 0.0001f;
    float momentumIndexFlingMultiplier = 0.005f;
    float autoControlMaxSpeed = 7.0f;
    float autoControlAccelFactor = 0.5f;
    float autoControlSnapDistance = 0.008f;
    SCALE_MODE scaleMode = SCALE_DEFAULT;
    glm::vec2 scalePivotOffset{0.0f};
    float scaleDownDistance = 4.0f;
    float scaleInvisibleDistance = 5.0f;
    int hintMinIndex = 0;
    int hintMaxIndex = 0;
    std::vector<tj::Weak<clSwipeControlBlock>> blocks;
    bool showSceneViewGizmos = true;  // editor drawing only
    tj::Weak<tj::Camera> pCamera;
    tj::Weak<tj::SceneObject> cursor;
    bool isRollOverStateOn = false;
    bool cursorAutoControl = false;
    bool isIdle = true;
    float cursorMax = 0.0f;
    float cursorMin = 0.0f;
    glm::vec2 lastScreenTouchPosition{0.0f};
    float momentum = 0.0f;
    glm::vec3 cursorTargetPosition{0.0f};
    float autoControlCurrentSpeed = 0.0f;
    float poolActiveIndexIntervalAcc = 0.0f;
    int activeIndex = 0;
    bool poolActiveIndex = false;
    int layerMaskSwipeControl = 0;

    static inline tj::Weak<clSwipeControl> lastKnownInstance;
    static inline bool swipeControlHasGrip = false;

    // True while a finger (or the mouse) holds a strip.
    static bool SwipeControlHasInputLock();
    // The menu manager's camera; without a manager, the registered menu
    // camera; null when there is neither.
    static tj::Camera* FindMenuCamera();

    void TravelToBlockIndex(int idx);
    void SnapToBlockIndex(int idx);
    int GetActiveIndex() const { return activeIndex; }
    // -1 when there are no blocks; the lowest index wins ties.
    int GetNearestIndex() const;
    // Null (and a log line) when the block cannot be added.
    clSwipeControlBlock* AppendBlock();
    clSwipeControlBlock* AppendCustomBlock(tj::SceneObject* vGo);

    void UpdateBlockOffsets();
    void UpdateBlockScales();
    // Keeps a cursor position within the limits plus the over-swipe
    // tolerance; a correction drops the momentum.
    void CapCursorPositionVector(glm::vec2& aPosition);

    void onCreate() override;
    void onUpdate() override;

private:
    // Distance between neighbouring blocks along the strip's axis.
    float mStep() const;
    int mBlockCount() const { return static_cast<int>(blocks.size()); }
    tj::SceneObject* mCursor();
    bool mHitTest(const glm::vec2& aScreen) const;
    void mAdopt(clSwipeControlBlock& aBlock);
    void mPost(const std::string& aName);
};
