#pragma once
// Position, rotation and scale of a scene object relative to its parent.
//
// Local values are stored; world values are derived through the parent chain
// on demand (hierarchies here are a few levels deep, so no caching).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tj {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : object_(owner) {}

    SceneObject& object() const { return object_; }
    Transform* parent() const;

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    // World space.
    glm::vec3 position() const;
    void setPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void setRotation(const glm::quat& world);
    glm::vec3 lossyScale() const;

    // Euler angles in degrees (x, y, z), applied z, then x, then y.
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);

    // Moves by `delta` expressed in this object's own axes (rotation applied,
    // scale not), like a step "forward" of the object.
    void translateLocal(const glm::vec3& delta);
    // Moves by `delta` in world axes.
    void translateWorld(const glm::vec3& delta);

    glm::mat4 localMatrix() const;
    glm::mat4 localToWorld() const;
    glm::mat4 worldToLocal() const;
    // Maps a world point into this object's local frame, and back.
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 transformPoint(const glm::vec3& local) const;

private:
    SceneObject& object_;
};

}  // namespace tj
