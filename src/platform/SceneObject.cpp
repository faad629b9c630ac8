/*
 * Keeps a scene node's links, cached active state and components in step. Parent and child point
 * at each other with raw pointers, and setParent updates both sides. The effective active flag is
 * stored per node and pushed down the subtree when a node's own flag or its parent changes. Named
 * calls go to those components that are scripts.
 */
#include "platform/SceneObject.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/Script.h"
#include "platform/World.h"

namespace tj {

Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return object_->world(); }

SceneObject::SceneObject(World& world, ObjectId id, std::string name)
    : world_(world), id_(id), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::refreshActive(bool parentActive) {
    const bool was = activeInHierarchy_;
    activeInHierarchy_ = parentActive && activeSelf_;
    // Reported only on the change from inactive to active, and for a parent before its children.
    if (!was && activeInHierarchy_) world_.activated(*this);
    for (SceneObject* c : children_) c->refreshActive(activeInHierarchy_);
}

void SceneObject::setLayer(int layer) { layer_ = std::clamp(layer, 0, 31); }

void SceneObject::setParent(SceneObject* parent, bool keepWorld) {
    if (parent == parent_) return;
    // The walk starts at the new parent itself, so parenting an object to itself is refused too. A
    // cycle would make the loops up to the root endless.
    for (SceneObject* p = parent; p; p = p->parent_) {
        if (p == this) {
            logLine("ERROR: cannot parent an object under its own descendant: " + name_);
            return;
        }
    }
    // Read before relinking, while the old parent still determines them.
    const glm::vec3 worldPos = transform_.position();
    const glm::quat worldRot = transform_.rotation();
    const glm::vec3 worldScale = transform_.lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        transform_.setPosition(worldPos);
        transform_.setRotation(worldRot);
        const glm::vec3 ps = parent_ ? parent_->transform_.lossyScale() : glm::vec3(1.0f);
        // World scale 2 under a parent scaled 4 gives local 0.5; a zero parent axis keeps the
        // world value instead of dividing by zero.
        transform_.localScale = glm::vec3(ps.x != 0.0f ? worldScale.x / ps.x : worldScale.x,
                                          ps.y != 0.0f ? worldScale.y / ps.y : worldScale.y,
                                          ps.z != 0.0f ? worldScale.z / ps.z : worldScale.z);
    }
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

SceneObject* SceneObject::child(std::string_view name) const {
    for (SceneObject* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

SceneObject* SceneObject::findPath(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty() && at) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        // Empty parts are skipped, so "a//b" finds what "a/b" does, and an empty path answers this
        // object.
        if (!part.empty()) at = at->child(part);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<SceneObject*>(at);
}

SceneObject* SceneObject::root() {
    SceneObject* r = this;
    while (r->parent_) r = r->parent_;
    return r;
}

void SceneObject::keepAcrossScenes() { root()->keep_ = true; }

bool SceneObject::keptAcrossScenes() const {
    const SceneObject* r = this;
    while (r->parent_) r = r->parent_;
    // Only the current root's flag counts: a marked root later placed under an unmarked one is no
    // longer kept.
    return r->keep_;
}

Component& SceneObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // The owner must be set before attached(), since a script's hook reaches the World through it.
    c.object_ = this;
    components_.push_back(std::move(component));
    c.attached();
    return c;
}

int SceneObject::invoke(std::string_view name, const std::any* arg) {
    int called = 0;
    // By index: a handler may add components to this object.
    for (size_t i = 0; i < components_.size(); ++i) {
        auto* s = dynamic_cast<Script*>(components_[i].get());
        if (!s) continue;
        // Neither `enabled` nor the active state is checked, so disabled scripts are called as
        // well.
        if (HandlerFn fn = s->handlers().find(name)) {
            fn(*s, arg);
            ++called;
        }
    }
    return called;
}

}  // namespace tj
