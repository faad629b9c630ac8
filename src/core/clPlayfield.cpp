/*
 * Hands out the folder for an element type, null for an unknown one, and empties both folders on
 * reset while keeping the folders themselves.
 */
#include "core/clPlayfield.h"

#include "core/clGameDefs.h"
#include "core/clGameRefs.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

void clPlayfield::onCreate() { pTransform = &transform(); }

void clPlayfield::mDestroyChildren(tj::Transform* aFolder) {
    if (!aFolder) return;
    // Destruction is deferred, so the children list stays as it is while we
    // walk it.
    tj::SceneObject& folder = aFolder->object();
    for (tj::SceneObject* child : folder.children()) folder.world().destroy(child);
}

void clPlayfield::mReset() {
    mDestroyChildren(pFolder.pBalls);
    mDestroyChildren(pFolder.pParticles);
}

tj::Transform* clPlayfield::mGetParentFolder(int aType) const {
    switch (aType) {
        case clGameDefs::cGAME_ELEMENT_BALL: return pFolder.pBalls;
        case clGameDefs::cGAME_ELEMENT_PARTICLE: return pFolder.pParticles;
        default: return nullptr;
    }
}

void clPlayfield::mEnabled(bool aEnabled) { object().setActive(aEnabled); }

// Empties the registry slot only while it still points at this object, so a newer playfield keeps
// its own.
void clPlayfield::onDestroy() { mReleaseHolder(clGameRefs::pPlayfield, object()); }
