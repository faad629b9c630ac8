#pragma once
// A node of the scene: a name, a transform, a place in the hierarchy, a layer
// and the components attached to it. The World owns every object; game code
// holds raw pointers within one frame or inside its own hierarchy, and
// Weak<> handles for anything that may outlive the target.

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Transform.h"

namespace tj {

class Script;

class SceneObject {
public:
    SceneObject(World& world, ObjectId id, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    World& world() const { return world_; }
    ObjectId id() const { return id_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // Activation. An inactive object, or one under an inactive parent, runs
    // no script moments, draws nothing and is not hit by queries. Scripts of
    // an object made inactive get onCreate when it is first activated.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // Layer 0..31 (see World::layerFromName); tag is a free label.
    int layer() const { return layer_; }
    void setLayer(int layer);
    std::string tag;

    // Hierarchy. setParent keeps the world position when keepWorld is true.
    SceneObject* parent() const { return parent_; }
    void setParent(SceneObject* parent, bool keepWorld = true);
    const std::vector<SceneObject*>& children() const { return children_; }
    SceneObject* child(std::string_view name) const;  // direct child by name
    // A descendant by "a/b/c" path relative to this object.
    SceneObject* findPath(std::string_view path) const;
    SceneObject* root();

    // Marks the root of this object to survive World::loadScene.
    void keepAcrossScenes();
    bool keptAcrossScenes() const;

    // True once World::destroy was asked for it (it still exists until the
    // end of the frame).
    bool destroyPending() const { return destroyPending_; }

    // Components.
    template <class T, class... Args>
    T& addComponent(Args&&... args);
    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T& getOrAddComponent();
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Invoke by name: calls the handler named `name` on every script of this
    // object that has one, with `arg` (or no argument). Answers how many were
    // called; a name no script handles is ignored silently.
    int invoke(std::string_view name, const std::any* arg = nullptr);

private:
    friend class World;
    Component& attach(std::unique_ptr<Component> component);
    void refreshActive(bool parentActive);

    World& world_;
    ObjectId id_;
    std::string name_;
    Transform transform_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    bool keep_ = false;
    int layer_ = 0;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T, class... Args>
T& SceneObject::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T&>(attach(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* SceneObject::getComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (auto* c : children_)
        if (auto* t = c->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void SceneObject::getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto* c : children_) c->getComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T& SceneObject::getOrAddComponent() {
    if (auto* t = getComponent<T>()) return *t;
    return addComponent<T>();
}

template <class T>
Weak<T>::Weak(T* target) : ptr_(target) {
    if (!target) return;
    if constexpr (std::is_same_v<std::remove_const_t<T>, SceneObject>)
        owner_ = target->id();
    else
        owner_ = target->object().id();
}

}  // namespace tj
