/*
 * Maps points between world space and screen pixels, builds the matching clip-space matrix, and
 * keeps cameras in their world's render list. The three mappings share one frame: the object's
 * position as centre, orthographicSize as half height, and that times aspect() as half width, so a
 * change to one belongs in all three. Attaching enters a camera in the list that main() searches,
 * and detaching takes it out.
 */
#include "platform/Camera.h"

#include <algorithm>

#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/World.h"

namespace tj {

float Camera::aspect() const {
    // Zero or a negative value counts as not fixed.
    if (fixedAspect_ > 0.0f) return fixedAspect_;
    const Rect r = pixelRect();
    return r.width > 0.0f && r.height > 0.0f ? r.width / r.height : 1.0f;
}

Rect Camera::pixelRect() const {
    const glm::vec2 screen(object().world().screenSize());
    return {viewport.x * screen.x, viewport.y * screen.y, viewport.width * screen.x, viewport.height * screen.y};
}

glm::vec3 Camera::screenToWorldPoint(const glm::vec3& screen) const {
    const Rect r = pixelRect();
    const glm::vec3 eye = object().transform().position();
    const float halfHeight = orthographicSize;
    // With size 5 and a full 1600x800 screen the aspect is 2 and the half width 10; pixel x 1200
    // gives nx 0.5, so world x is eye.x + 5.
    const float halfWidth = orthographicSize * aspect();
    // -1..1 across the pixel rectangle; an empty rectangle maps to its centre.
    const float nx = r.width > 0.0f ? (screen.x - r.x) / r.width * 2.0f - 1.0f : 0.0f;
    const float ny = r.height > 0.0f ? (screen.y - r.y) / r.height * 2.0f - 1.0f : 0.0f;
    return {eye.x + nx * halfWidth, eye.y + ny * halfHeight, eye.z + screen.z};
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
    const Rect r = pixelRect();
    const glm::vec3 eye = object().transform().position();
    const float halfHeight = orthographicSize;
    const float halfWidth = orthographicSize * aspect();
    const float nx = halfWidth != 0.0f ? (world.x - eye.x) / halfWidth : 0.0f;
    const float ny = halfHeight != 0.0f ? (world.y - eye.y) / halfHeight : 0.0f;
    return {r.x + (nx + 1.0f) * 0.5f * r.width, r.y + (ny + 1.0f) * 0.5f * r.height, world.z - eye.z};
}

glm::mat4 Camera::viewProjection() const {
    const glm::vec3 eye = object().transform().position();
    const float halfHeight = orthographicSize;
    const float halfWidth = orthographicSize * aspect();
    const float sx = halfWidth != 0.0f ? 1.0f / halfWidth : 0.0f;
    const float sy = halfHeight != 0.0f ? 1.0f / halfHeight : 0.0f;
    const float depthRange = farClipPlane - nearClipPlane;
    const float sz = depthRange != 0.0f ? 2.0f / depthRange : 0.0f;
    glm::mat4 m(1.0f);
    m[0][0] = sx;
    m[1][1] = sy;
    m[2][2] = sz;
    m[3][0] = -eye.x * sx;
    m[3][1] = -eye.y * sy;
    // Puts z = eye.z + nearClipPlane at -1 and z = eye.z + farClipPlane at +1.
    m[3][2] = -(eye.z + nearClipPlane) * sz - 1.0f;
    return m;
}

Camera* Camera::main() {
    World* w = World::currentOrNull();
    if (!w) return nullptr;
    Camera* best = nullptr;
    for (Camera* c : w->render().cameras()) {
        if (!c->enabled || !c->object().activeInHierarchy() || c->object().tag != "MainCamera") continue;
        // The strict comparison lets the camera earlier in the list win a tie.
        if (!best || c->depth < best->depth) best = c;
    }
    return best;
}

void Camera::attached() { object().world().render().cameras_.push_back(this); }

void Camera::detached() {
    auto& list = object().world().render().cameras_;
    auto it = std::find(list.begin(), list.end(), this);
    // Erasing in place keeps the others' order, which settles ties in main().
    if (it != list.end()) list.erase(it);
}

}  // namespace tj
