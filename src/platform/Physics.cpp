/*
 * Answers two kinds of query by scanning a list: which 2-D shape covers a point, and which 3-D box
 * a ray meets first. Colliders enter their world's Physics lists when attached and leave them when
 * detached, which is what keeps the raw pointers there valid. Both queries filter with usable(),
 * then bring the point or ray into each object's local frame, where shapes are axis-aligned and
 * need no handling of rotation or scale.
 */
#include "platform/Physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/SceneObject.h"
#include "platform/World.h"

namespace tj {

namespace {
// An object waiting to be destroyed may still be listed, so it is skipped here. The layer is a bit
// number: layer 3 tests the value 8 in the mask.
bool usable(const Component& c, bool enabled, int layerMask) {
    const SceneObject& o = c.object();
    return enabled && o.activeInHierarchy() && !o.destroyPending() && (layerMask & (1 << o.layer())) != 0;
}
glm::vec2 localPoint(const Component& c, const glm::vec2& world) {
    const Transform& t = c.transform();
    return glm::vec2(t.inverseTransformPoint(glm::vec3(world, t.position().z)));
}
}  // namespace

void Collider2D::attached() { world().physics().colliders2d_.push_back(this); }
void Collider2D::detached() { std::erase(world().physics().colliders2d_, this); }

bool BoxCollider2D::containsPoint(const glm::vec2& world) const {
    const glm::vec2 p = localPoint(*this, world) - offset;
    return std::fabs(p.x) <= size.x * 0.5f && std::fabs(p.y) <= size.y * 0.5f;
}

bool CircleCollider2D::containsPoint(const glm::vec2& world) const {
    const glm::vec2 p = localPoint(*this, world) - offset;
    // Comparing squares avoids a root, and the rim counts as inside: radius 5 with p = (3, 4)
    // gives 25 <= 25.
    return glm::dot(p, p) <= radius * radius;
}

void BoxCollider::attached() { world().physics().boxes_.push_back(this); }
void BoxCollider::detached() { std::erase(world().physics().boxes_, this); }

Collider2D* Physics::overlapPoint(const glm::vec2& point, int layerMask) const {
    Collider2D* best = nullptr;
    float bestZ = 0.0f;
    for (Collider2D* c : colliders2d_) {
        if (!usable(*c, c->enabled, layerMask) || !c->containsPoint(point)) continue;
        const float z = c->transform().position().z;
        // Nearest the viewer wins; on a tie the later one, which draws on top.
        if (!best || z <= bestZ) {
            best = c;
            bestZ = z;
        }
    }
    return best;
}

std::optional<RaycastHit> Physics::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                           int layerMask) const {
    const float len = glm::length(direction);
    if (len <= 0.0f || maxDistance < 0.0f) return std::nullopt;
    const glm::vec3 dir = direction / len;
    std::optional<RaycastHit> best;
    for (BoxCollider* b : boxes_) {
        if (!usable(*b, b->enabled, layerMask)) continue;
        // Slab test in the box's local frame; distances measured back in world space.
        const glm::mat4 toLocal = b->transform().worldToLocal();
        const glm::vec3 o = glm::vec3(toLocal * glm::vec4(origin, 1.0f)) - b->center;
        // w = 0 keeps the translation out of a direction. The result is not normalised again, so
        // one t means the same point in both frames.
        const glm::vec3 d = glm::vec3(toLocal * glm::vec4(dir, 0.0f));
        const glm::vec3 half = b->size * 0.5f;
        float tMin = 0.0f;
        float tMax = std::numeric_limits<float>::max();
        bool miss = false;
        for (int axis = 0; axis < 3 && !miss; ++axis) {
            // The ray runs parallel to this pair of faces, so dividing would be meaningless; it
            // misses unless it starts between them.
            if (std::fabs(d[axis]) < 1e-12f) {
                miss = o[axis] < -half[axis] || o[axis] > half[axis];
                continue;
            }
            float t1 = (-half[axis] - o[axis]) / d[axis];
            float t2 = (half[axis] - o[axis]) / d[axis];
            if (t1 > t2) std::swap(t1, t2);
            // Keeps the latest entry and the earliest exit: entries 2 and 4 with exits 6 and 3
            // give 4 > 3, a miss. Since tMin starts at 0, a box behind the origin is missed and
            // one around it is hit at distance 0.
            tMin = std::max(tMin, t1);
            tMax = std::min(tMax, t2);
            miss = tMin > tMax;
        }
        if (miss) continue;
        const glm::vec3 localHit = o + d * tMin + b->center;
        const glm::vec3 worldHit = b->transform().transformPoint(localHit);
        const float dist = glm::length(worldHit - origin);
        if (dist > maxDistance) continue;
        if (!best || dist < best->distance) best = RaycastHit{b, worldHit, dist};
    }
    return best;
}

}  // namespace tj
