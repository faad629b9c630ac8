#pragma once
// Base of everything attached to a scene object: scripts, renderers,
// colliders, cameras. A component lives exactly as long as its object.

#include "platform/Handle.h"

namespace tj {

class SceneObject;
class Transform;
class World;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    World& world() const;

protected:
    // Called once the component is attached (object() is valid), and just
    // before the object is freed. Platform components use them to enter and
    // leave their subsystem's lists.
    virtual void attached() {}
    virtual void detached() {}

private:
    friend class SceneObject;
    friend class World;
    SceneObject* object_ = nullptr;
};

}  // namespace tj
