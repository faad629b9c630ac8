#pragma once
// One scene object together with the parts the game reaches on it: its
// transform, mesh renderer, animation and a script of type T. The holder
// does not own the object; whoever destroys the object empties the registry
// slot that holds the holder.

#include <memory>

#include "platform/Animation.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"

template <class T>
class clGenericHolder {
public:
    tj::SceneObject* pObject = nullptr;
    tj::Transform* pTransform = nullptr;
    tj::MeshRenderer* pMeshRender = nullptr;  // null when the object has none
    tj::Animation* pAnimation = nullptr;      // null when the object has none
    T* pScript = nullptr;                     // null when the object has none

    void mAssign(tj::SceneObject& aObject) {
        pObject = &aObject;
        pTransform = &aObject.transform();
        pMeshRender = aObject.getComponent<tj::MeshRenderer>();
        pAnimation = aObject.getComponent<tj::Animation>();
        pScript = aObject.getComponent<T>();
    }
};

// Empties a registry slot whose holder points at `aObject`, for the object's
// own script to call as it goes: the holder's pointers die with the object,
// and nobody may follow them (a later game, or a later world in one process).
template <class T>
void mReleaseHolder(std::unique_ptr<clGenericHolder<T>>& aSlot, const tj::SceneObject& aObject) {
    if (aSlot && aSlot->pObject == &aObject) aSlot.reset();
}
