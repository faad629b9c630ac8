#pragma once
// Late destruction of left screens. The menu manager hands an outgoing
// screen over with a delay, so it can finish sliding out, and the shredder
// destroys it once that much game time has passed (the clock stands still
// while the time scale is 0). The screen's sprite textures are then freed
// from memory, except those the incoming screen was found to share
// (DoRescueTextures) and those something alive still holds.
//
// A plain object, not a scene script: its owner calls Process once a frame.

#include <string>
#include <vector>

#include "platform/Handle.h"
#include "platform/Texture.h"

namespace tj {
class SceneObject;
class Transform;
}  // namespace tj

class clObjectShredder {
public:
    static constexpr int TARGET_STATE_WAIT = 0;
    static constexpr int TARGET_STATE_DESTROY_INSTANCE = 1;
    static constexpr int TARGET_STATE_UNLOAD_RESOURCE = 2;
    static constexpr int TARGET_STATE_REMOVE_ENTRY = 3;

    struct stTargetObject {
        std::string objectName;  // recorded only
        tj::Weak<tj::SceneObject> theInstance;
        float shredDelay = 0.0f;
        float elapsedTime = 0.0f;
        int currentState = TARGET_STATE_WAIT;
        bool doUnload = false;
    };

    // In registration order.
    std::vector<stTargetObject> shredList;
    // One list for every entry; the same texture may be in it more than once.
    std::vector<tj::TextureRef> textureShredList;
    // Scratch: textures of a new object, while rescuing.
    std::vector<tj::TextureRef> textureRescueList;

    clObjectShredder();

    // Destroys `instance` once `theDelay` seconds of game time have passed;
    // with `doUnload`, the textures below it are freed afterwards.
    void RegisterForDestruction(const std::string& name, tj::SceneObject* instance, float theDelay, bool doUnload);
    // One step of every entry. Call once a frame.
    void Process();
    // Real seconds until Process() has work: the nearest delay, 0 while an
    // entry goes through its steps.
    double dueIn() const;

    // Sprite textures of every object below `t` (not `t` itself), depth
    // first, each child before its own children.
    void DumpAllTextures(tj::Transform& t);
    // Keeps the textures used below `t` from being freed.
    void DoRescueTextures(tj::Transform& t);
    void RescueTextures(tj::Transform& t);
    // Drops the last collected texture named `textName`, at most one.
    void SingleRescueTextureByName(const std::string& textName);

private:
    static void mCollect(const tj::SceneObject& aObject, std::vector<tj::TextureRef>& aOut);
    void mUnloadCollected();
};
