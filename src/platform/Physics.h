#pragma once
// Collision shapes for queries only (there is no simulation): 2-D colliders
// answering point-overlap queries, kinematic 2-D bodies as a flag, and 3-D
// boxes answering ray casts.
//
// Which collider wins a point query when several contain the point: the one
// nearest the viewer, that is the smallest world z (cameras look along +z);
// on equal z, the one created last (drawn last, so on top).

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Component.h"

namespace tj {

constexpr int kAllLayers = ~0;

class Collider2D : public Component {
public:
    bool enabled = true;
    glm::vec2 offset{0.0f};
    // Point in world space inside the shape (shape is in the object's local
    // frame, so the object's scale and rotation apply).
    virtual bool containsPoint(const glm::vec2& world) const = 0;

protected:
    void attached() override;
    void detached() override;
};

class BoxCollider2D : public Collider2D {
public:
    glm::vec2 size{1.0f};
    bool containsPoint(const glm::vec2& world) const override;
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
    bool containsPoint(const glm::vec2& world) const override;
};

// Bodies are never simulated here; the flag is kept for the game's rules.
class Rigidbody2D : public Component {
public:
    bool isKinematic = false;
};

// An axis-aligned box in the object's local frame, for 3-D ray casts.
class BoxCollider : public Component {
public:
    bool enabled = true;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

protected:
    void attached() override;
    void detached() override;
};

struct RaycastHit {
    BoxCollider* collider = nullptr;
    glm::vec3 point{0.0f};
    float distance = 0.0f;
};

class Physics {
public:
    // At most one enabled collider on an active object whose layer is in
    // `layerMask` (bit per layer) containing `point`; null if none.
    Collider2D* overlapPoint(const glm::vec2& point, int layerMask = kAllLayers) const;
    // The nearest box hit by the ray within `maxDistance`.
    std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                      int layerMask = kAllLayers) const;

private:
    friend class Collider2D;
    friend class BoxCollider;
    std::vector<Collider2D*> colliders2d_;
    std::vector<BoxCollider*> boxes_;
};

}  // namespace tj
