// The frame loop's order and the lifecycle of objects and scripts, as
// tables of moments recorded by a small script.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "platform/Camera.h"
#include "platform/Render.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/Script.h"

namespace {

using Trace = std::vector<std::string>;

// Records each moment as "<object name>.<moment>"; hooks let a case act
// inside a moment.
class Recorder : public tj::Script {
public:
    // May stay null: note() then records nothing, which lets the handle tests use a Recorder
    // without a trace.
    Trace* trace = nullptr;
    // The hooks run after their own moment is noted, so anything they trigger appears after it in
    // the trace.
    std::function<void(Recorder&)> atUpdate;
    std::function<void(Recorder&)> atStart;

    void onCreate() override { note("create"); }
    void onStart() override {
        note("start");
        if (atStart) atStart(*this);
    }
    void onUpdate() override {
        note("update");
        if (atUpdate) atUpdate(*this);
    }
    void onLateUpdate() override { note("late"); }
    void onGui() override { note("gui"); }
    void onDestroy() override { note("destroy"); }
    void onApplicationQuit() override { note("quit"); }

private:
    void note(const char* moment) {
        // The name is read when the moment happens, so the object must still be intact while
        // onDestroy runs.
        if (trace) trace->push_back(object().name() + "." + moment);
    }
};

// One that draws from the frame it is made in, as a full-screen cover does.
class CoverRecorder : public Recorder {
public:
    bool drawsFromCreation() const override { return true; }
};

// A recorder whose trace is set before onCreate (as a template would).
template <class R = Recorder>
R& addRecorder(tj::World& w, Trace& trace, const std::string& name, tj::SceneObject* parent = nullptr) {
    // onCreate is held back until endBuild. Without this pair it would run inside addComponent,
    // while trace is still null, and the "create" entry would be lost.
    w.beginBuild();
    auto& o = w.createObject(name, parent);
    auto& r = o.addComponent<R>();
    r.trace = &trace;
    w.endBuild();
    return r;
}

struct LoopCase {
    const char* name;
    std::function<void(tjtest::TestWorld&, Trace&)> run;
    Trace expected;
};

class FrameLoop : public ::testing::TestWithParam<LoopCase> {};

TEST_P(FrameLoop, MomentsInOrder) {
    Trace trace;  // outlives the world, whose teardown still records
    tjtest::TestWorld t;
    GetParam().run(t, trace);
    // The whole list is compared, so an extra moment fails as surely as a missing one. The world
    // is still alive here, which keeps the destroy entries of its teardown out of the comparison.
    EXPECT_EQ(trace, GetParam().expected);
}

const LoopCase kLoopCases[] = {
    {"OneObjectTwoFrames",
     [](tjtest::TestWorld& t, Trace& tr) {
         // "A.create" is recorded here, before any frame. The start belongs to the first frame
         // only, so the second one begins with the update.
         addRecorder(t.world, tr, "A");
         t.step(2);
     },
     {"A.create", "A.start", "A.update", "A.late", "A.gui", "A.update", "A.late", "A.gui"}},
    {"SceneCreatesAllBeforeAnyStarts",
     [](tjtest::TestWorld& t, Trace& tr) {
         t.world.resources().registerScene("Two", [&tr](tj::World& w) {
             for (const char* n : {"A", "B"}) w.createObject(n).addComponent<Recorder>().trace = &tr;
         });
         // The expected list shows the frame working in passes: every script starts before any
         // updates, and all updates come before the first late update.
         t.world.loadScene("Two");
         t.step();
     },
     // Made by plain code inside the scene builder: onCreate runs when the
     // builder is done, after the trace was set.
     {"A.create", "B.create", "A.start", "B.start", "A.update", "B.update", "A.late", "B.late", "A.gui", "B.gui"}},
    {"MadeDuringUpdateStartsNextFrame",
     [](tjtest::TestWorld& t, Trace& tr) {
         auto& a = addRecorder(t.world, tr, "A");
         a.atUpdate = [&](Recorder& self) {
             addRecorder(self.world(), tr, "B");
             // Stops the second frame from adding another B. It comes last because it destroys the
             // lambda that is running, along with its captures.
             self.atUpdate = nullptr;
         };
         t.step(2);
     },
     {"A.create", "A.start", "A.update", "B.create", "A.late", "A.gui",  // B waits
      "B.start", "A.update", "B.update", "A.late", "B.late", "A.gui", "B.gui"}},
    {"CoverMadeDuringUpdateDrawsThatFrameBeforeItStarts",
     [](tjtest::TestWorld& t, Trace& tr) {
         auto& a = addRecorder(t.world, tr, "A");
         a.atUpdate = [&](Recorder& self) {
             // B's onGui runs a frame before its onStart, so a script that draws from creation
             // must not rely on anything set up in onStart.
             addRecorder<CoverRecorder>(self.world(), tr, "B");
             self.atUpdate = nullptr;
         };
         t.step(2);
     },
     {"A.create", "A.start", "A.update", "B.create", "A.late", "A.gui", "B.gui",  // B draws, starts later
      "B.start", "A.update", "B.update", "A.late", "B.late", "A.gui", "B.gui"}},
    {"MadeDuringStartStartsInTheSamePass",
     [](tjtest::TestWorld& t, Trace& tr) {
         auto& a = addRecorder(t.world, tr, "A");
         // The start pass also reaches scripts added while it runs, so B updates in this same
         // frame. The hook needs no clearing, as onStart runs once.
         a.atStart = [&](Recorder& self) { addRecorder(self.world(), tr, "B"); };
         t.step();
     },
     {"A.create", "A.start", "B.create", "B.start", "A.update", "B.update", "A.late", "B.late", "A.gui", "B.gui"}},
    {"DestroyRunsAtEndOfFrame",
     [](tjtest::TestWorld& t, Trace& tr) {
         auto& a = addRecorder(t.world, tr, "A");
         addRecorder(t.world, tr, "Child", &a.object());
         // The call only marks the object: it and its child still get their late update and GUI
         // moments, then go at the end of the frame, parent first. The second step adds nothing.
         a.atUpdate = [](Recorder& self) { self.world().destroy(&self.object()); };
         t.step(2);
     },
     {"A.create", "Child.create", "A.start", "Child.start", "A.update", "Child.update", "A.late", "Child.late",
      "A.gui", "Child.gui", "A.destroy", "Child.destroy"}},
    {"InactiveObjectWaitsForActivation",
     [](tjtest::TestWorld& t, Trace& tr) {
         t.world.beginBuild();
         auto& o = t.world.createObject("A");
         // Switched off before the build ends, so even onCreate is put off and the first frame
         // records nothing. The "--" entry separates the two frames in the trace.
         o.setActive(false);
         o.addComponent<Recorder>().trace = &tr;
         t.world.endBuild();
         t.step();
         tr.push_back("--");
         o.setActive(true);
         t.step();
     },
     {"--", "A.create", "A.start", "A.update", "A.late", "A.gui"}},
    {"DisabledScriptDoesNotStart",
     [](tjtest::TestWorld& t, Trace& tr) {
         auto& a = addRecorder(t.world, tr, "A");
         // Unlike an inactive object, a disabled script has already had its onCreate; only the
         // start and what follows it wait for enabling.
         a.enabled = false;
         t.step();
         tr.push_back("--");
         a.enabled = true;
         t.step();
     },
     {"A.create", "--", "A.start", "A.update", "A.late", "A.gui"}},
    {"QuitCallsEveryScriptOnce",
     [](tjtest::TestWorld& t, Trace& tr) {
         addRecorder(t.world, tr, "A");
         addRecorder(t.world, tr, "B");
         // No frame has run, so quitting reaches scripts that never started. The second call must
         // add no entries.
         t.world.quit();
         t.world.quit();
     },
     {"A.create", "B.create", "A.quit", "B.quit"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, FrameLoop, ::testing::ValuesIn(kLoopCases),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(FrameLoopDestroy, WeakHandlesGoNullAtEndOfFrameOnly) {
    tjtest::TestWorld t;
    auto& o = t.world.createObject("A");
    auto& child = t.world.createObject("B", &o);
    // The script sits on the child while only the parent is destroyed, so its handle going null
    // shows that children and their components go too.
    auto& s = child.addComponent<Recorder>();
    tj::Weak<tj::SceneObject> ho(&o);
    tj::Weak<Recorder> hs(&s);
    t.world.destroy(&o);
    EXPECT_TRUE(ho) << "still there until the end of the frame";
    EXPECT_TRUE(o.destroyPending());
    t.step();
    EXPECT_FALSE(ho);
    EXPECT_FALSE(hs);
    EXPECT_EQ(t.world.find("A"), nullptr);
    EXPECT_TRUE(t.world.objects().empty());

    // A new object takes the freed slot; the old handle stays null.
    auto& again = t.world.createObject("C");
    // The new object has the same index as the old one, so the index alone cannot tell them apart
    // and the handle has to check more than that.
    EXPECT_EQ(again.id().index, ho.owner().index);
    EXPECT_FALSE(ho);
}

// The frame's draw list is read after the frame, by the backend: it must
// not name a label or sprite that went at the end of that frame.
TEST(FrameLoopDestroy, TheDrawListHoldsNothingDestroyed) {
    tjtest::TestWorld t;
    t.world.setScreenSize({100, 100});
    t.world.createObject("Cam").addComponent<tj::Camera>();
    auto& label = t.world.createObject("Label");
    label.addComponent<tj::TextLabel>().text = "gone";
    auto& sprite = t.world.createObject("Sprite");
    sprite.addComponent<tj::SpriteRenderer>().size = {1.0f, 1.0f};
    t.step();
    ASSERT_EQ(t.world.renderFrame().items.size(), 2u);
    // The label is still alive while the next frame runs and goes at its end, so its entry has to
    // be out of the list by the time step() returns.
    t.world.destroy(&label);
    t.step();
    ASSERT_EQ(t.world.renderFrame().items.size(), 1u);
    EXPECT_EQ(t.world.renderFrame().items[0].kind, tj::DrawItem::Kind::Sprite);
}

TEST(FrameLoopDestroy, HandlesFromAnotherWorldNeverResolve) {
    // Declared outside the block so that it outlives the first world and still points at an object
    // of that world.
    tj::Weak<tj::SceneObject> stale;
    {
        tjtest::TestWorld first;
        stale = &first.world.createObject("A");
        EXPECT_TRUE(stale);
    }
    tjtest::TestWorld second;
    // Made the same way as the first world's object, so a handle that compared slot numbers alone
    // could take it for the old one.
    second.world.createObject("A");
    EXPECT_FALSE(stale);
}

TEST(FrameLoopDestroy, DelayIsCountedInGameTime) {
    tjtest::TestWorld t;
    tj::Weak<tj::SceneObject> h(&t.world.createObject("A"));
    // At 60 frames a second, 0.5 s is 30 frames: 28 before the pause, then 2 after it. The 100
    // paused frames in between count for nothing.
    t.world.destroy(h.get(), 0.5f);
    t.step(28);  // 0.467 s
    EXPECT_TRUE(h);
    t.world.time().timeScale = 0.0f;
    t.step(100);
    EXPECT_TRUE(h) << "game time stands still at time scale 0";
    t.world.time().timeScale = 1.0f;
    t.step(1);
    EXPECT_TRUE(h);
    t.step(1);  // 0.5 s
    EXPECT_FALSE(h);
}

TEST(FrameLoopDestroy, OnDestroyMayDestroyMore) {
    struct Chain : tj::Script {
        tj::SceneObject* next = nullptr;
        // Asks for another destruction while the world is already carrying one out. B must go in
        // that same step, not a frame later.
        void onDestroy() override { world().destroy(next); }
    };
    tjtest::TestWorld t;
    auto& a = t.world.createObject("A");
    auto& b = t.world.createObject("B");
    a.addComponent<Chain>().next = &b;
    tj::Weak<tj::SceneObject> hb(&b);
    t.world.destroy(&a);
    t.step();
    EXPECT_FALSE(hb);
}

TEST(FrameLoopTime, DeltaTimeIsScaledAndRealTimeIsNot) {
    tjtest::TestWorld t;
    t.world.time().timeScale = 0.5f;
    // Four frames of 0.25 s make 1 s of real time and 0.5 s of game time at half speed; the deltas
    // describe the last frame alone. These values are exact in binary, so no error builds up in
    // the sums.
    t.step(4, 0.25f);
    EXPECT_FLOAT_EQ(t.world.time().deltaTime, 0.125f);
    EXPECT_FLOAT_EQ(t.world.time().unscaledDeltaTime, 0.25f);
    EXPECT_DOUBLE_EQ(t.world.time().time, 0.5);
    EXPECT_DOUBLE_EQ(t.world.time().realtimeSinceStartup, 1.0);
    EXPECT_EQ(t.world.time().frameCount, 4u);
}

TEST(Scenes, LoadingKeepsOnlyObjectsKeptAcrossScenes) {
    tjtest::TestWorld t;
    t.world.resources().registerScene("Next", [](tj::World& w) { w.createObject("Fresh"); });
    auto& kept = t.world.createObject("Kept");
    // Called on the child, yet Kept is the one looked up afterwards: the mark has to reach the
    // root, or the whole tree would go with the old scene.
    t.world.createObject("KeptChild", &kept).keepAcrossScenes();  // marks its root
    t.world.createObject("Dropped");
    ASSERT_TRUE(t.world.loadScene("Next"));
    // No step comes in between, so the old objects are gone and the new ones findable as soon as
    // loadScene returns, unlike a plain destroy, which waits for the end of the frame.
    EXPECT_NE(t.world.find("Kept"), nullptr);
    EXPECT_NE(t.world.find("Fresh"), nullptr);
    EXPECT_EQ(t.world.find("Dropped"), nullptr);

    // An unregistered name is reported by the return value and a log entry that names the scene.
    EXPECT_FALSE(t.world.loadScene("Missing"));
    EXPECT_TRUE(t.logged("ERROR: Scene not found: Missing"));
}

}  // namespace
