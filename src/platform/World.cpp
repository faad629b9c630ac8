/*
 * Runs a game's objects, scripts and routines frame by frame. Objects live in slots found by index
 * and serial, while objects_ and scripts_ list them in creation order. Without a delay, destroy()
 * only queues an id; the queue is worked off later, leaving nulls in the lists until compact()
 * sweeps them out. A script goes from registerScript() through created() to runStartPass(), and a
 * build or an inactive object holds back the middle step. Routines are resumed by frame() and
 * freed by pruneRoutines() once they are finished or have lost their owner.
 */
#include "platform/World.h"

#include <algorithm>
#include <atomic>

#include "platform/Animation.h"
#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/Gui.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/ParticleEmitter.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/Script.h"

namespace tj {

namespace {
// Live worlds in the order they were made; the current one is the last (kept
// in g_current too, for handles resolving every frame).
std::vector<World*>& liveWorlds() {
    static std::vector<World*> worlds;
    return worlds;
}
World* g_current = nullptr;
// Unique across worlds, so a handle from another world never resolves.
std::atomic<uint32_t> g_nextSerial{1};
}  // namespace

SceneObject* resolveObject(ObjectId id) { return g_current ? g_current->get(id) : nullptr; }

World::World()
    : input_(std::make_unique<Input>()),
      physics_(std::make_unique<Physics>()),
      gui_(std::make_unique<Gui>()),
      resources_(std::make_unique<Resources>(*this)),
      application_(std::make_unique<Application>()),
      log_(std::make_unique<Log>()),
      random_(std::make_unique<Random>()),
      render_(std::make_unique<RenderSystem>()),
      audio_(std::make_unique<AudioMixer>()) {
    liveWorlds().push_back(this);
    g_current = this;
    // Layers 3, 6 and 7 stay unnamed, and layerFromName() does not hand them out: it registers new
    // names from 8 up.
    layers_.resize(32);
    layers_[0] = "Default";
    layers_[1] = "TransparentFX";
    layers_[2] = "Ignore Raycast";
    layers_[4] = "Water";
    layers_[5] = "UI";
}

World::~World() {
    // Our own scripts reach us while we go, even when a newer world is current.
    g_current = this;
    // Objects go first: their components leave the services' lists.
    for (SceneObject* o : objects_)
        for (const auto& c : o->components_)
            if (auto* s = dynamic_cast<Script*>(c.get()); s && s->created_) s->onDestroy();
    // Routine frames go while the objects still exist, since destroying a coroutine also destroys
    // its locals.
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it)
        for (const auto& c : (*it)->components_) c->detached();
    objects_.clear();
    scripts_.clear();
    slots_.clear();
    // Whatever order worlds go in, the current one is never a gone one.
    auto& live = liveWorlds();
    live.erase(std::find(live.begin(), live.end(), this));
    // With worlds A, B and C made in that order, destroying B leaves C current, and destroying C
    // next makes A current.
    g_current = live.empty() ? nullptr : live.back();
}

World& World::current() { return *g_current; }
World* World::currentOrNull() { return g_current; }

// --- objects ----------------------------------------------------------------

SceneObject& World::createObject(std::string name, SceneObject* parent) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    // A reused slot gets a fresh serial, which is what makes old handles fail. If slot 3 held
    // serial 7 and is reused with serial 12, get({3, 7}) finds 12 in the slot and answers null.
    const uint32_t serial = g_nextSerial.fetch_add(1);
    Slot& slot = slots_[index];
    slot.serial = serial;
    slot.object = std::make_unique<SceneObject>(*this, ObjectId{index, serial}, std::move(name));
    SceneObject& o = *slot.object;
    // Appended even when the slot is a reused one, so creation order is read from objects_ and not
    // from slot indices.
    objects_.push_back(&o);
    if (parent) o.setParent(parent, false);
    return o;
}

SceneObject* World::get(ObjectId id) const {
    // Serial 0 marks a free slot and an empty handle alike; g_nextSerial starts at 1.
    if (id.serial == 0 || id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    return s.serial == id.serial ? s.object.get() : nullptr;
}

SceneObject* World::find(std::string_view nameOrPath) const {
    // For "/Root/Child" the leading slash is dropped, "Root" is matched against parentless objects
    // and "Child" goes to findPath(). When several active roots share the name, the search moves
    // on until one of them has an active object at that path.
    if (nameOrPath.find('/') != std::string_view::npos) {
        std::string_view path = nameOrPath;
        if (path.front() == '/') path.remove_prefix(1);
        const size_t slash = path.find('/');
        const std::string_view rootName = path.substr(0, slash);
        for (SceneObject* o : objects_) {
            if (o->parent_ || o->name_ != rootName || !o->activeInHierarchy_) continue;
            SceneObject* hit = slash == std::string_view::npos ? o : o->findPath(path.substr(slash + 1));
            if (hit && hit->activeInHierarchy_) return hit;
        }
        return nullptr;
    }
    for (SceneObject* o : objects_)
        if (o->activeInHierarchy_ && o->name_ == nameOrPath) return o;
    return nullptr;
}

void World::roots(std::vector<SceneObject*>& out) const {
    for (SceneObject* o : objects_)
        if (!o->parent_) out.push_back(o);
}

void World::destroy(SceneObject* object, float delaySeconds) {
    if (!object) return;
    if (delaySeconds > 0.0f) {
        // The id is kept rather than the pointer, because the object may be gone before the delay
        // ends. A call at game time 10 with a delay of 2.5 falls due at the end of the first frame
        // whose time reaches 12.5.
        delayedDestroys_.push_back({object->id(), time_.time + delaySeconds});
        return;
    }
    // The flag keeps an object from being queued twice.
    if (object->destroyPending_) return;
    object->destroyPending_ = true;
    destroyQueue_.push_back(object->id());
}

int World::layerFromName(std::string_view name) {
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (layers_[static_cast<size_t>(i)] == name) return i;
    // Reached only when no layer has this name yet. The first new name gets 8 and the next one 9;
    // after 24 new names the table is full and the answer is -1.
    for (int i = 8; i < 32; ++i) {
        if (layers_[static_cast<size_t>(i)].empty()) {
            layers_[static_cast<size_t>(i)] = std::string(name);
            return i;
        }
    }
    return -1;
}

std::string_view World::layerName(int layer) const {
    if (layer < 0 || layer >= 32) return {};
    return layers_[static_cast<size_t>(layer)];
}

bool World::loadScene(std::string_view name) {
    if (!resources_->findScene(name)) {
        logLine("ERROR: Scene not found: " + std::string(name));
        return false;
    }
    // Within a frame the load waits for endOfFrame(), and a second call before then replaces the
    // first. The name was checked above, so an unknown scene leaves an earlier request in place.
    pendingScene_ = std::string(name);
    if (!inFrame_) applySceneLoad();
    return true;
}

void World::applySceneLoad() {
    if (pendingScene_.empty()) return;
    // Taken into a local because scripts run by the teardown or the build can request another
    // scene, which writes pendingScene_.
    const std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    for (SceneObject* o : objects_)
        if (!o->parent_ && !o->keep_) destroy(o);
    processDestroyQueue();
    compact();
    if (const SceneBuilder* build = resources_->findScene(name)) {
        beginBuild();
        (*build)(*this);
        endBuild();
    }
}

void World::beginBuild() { ++buildDepth_; }

void World::endBuild() {
    // Builds nest, and only the outermost end releases the deferred onCreate calls.
    if (--buildDepth_ > 0) return;
    // onCreate of everything the build made, in creation order; a script
    // whose object is inactive waits for its first activation.
    std::vector<Script*> pending;
    // Swapped into a local so that an onCreate that opens a build of its own adds to a fresh list
    // and not to the one being walked.
    pending.swap(pendingCreate_);
    for (Script* s : pending)
        if (s && !s->created_ && s->object().activeInHierarchy_) created(*s);
}

// --- scripts ----------------------------------------------------------------

void World::registerScript(Script& s) {
    scripts_.push_back(&s);
    // A script on an inactive object is listed but not created; activated() does that later.
    if (!s.object().activeInHierarchy_) return;
    if (buildDepth_ > 0)
        pendingCreate_.push_back(&s);
    else
        created(s);
}

void World::unregisterScript(Script& s) {
    auto it = std::find(scripts_.begin(), scripts_.end(), &s);
    // Nulled in place, because loops in frame() may be walking the list by index and erasing would
    // shift the scripts behind it. listsDirty_ tells compact() to remove the gap.
    if (it != scripts_.end()) *it = nullptr;
    std::replace(pendingCreate_.begin(), pendingCreate_.end(), &s, static_cast<Script*>(nullptr));
    listsDirty_ = true;
}

void World::created(Script& s) {
    // Set before the call, so that an onCreate that switches its own object off and on does not
    // run a second time through activated().
    s.created_ = true;
    s.onCreate();
}

void World::activated(SceneObject& o) {
    // Walked by index with the size read each time, since an onCreate may add components to this
    // object.
    for (size_t i = 0; i < o.components_.size(); ++i) {
        auto* s = dynamic_cast<Script*>(o.components_[i].get());
        if (!s || s->created_) continue;
        if (buildDepth_ > 0) {
            // The script may be listed already: registered while active, then switched off and on
            // within the same build.
            if (std::find(pendingCreate_.begin(), pendingCreate_.end(), s) == pendingCreate_.end())
                pendingCreate_.push_back(s);
        } else {
            created(*s);
        }
    }
}

// --- routines ---------------------------------------------------------------

RoutineId World::startRoutine(Script& owner, Routine routine) {
    // Takes the coroutine over from the Routine; from here the world destroys it. An empty routine
    // answers 0, which is no valid id because numbering starts at 1.
    Routine::Handle h = routine.release();
    if (!h) return 0;
    auto& p = h.promise();
    // The promise reads the world's clocks through these pointers, so they must be set before the
    // first resume.
    p.clockGame = &time_.time;
    p.clockReal = &time_.realtimeSinceStartup;
    p.clockFrame = &time_.frameCount;
    const RoutineId id = nextRoutine_++;
    routines_.push_back({id, &owner, owner.object().id(), h});
    // Run up to the first wait now. The entry may move while it runs (a
    // routine can start another), so resume through the handle.
    h.resume();
    return id;
}

// Only the owner is cleared, because a routine may stop itself, and a coroutine must be suspended
// when its frame is destroyed.
void World::stopRoutine(RoutineId id) {
    for (auto& r : routines_)
        if (r.id == id) r.owner = nullptr;  // destroyed at the next cleanup
}

void World::stopRoutines(const Script& owner) {
    for (auto& r : routines_)
        if (r.owner == &owner) r.owner = nullptr;
}

bool World::resumeRoutine(RoutineEntry& r) {
    using Wait = Routine::promise_type::Wait;
    auto& p = r.handle.promise();
    bool due = false;
    switch (p.wait) {
        case Wait::None: due = true; break;
        case Wait::Frame: due = time_.frameCount > p.frame; break;
        // The frame test makes even a wait of zero seconds last until a later frame: one begun in
        // frame 10 resumes in frame 11 at the earliest.
        case Wait::GameTime: due = time_.time >= p.until && time_.frameCount > p.frame; break;
        case Wait::RealTime: due = time_.realtimeSinceStartup >= p.until && time_.frameCount > p.frame; break;
    }
    if (!due) return false;
    // Reset before resuming, since the routine records its next wait while it runs. After the
    // resume r must not be used: starting another routine can grow routines_ and move the entries.
    p.wait = Wait::None;
    r.handle.resume();
    return true;
}

// --- what is due --------------------------------------------------------------

double World::nextFrameDue() const {
    if (quitRequested_ || !pendingScene_.empty() || !destroyQueue_.empty() || !pendingCreate_.empty()) return 0.0;
    // Starts at "never" and is lowered by each wait found. A real-time wait with 2 s left and a
    // script whose dueIn() is 0.5 give 0.5.
    double due = kNeverDue;
    for (const Animation* a : animations_)
        if (a && a->isPlaying() && a->object().activeInHierarchy() && time_.timeScale > 0.0f) return 0.0;
    for (const ParticleEmitter* e : emitters_)
        if (e && e->needsFrames() && e->object().activeInHierarchy() && time_.timeScale > 0.0f) return 0.0;
    using Wait = Routine::promise_type::Wait;
    for (const RoutineEntry& r : routines_) {
        if (!r.owner || !r.handle || r.handle.done()) continue;
        const SceneObject* o = get(r.ownerObject);
        if (!o || !o->activeInHierarchy_) continue;  // paused while inactive
        const auto& p = r.handle.promise();
        switch (p.wait) {
            case Wait::None:
            case Wait::Frame: return 0.0;
            case Wait::GameTime: due = std::min(due, time_.realSecondsFor(p.until - time_.time)); break;
            case Wait::RealTime: due = std::min(due, std::max(0.0, p.until - time_.realtimeSinceStartup)); break;
        }
    }
    for (const DelayedDestroy& d : delayedDestroys_) due = std::min(due, time_.realSecondsFor(d.at - time_.time));
    for (const Script* s : scripts_) {
        if (!s || !s->created_ || !s->enabled || !s->object().activeInHierarchy_) continue;
        if (!s->started_) return 0.0;  // starts in the next frame
        due = std::min(due, std::max(0.0, s->dueIn()));
        if (due <= 0.0) return 0.0;
    }
    return due;
}

// --- frame loop -------------------------------------------------------------

void World::runStartPass() {
    // Repeats until a whole pass starts nothing, because an onStart may create or enable others,
    // even earlier in the list. If script 5 enables script 2, the second pass starts it within the
    // same frame. started_ is set before the call, so no script starts twice.
    bool any = true;
    while (any) {
        any = false;
        for (size_t i = 0; i < scripts_.size(); ++i) {
            Script* s = scripts_[i];
            if (!s || s->started_ || !s->created_ || !s->enabled || !s->object().activeInHierarchy_) continue;
            s->started_ = true;
            s->onStart();
            any = true;
        }
    }
}

void World::frame(float frameSeconds, std::span<const InputEvent> events) {
    inFrame_ = true;

    // 1. Input.
    input_->beginFrame(events);

    // 2. Time.
    ++time_.frameCount;
    time_.unscaledDeltaTime = frameSeconds;
    // Only game time is scaled. A frame of 0.02 s at time scale 0.5 adds 0.01 to time and 0.02 to
    // realtimeSinceStartup.
    time_.deltaTime = frameSeconds * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.realtimeSinceStartup += frameSeconds;

    // 3. Start pass.
    runStartPass();

    // 4. Update pass; scripts made during it start next frame. Animations
    // follow the scripts that may have started them.
    for (size_t i = 0; i < scripts_.size(); ++i) {
        // Walked by index because onUpdate may create scripts and grow the list. Those have
        // started_ false, so this pass and the late update skip them.
        Script* s = scripts_[i];
        if (s && s->started_ && s->enabled && s->object().activeInHierarchy_) s->onUpdate();
    }
    for (size_t i = 0; i < animations_.size(); ++i) {
        Animation* a = animations_[i];
        if (a && a->object().activeInHierarchy() && a->isPlaying()) a->advance(time_.deltaTime);
    }
    for (ParticleEmitter* e : emitters_) if (e && e->object().activeInHierarchy()) e->advance(time_.deltaTime);

    // 5. Routines whose wait is over. Routines started during this pass
    // have already run their first step and wait for a later frame.
    const size_t routineCount = routines_.size();
    // The count is fixed beforehand: with three entries, a routine started by one of them lands at
    // index 3 and is left alone.
    for (size_t i = 0; i < routineCount; ++i) {
        RoutineEntry& r = routines_[i];
        if (!r.owner || !r.handle || r.handle.done()) continue;
        SceneObject* o = get(r.ownerObject);
        if (!o) {
            r.owner = nullptr;
            continue;
        }
        if (!o->activeInHierarchy_) continue;  // paused while inactive
        resumeRoutine(r);
    }
    pruneRoutines();

    // 6. Late update.
    for (size_t i = 0; i < scripts_.size(); ++i) {
        Script* s = scripts_[i];
        if (s && s->started_ && s->enabled && s->object().activeInHierarchy_) s->onLateUpdate();
    }

    // 7. Rendering: the draw list, then the GUI pass.
    render_->build(screen_, render_->frame());
    gui_->begin();
    for (size_t i = 0; i < scripts_.size(); ++i) {
        Script* s = scripts_[i];
        // A script created during this frame has not started yet, and draws now only if
        // drawsFromCreation() says so.
        const bool draws = s && (s->started_ || (s->created_ && s->drawsFromCreation()));
        if (draws && s->enabled && s->object().activeInHierarchy_) s->onGui();
    }
    gui_->end();
    render_->frame().gui = gui_->commands();

    // 8. End of frame.
    const uint64_t destroyedBefore = destroyedCount_;
    endOfFrame();
    inFrame_ = false;
    // The draw list points at renderers and labels: when some went at the
    // end of the frame, list what is left, so that nothing drawn is gone.
    if (destroyedCount_ != destroyedBefore) render_->build(screen_, render_->frame());
}

const RenderFrame& World::renderFrame() const { return render_->frame(); }

void World::endOfFrame() {
    if (!delayedDestroys_.empty()) {
        std::erase_if(delayedDestroys_, [this](const DelayedDestroy& d) {
            if (d.at > time_.time) return false;
            // Called without a delay, destroy() only adds to destroyQueue_, so it does not touch
            // the list being filtered here. The queue is processed right after, in the same frame.
            // Entries whose object is already gone are simply dropped.
            if (SceneObject* o = get(d.id)) destroy(o);
            return true;
        });
    }
    processDestroyQueue();
    if (!pendingScene_.empty()) {
        inFrame_ = false;
        applySceneLoad();
    }
    compact();
}

void World::processDestroyQueue() {
    // onDestroy may destroy more objects: keep going until none is left.
    while (!destroyQueue_.empty()) {
        // The ids being worked on sit in destroyBatch_, so an onDestroy can append to
        // destroyQueue_ without disturbing the loop.
        destroyBatch_.swap(destroyQueue_);
        for (ObjectId id : destroyBatch_) destroyNow(id);
        destroyBatch_.clear();
    }
}

// Lists parents before their children, which destroyNow() relies on when it frees in reverse. A
// with children B and D, and C under B, gives A, B, C, D and is freed as D, C, B, A.
void World::collectTree(SceneObject& o, std::vector<SceneObject*>& out) {
    out.push_back(&o);
    for (SceneObject* c : o.children_) collectTree(*c, out);
}

void World::destroyNow(ObjectId id) {
    SceneObject* target = get(id);
    // A queued object may already have gone together with its parent.
    if (!target) return;
    // Goes up once per tree, whatever its size; frame() only checks whether it changed.
    ++destroyedCount_;
    std::vector<SceneObject*>& tree = destroyTree_;
    tree.clear();
    collectTree(*target, tree);
    // Every onDestroy first, while the whole tree still exists.
    for (SceneObject* o : tree) {
        // Makes destroy() ignore members of this tree when an onDestroy asks for them again.
        o->destroyPending_ = true;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            auto* s = dynamic_cast<Script*>(o->components_[i].get());
            if (s && s->created_) s->onDestroy();
        }
    }
    // Must come before the slots are released below, since get() has to resolve each owner to
    // compare it with the tree.
    for (auto& r : routines_)
        if (r.owner && std::find(tree.begin(), tree.end(), get(r.ownerObject)) != tree.end()) r.owner = nullptr;
    if (target->parent_) std::erase(target->parent_->children_, target);
    target->parent_ = nullptr;
    // Free children before parents.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        SceneObject* o = *it;
        for (const auto& c : o->components_) c->detached();
        const ObjectId oid = o->id_;
        // Leaves a gap instead of erasing, and compact() closes it.
        std::replace(objects_.begin(), objects_.end(), o, static_cast<SceneObject*>(nullptr));
        Slot& slot = slots_[oid.index];
        // Cleared before the object is freed, so a handle to it already resolves to null while its
        // destructor runs.
        slot.serial = 0;
        slot.object.reset();
        freeSlots_.push_back(oid.index);
    }
}

void World::compact() {
    // Done on every call because destroyNow() leaves nulls here without setting listsDirty_, which
    // covers the lists below.
    std::erase(objects_, nullptr);
    if (listsDirty_) {
        std::erase(scripts_, nullptr);
        std::erase(pendingCreate_, nullptr);
        std::erase(animations_, nullptr);
        std::erase(emitters_, nullptr);
        listsDirty_ = false;
    }
    pruneRoutines();
}

void World::pruneRoutines() {
    // Finished, stopped, or their object is gone.
    std::erase_if(routines_, [](RoutineEntry& r) {
        // A routine stays only while it has an owner and has not finished; the frames of the
        // others are destroyed here, outside the routine pass.
        if (r.owner && r.handle && !r.handle.done()) return false;
        if (r.handle) r.handle.destroy();
        return true;
    });
}

void World::quit() {
    quitRequested_ = true;
    if (quitDone_) return;
    // Set before the loop so that an onApplicationQuit that calls quit() does not start it again.
    // requestQuit() leaves this flag alone, so a later quit() still tells the scripts, including
    // inactive and disabled ones.
    quitDone_ = true;
    for (size_t i = 0; i < scripts_.size(); ++i)
        if (Script* s = scripts_[i]; s && s->created_) s->onApplicationQuit();
}

void World::collectGarbage() { resources_->unloadUnused(); }

}  // namespace tj
