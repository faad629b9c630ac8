#pragma once
// One scene object together with the parts the game reaches on it: its
// transform, mesh renderer, animation and a script of type T. The holder
// does not own the object; whoever destroys the object empties the registry
// slot that holds the holder.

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
