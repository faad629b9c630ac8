#pragma once
// The World: one running game. It owns the scene objects, the services the
// game uses (time, input, physics queries, rendering model, GUI, resources,
// application, log, random) and runs the frame loop.
//
// Contents:
//   1. current world       the ambient World that static game code reaches
//   2. objects             create, find, destroy, scenes
//   3. services            accessors
//   4. frame loop          frame(), quit()
//
// Frame loop (fixed order, tests rely on it):
//   1 input   2 time   3 start pass   4 update pass   5 routines
//   6 late update   7 render list + GUI pass   8 end-of-frame destruction

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Handle.h"
#include "platform/Routine.h"
#include "platform/Time.h"

namespace tj {

class SceneObject;
class Script;
class Input;
struct InputEvent;
class Physics;
class Gui;
class Resources;
class Application;
class Log;
class Random;
class RenderSystem;
struct RenderFrame;
class Animation;
class ParticleEmitter;
class AudioMixer;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // 1. The ambient world: the most recently constructed live one, whatever
    // order worlds are destroyed in (null once none is left); a world being
    // destroyed is current for its own teardown.
    static World& current();
    static World* currentOrNull();

    // 2. Objects.
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    SceneObject* get(ObjectId id) const;
    // An active object by name, in creation order; a name with '/' is a path
    // from a root object ("/Root/Child" or "Root/Child").
    SceneObject* find(std::string_view nameOrPath) const;
    // Root objects in creation order.
    void roots(std::vector<SceneObject*>& out) const;
    // Every live object in creation order (tests and tools).
    const std::vector<SceneObject*>& objects() const { return objects_; }
    // Destroyed at the end of this frame, or once `delaySeconds` of game time
    // have passed. Children go with their parent.
    void destroy(SceneObject* object, float delaySeconds = 0.0f);

    // Layers by name: 0 "Default", 5 "UI"; others are registered on first
    // use. Answers -1 for an empty name.
    int layerFromName(std::string_view name);
    std::string_view layerName(int layer) const;

    // Scenes are builders registered in Resources. Loading destroys every
    // root not kept across scenes, then builds the new scene; every onCreate
    // of the scene runs before any onStart. Inside a frame it happens at the
    // end of the frame.
    bool loadScene(std::string_view name);

    // Template building defers onCreate until the whole tree exists.
    void beginBuild();
    void endBuild();

    // 3. Services.
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return *input_; }
    Physics& physics() { return *physics_; }
    Gui& gui() { return *gui_; }
    Resources& resources() { return *resources_; }
    Application& application() { return *application_; }
    Log& log() { return *log_; }
    const Log& log() const { return *log_; }
    Random& random() { return *random_; }
    RenderSystem& render() { return *render_; }
    AudioMixer& audio() { return *audio_; }
    // Screen size in pixels, as the backend last reported it.
    glm::ivec2 screenSize() const { return screen_; }
    void setScreenSize(glm::ivec2 size) { screen_ = size; }

    // 4. Frame loop. Runs one frame of `frameSeconds` (unscaled) with the
    // input events that arrived since the last one.
    void frame(float frameSeconds, std::span<const InputEvent> events);
    // What the last frame drew: the backend presents it.
    const RenderFrame& renderFrame() const;
    // Calls onApplicationQuit on every script, once. Afterwards quitting()
    // is true and the driver stops.
    void quit();
    bool quitting() const { return quitRequested_; }
    // Asks the driver to stop after this frame (Escape, window closed).
    void requestQuit() { quitRequested_ = true; }
    bool inFrame() const { return inFrame_; }
    // How soon, in real seconds, the game next needs a frame if no input
    // comes: 0 while anything moves or works frame by frame (an animation,
    // particles, a routine waiting for the next frame, a script that says
    // so), the nearest wait otherwise (a routine's, a delayed destruction,
    // a script's timer), kNeverDue when only input moves it on. Game-time
    // waits stand still while the time scale is 0.
    double nextFrameDue() const;

    // Routines (Script::startRoutine is the usual door).
    RoutineId startRoutine(Script& owner, Routine routine);
    void stopRoutine(RoutineId id);
    void stopRoutines(const Script& owner);
    size_t routineCount() const { return routines_.size(); }

    // Asks to reclaim memory no longer referenced: drops unused cached
    // assets.
    void collectGarbage();

private:
    friend class SceneObject;
    friend class Script;
    friend class Animation;
    friend class ParticleEmitter;

    struct Slot {
        std::unique_ptr<SceneObject> object;
        uint32_t serial = 0;
    };
    struct RoutineEntry {
        RoutineId id;
        Script* owner;
        ObjectId ownerObject;
        Routine::Handle handle;
    };
    struct DelayedDestroy {
        ObjectId id;
        double at;
    };

    void registerScript(Script& s);
    void unregisterScript(Script& s);
    void created(Script& s);
    void activated(SceneObject& o);
    bool resumeRoutine(RoutineEntry& r);
    void runStartPass();
    void endOfFrame();
    void destroyNow(ObjectId id);
    void processDestroyQueue();
    void compact();
    void pruneRoutines();
    void collectTree(SceneObject& o, std::vector<SceneObject*>& out);
    void applySceneLoad();

    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<SceneObject*> objects_;     // live, creation order
    std::vector<Script*> scripts_;          // live, creation order
    std::vector<Script*> pendingCreate_;    // onCreate deferred by a build
    std::vector<ObjectId> destroyQueue_;
    std::vector<ObjectId> destroyBatch_;      // storage reused by each end of frame
    uint64_t destroyedCount_ = 0;            // objects destroyed so far
    std::vector<SceneObject*> destroyTree_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<RoutineEntry> routines_;
    std::vector<std::string> layers_;
    std::vector<Animation*> animations_;
    std::vector<ParticleEmitter*> emitters_;
    RoutineId nextRoutine_ = 1;
    int buildDepth_ = 0;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    bool quitDone_ = false;
    bool listsDirty_ = false;
    std::string pendingScene_;
    glm::ivec2 screen_{768, 1024};

    Time time_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<Gui> gui_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<Application> application_;
    std::unique_ptr<Log> log_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<RenderSystem> render_;
    std::unique_ptr<AudioMixer> audio_;
};

// Shorthand for the ambient world.
inline World& world() { return World::current(); }

}  // namespace tj
