#pragma once
// A push button on a scene object with a 2-D collider. It does not poll by
// itself: its owner calls mInput once a frame (the in-game display only while
// the game runs). Pressed, it grows a little; press and release reach the
// owner through handler lists.
//
// A release is reported only for a press that began on the button and ends
// over it; a finger or pointer that leaves it drops the press silently.

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Camera.h"
#include "platform/Handle.h"
#include "platform/Script.h"
#include "platform/Transform.h"

class clButton : public tj::Script {
public:
    enum class enControlType { Null = 0, Mouse = 1, Touch = 2 };
    enum class enControlState { Null = 0, Down = 1, Up = 2 };
    struct stControl {
        enControlType pType = enControlType::Null;
        enControlState pState = enControlState::Null;
    };

    glm::vec3 cBUTTON_NORMAL_STATE_SCALE{1.0f, 1.0f, 1.0f};
    // Depth stays 1: the button is flat.
    glm::vec3 cBUTTON_PRESS_STATE_SCALE{1.1f, 1.1f, 1.0f};
    bool pEnabled = false;
    tj::Transform* pTransform = nullptr;
    stControl pControl;
    // The menu camera, for mapping screen points into the world.
    tj::Weak<tj::Camera> pCamera;
    // Handlers are appended by owners and called in that order.
    std::vector<std::function<void()>> mOnEventDown;
    std::vector<std::function<void()>> mOnEventUp;
    std::vector<std::function<void(enControlState)>> mOnEvent;

    void mEnabled(bool aEnabled);
    // This frame's input: press, slide off, release.
    void mInput();
    // Whether the screen point lands on this button's own collider.
    bool mPointInArea(const glm::vec3& aPoint) const;
    // The one place where the state changes with its effects.
    void mSetInputControl(enControlState aState);
    // The look of the current state.
    void mApplySprites();

    void onCreate() override;
    void onStart() override;

private:
    void mDropPress();
};
