#pragma once
// Makes a menu item (button, toggle, tile) react to the first finger or, on
// desktop devices, to the held left mouse button. The item's object carries
// a 2-D collider and a 2-D body; each frame the component asks the physics
// point query what lies under the pointer, shows a roll-over look while the
// item is pressed and turns press and release into named notifications,
// optionally with a click sound.
//
// A finger releases only when it is lifted over the item; the mouse releases
// in the first frame without a hit, if its last held point is still on the
// item. While a swipe strip holds the input lock nothing here reacts.

#include <string>

#include <glm/glm.hpp>

#include "platform/Camera.h"
#include "platform/Handle.h"
#include "platform/Script.h"

namespace tj {
class Collider2D;
}

class clMenuTouchComponent : public tj::Script {
public:
    enum RollOverType { SCALE = 0, TEXTURE = 1 };

    // Keys of the data table sent with the notifications.
    static const std::string HASHTABLE_STR;   // "dataStr"
    static const std::string HASHTABLE_STR2;  // "dataStr2"

    bool useGameCamera = false;
    tj::Weak<tj::Camera> pCamera;
    glm::vec3 pOriginalScale{1.0f};
    glm::vec3 pRolloverScale{1.1f};
    bool isInputEnabled = true;
    bool previousInputEnableState = true;
    bool rolloverEnabled = true;
    RollOverType rollOverType = SCALE;
    bool isRollOverStateOn = false;
    bool touchEventsEnabled = false;
    std::string touchDownNotification;
    std::string touchUpNotification;
    std::string touchNotificationHash;
    std::string touchNotificationHash2;
    bool soundOnTouchDown = true;
    int touchDownSoundID = 0;
    bool requestWasByMouseClick = false;
    bool debugTouchUp = false;
    glm::vec2 lastTouchPosition{-5000.0f, 5000.0f};

    void SetInputEnabled(bool state);
    void RestorePreviousInputState();
    // The keyboard's Enter on this item: a press and a release over it at
    // once, with the press sound, when the item would take a touch.
    void mKeyPress();

    void onCreate() override;
    void onUpdate() override;

private:
    tj::Collider2D* mOwnCollider() const;
    // The world point under a screen point, when the point query there
    // answers this item's own collider.
    bool mHitTest(const glm::vec2& aScreen, glm::vec2& aWorld) const;
    bool mHitsAtWorld(const glm::vec2& aWorld) const;
    // aAlwaysWithData: send the table even when the first value is empty.
    void mPost(const std::string& aName, bool aAlwaysWithData);
    void mPlayTouchDownSound() const;
};
