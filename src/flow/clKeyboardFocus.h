#pragma once
// The keyboard on the desktop: a ring that shows what Enter or Space would
// press, moved by the arrow keys (and Tab, Shift+Tab).
//
// On the board the ring stands on a hole. Left and Right walk along the
// row and stop at its ends. Up and Down go to the next row, to the one of
// the two holes touching this one diagonally that lies nearer the column
// the ring was last put in with Left or Right (so Down after Up comes back
// to where it was, and Up from a bottom corner climbs its edge to the
// apex); where both are as near, to the one nearer the middle, then the
// left one. Up on the apex and Down on the bottom row stay. Tab and
// Shift+Tab walk the holes in reading order, round from the last to the
// first. A new game puts the ring on the middle hole.
//
// On a menu screen, or the popup in front, the ring stands on a button:
// Tab and Shift+Tab walk the buttons in reading order (rows top to bottom,
// each left to right) and wrap; the arrows go to the nearest button that
// way, and stay when there is none. Whatever screen or popup is up, its
// buttons are found as they are (every enabled touch item that posts
// something), so new screens need nothing here. A screen that comes up
// puts the ring on its first button.
//
// The ring is not drawn until one of those keys is pressed, and that first
// press only shows it; a click, a touch or a mouse move hides it again.
// Escape is not handled here (clPauseRequests).

#include <cstddef>
#include <vector>

#include "platform/Handle.h"
#include "platform/Input.h"
#include "platform/Script.h"
#include "platform/Texture.h"

class clMenuTouchComponent;

namespace tj {
class SceneObject;
}

class clKeyboardFocus : public tj::Script {
public:
    static constexpr int cMIDDLE_HOLE = 4;

    bool pShown = false;      // the ring is drawn
    int pHole = cMIDDLE_HOLE; // the hole it is on, on the board
    int pColumn = 4;          // the board column Up and Down keep to
    tj::Weak<clMenuTouchComponent> pButton;  // the button it is on, in a menu

    // The hole a key moves the ring to from `aHole`; `aColumn` is the column
    // kept for Up and Down, changed by Left, Right and Tab.
    static int mHoleAfter(int aHole, tj::Key aKey, int& aColumn);
    // What the keys walk over now: the front popup's buttons, else the
    // screen's, in reading order; empty on the board or between screens.
    // Answers the popup's or screen's object, or null.
    tj::SceneObject* mButtonsOnShow(std::vector<clMenuTouchComponent*>& aButtons);
    // Where the ring is drawn, in screen pixels (bottom-left origin);
    // false when it has nothing to stand on.
    bool mRingRect(glm::vec2& aCentre, glm::vec2& aSize) const;

    void onCreate() override;
    void onUpdate() override;
    void onGui() override;

private:
    void mOnBoard(tj::Key aKey, bool aFirst);
    void mOnButtons(tj::Key aKey, bool aFirst, const std::vector<clMenuTouchComponent*>& aButtons,
                    tj::SceneObject& aOwner);
    bool mPointerUsed();

    tj::ObjectId pEngineObject;  // the game the hole belongs to
    tj::ObjectId pButtonsOwner;  // the screen or popup the button belongs to
    bool pOnButtons = false;     // this frame the ring is in a menu
    glm::vec2 pMouse{0.0f};
    tj::TextureRef pRing, pRingWide;
    // Reused from frame to frame.
    std::vector<clMenuTouchComponent*> pButtons, pFound;
    struct stPlaced {
        clMenuTouchComponent* button;
        glm::vec2 centre, size;
        size_t order;  // in the scene
    };
    std::vector<stPlaced> pPlaced;
};
