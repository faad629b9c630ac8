/*
 * Combines an object's local position, rotation and scale with those of its ancestors. World
 * values are worked out by walking up the parents at each call and nothing is cached, so a moved
 * parent shows at the next read and the cost grows with depth. World setters convert into the
 * parent's space and write only the local fields.
 */
#include "platform/Transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "platform/SceneObject.h"

namespace tj {

Transform* Transform::parent() const {
    SceneObject* p = object_.parent();
    return p ? &p->transform() : nullptr;
}

glm::mat4 Transform::localMatrix() const {
    // T * R * S composed directly: this runs for every sprite every frame.
    const glm::mat3 r = glm::mat3_cast(localRotation);
    // Each rotation column is scaled by one axis, which equals R * S; the position fills the last
    // column.
    return glm::mat4(glm::vec4(r[0] * localScale.x, 0.0f), glm::vec4(r[1] * localScale.y, 0.0f),
                     glm::vec4(r[2] * localScale.z, 0.0f), glm::vec4(localPosition, 1.0f));
}

glm::mat4 Transform::localToWorld() const {
    const Transform* p = parent();
    return p ? p->localToWorld() * localMatrix() : localMatrix();
}

glm::mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

glm::vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? glm::vec3(p->localToWorld() * glm::vec4(localPosition, 1.0f)) : localPosition;
}

void Transform::setPosition(const glm::vec3& world) {
    const Transform* p = parent();
    // Inverts the parent's matrix, so no ancestor may have a zero scale.
    localPosition = p ? glm::vec3(p->worldToLocal() * glm::vec4(world, 1.0f)) : world;
}

glm::quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * localRotation : localRotation;
}

void Transform::setRotation(const glm::quat& world) {
    const Transform* p = parent();
    // World rotation is parent * local, so the parent's inverse goes on the left.
    localRotation = p ? glm::inverse(p->rotation()) * world : world;
}

glm::vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    // Multiplies axis by axis and ignores rotation: under a parent scaled (2, 1, 1), a child
    // turned 90 degrees about z still reports (2, 1, 1).
    return p ? p->lossyScale() * localScale : localScale;
}

glm::vec3 Transform::localEulerAngles() const {
    float y = 0.0f, x = 0.0f, z = 0.0f;
    glm::extractEulerAngleYXZ(glm::mat4_cast(localRotation), y, x, z);
    auto wrap = [](float radians) {
        // fmod keeps the sign, so -90 stays -90 and the next line makes it 270.
        float d = std::fmod(glm::degrees(radians), 360.0f);
        if (d < 0.0f) d += 360.0f;
        // Snap the round-off of exact angles back (359.99998 reads as 0).
        if (std::fabs(d - 360.0f) < 1e-4f) d = 0.0f;
        return d;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

void Transform::setLocalEulerAngles(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    // The same Y, X, Z order as localEulerAngles() extracts; both must change together.
    localRotation = glm::quat_cast(glm::eulerAngleYXZ(r.y, r.x, r.z));
}

// The offset is turned by the world rotation but not scaled, so its length is in world units.
void Transform::translateLocal(const glm::vec3& delta) { setPosition(position() + rotation() * delta); }

void Transform::translateWorld(const glm::vec3& delta) { setPosition(position() + delta); }

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocal() * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

}  // namespace tj
