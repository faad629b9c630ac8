#pragma once
// The playfield: the object under which a game's transient objects are
// gathered, one folder for pegs and one for particle effects, so that a
// teardown can sweep them all away. Made once from the "Playfield" template
// and kept for the whole run.

#include "platform/Script.h"
#include "platform/Transform.h"

class clPlayfield : public tj::Script {
public:
    // The folders, set up by the template.
    class clTransform {
    public:
        tj::Transform* pBalls = nullptr;
        tj::Transform* pParticles = nullptr;
    };

    tj::Transform* pTransform = nullptr;
    clTransform pFolder;

    void onDestroy() override;

    // Destroys every peg, then every particle effect (at the end of the frame).
    void mReset();
    // The folder for an element type (clGameDefs::cGAME_ELEMENT_*), or null.
    tj::Transform* mGetParentFolder(int aType) const;
    void mEnabled(bool aEnabled);

    void onCreate() override;

private:
    static void mDestroyChildren(tj::Transform* aFolder);
};
