#pragma once
// Orthographic cameras. A camera looks along +z from its object's position;
// orthographicSize is half the visible height in world units, aspect is
// width over height (taken from its pixel rectangle unless fixed).
//
// Screen pixels have their origin at the bottom-left. A camera's pixel
// rectangle is its normalised viewport rectangle times the screen size.
//
// The mapping uses the object's world position only: the game's cameras
// never turn, so their rotation is ignored.

#include <vector>

#include <glm/glm.hpp>

#include "platform/Component.h"

namespace tj {

struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    bool contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
};

class Camera : public Component {
public:
    bool enabled = true;
    float orthographicSize = 5.0f;
    float depth = 0.0f;            // lower depth renders first; higher on top
    int cullingMask = ~0;          // layers drawn (bit per layer)
    glm::vec4 backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool clearColor = true;        // false: draw over what lower cameras drew
    Rect viewport{0.0f, 0.0f, 1.0f, 1.0f};  // normalised
    // Distances along the view mapped to clip z -1..1 by viewProjection().
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;

    // Aspect: the fixed one if set, otherwise from the pixel rectangle.
    float aspect() const;
    void setAspect(float aspect) { fixedAspect_ = aspect; }
    void resetAspect() { fixedAspect_ = 0.0f; }

    Rect pixelRect() const;
    // screen.z is the distance from the camera along its view.
    glm::vec3 screenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
    // World to clip space (-1..1 on x and y) for backends.
    glm::mat4 viewProjection() const;

    // The enabled camera on an active object with the lowest depth whose tag
    // is "MainCamera", or null.
    static Camera* main();

protected:
    void attached() override;
    void detached() override;

private:
    float fixedAspect_ = 0.0f;
};

}  // namespace tj
