/*
 * Destroys registered objects after a delay and then unloads the textures they used. Each Process
 * call moves an entry by at most one state: wait, destroy, optionally unload, remove. Textures are
 * collected at registration, while the object still exists, into a list shared by all entries.
 * DoRescueTextures takes textures out of that list, so it has to run after RegisterForDestruction
 * and before the unload step to have an effect.
 */
#include "menus/components/clObjectShredder.h"

#include <algorithm>

#include "platform/Render.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/World.h"

namespace {
// Initial room for both texture lists, not a limit; they grow beyond it when needed.
constexpr size_t cTEXTURE_LIST_CAPACITY = 30;
}

clObjectShredder::clObjectShredder() {
    textureShredList.reserve(cTEXTURE_LIST_CAPACITY);
    textureRescueList.reserve(cTEXTURE_LIST_CAPACITY);
}

void clObjectShredder::RegisterForDestruction(const std::string& name, tj::SceneObject* instance, float theDelay,
                                              bool doUnload) {
    stTargetObject entry;
    entry.objectName = name;
    entry.theInstance = instance;
    entry.shredDelay = theDelay;
    entry.elapsedTime = 0.0f;
    entry.currentState = TARGET_STATE_WAIT;
    entry.doUnload = doUnload;
    shredList.push_back(std::move(entry));
    // Collected now because the sprites are gone by the time of the unload step. With a null
    // instance nothing is collected, but the entry still runs through its states.
    if (doUnload && instance) DumpAllTextures(instance->transform());
}

double clObjectShredder::dueIn() const {
    double due = tj::kNeverDue;
    const tj::Time& time = tj::world().time();
    for (const stTargetObject& entry : shredList) {
        if (entry.currentState != TARGET_STATE_WAIT) return 0.0;
        // The delay counts game time while callers wait in real time, hence the conversion. An
        // empty list leaves the result at kNeverDue.
        due = std::min(due, time.realSecondsFor(static_cast<double>(entry.shredDelay - entry.elapsedTime)));
    }
    return due;
}

void clObjectShredder::Process() {
    const float dt = tj::world().time().deltaTime;
    bool removeFound = false;
    for (size_t i = shredList.size(); i-- > 0;) {
        stTargetObject& entry = shredList[i];
        switch (entry.currentState) {
            case TARGET_STATE_WAIT:
                // With a delay of 0.5 and frames of 0.25, the first call stores 0.25 and the
                // second reaches 0.5 and changes state; the third destroys, the fourth unloads and
                // the fifth removes the entry. Without doUnload the fourth call removes it.
                if (entry.elapsedTime + dt >= entry.shredDelay) {
                    entry.currentState = TARGET_STATE_DESTROY_INSTANCE;
                    entry.elapsedTime = 0.0f;
                } else {
                    entry.elapsedTime += dt;
                }
                break;
            case TARGET_STATE_DESTROY_INSTANCE:
                if (tj::SceneObject* target = entry.theInstance.get()) tj::world().destroy(target);
                // The unload waits for a later call, since it counts texture references and
                // sprites that still exist would keep their textures loaded.
                entry.currentState = entry.doUnload ? TARGET_STATE_UNLOAD_RESOURCE : TARGET_STATE_REMOVE_ENTRY;
                break;
            case TARGET_STATE_UNLOAD_RESOURCE:
                mUnloadCollected();
                entry.currentState = TARGET_STATE_REMOVE_ENTRY;
                break;
            case TARGET_STATE_REMOVE_ENTRY:
            default:
                removeFound = true;
                break;
        }
    }
    if (!removeFound) return;
    // Walking backwards keeps the indices still to be visited valid after an erase.
    for (size_t i = shredList.size(); i-- > 0;)
        if (shredList[i].currentState == TARGET_STATE_REMOVE_ENTRY)
            shredList.erase(shredList.begin() + static_cast<std::ptrdiff_t>(i));
}

// The list is shared by every entry, so it may still hold textures of a
// screen that is sliding out, or of a popup that shares them with the left
// screen. An unloaded texture is no longer drawn, so a texture that anything
// besides the asset cache and this list still holds stays loaded; it leaves
// the list all the same, and is simply kept in the cache.
void clObjectShredder::mUnloadCollected() {
    tj::Resources& resources = tj::world().resources();
    for (size_t i = textureShredList.size(); i-- > 0;) {
        // Taken by reference on purpose: a copy would add one to use_count and make every texture
        // look as if it were still in use.
        const tj::TextureRef& texture = textureShredList[i];
        if (!texture || texture->unloaded()) continue;
        const auto listed = std::count(textureShredList.begin(), textureShredList.end(), texture);
        // A cached texture listed twice gives 3. With a use_count of 3 it is unloaded; one living
        // sprite makes it 4 and it stays. The list is emptied after the loop so that these counts
        // hold throughout.
        const long ours = static_cast<long>(listed) + (resources.isCached(texture) ? 1 : 0);
        if (texture.use_count() > ours) continue;
        resources.unloadAsset(texture);
    }
    textureShredList.clear();
}

void clObjectShredder::mCollect(const tj::SceneObject& aObject, std::vector<tj::TextureRef>& aOut) {
    for (const tj::SceneObject* child : aObject.children()) {
        if (const auto* sprite = child->getComponent<tj::SpriteRenderer>(); sprite && sprite->texture)
            aOut.push_back(sprite->texture);
        mCollect(*child, aOut);
    }
}

void clObjectShredder::DumpAllTextures(tj::Transform& t) { mCollect(t.object(), textureShredList); }

void clObjectShredder::RescueTextures(tj::Transform& t) { mCollect(t.object(), textureRescueList); }

void clObjectShredder::DoRescueTextures(tj::Transform& t) {
    textureRescueList.clear();
    RescueTextures(t);
    for (size_t i = textureShredList.size(); i-- > 0;) {
        if (std::find(textureRescueList.begin(), textureRescueList.end(), textureShredList[i]) !=
            textureRescueList.end())
            textureShredList.erase(textureShredList.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // These references must go as well: left here, they would count as outside users in
    // mUnloadCollected and keep the textures loaded.
    textureRescueList.clear();
}

void clObjectShredder::SingleRescueTextureByName(const std::string& textName) {
    for (size_t i = textureShredList.size(); i-- > 0;) {
        if (textureShredList[i] && textureShredList[i]->name == textName) {
            // Removes a single copy. If the texture was collected from several sprites, the other
            // copies stay listed and it can still be unloaded.
            textureShredList.erase(textureShredList.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}
