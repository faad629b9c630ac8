// When the World next needs a frame while nothing comes in: what moves
// needs every frame, waits tell their time left, and game-time waits stand
// still at time scale 0.

#include "support/Printers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "TestWorld.h"
#include "platform/Animation.h"
#include "platform/ParticleEmitter.h"
#include "platform/SceneObject.h"
#include "platform/Script.h"

namespace {

// Stands in for a script with its own timer. It is never due by default, so it does not hide the
// wait that a case is about.
class Waiter : public tj::Script {
public:
    double due = tj::kNeverDue;
    bool spawn = false;  // makes another in its next update
    double dueIn() const override { return due; }
    void onUpdate() override {
        // The flag is cleared before the new object is made, so one request gives one object. The
        // new Waiter has its own flag unset and spawns nothing further.
        if (std::exchange(spawn, false)) world().createObject("Spawned").addComponent<Waiter>();
    }
    // The seconds are taken by value: a coroutine copies such parameters into its own frame, while
    // a reference could dangle once the caller returns.
    tj::Routine game(float s) { co_await tj::WaitForSeconds{s}; }
    tj::Routine real(float s) { co_await tj::WaitForRealSeconds{s}; }
    // Never finishes, so after each frame it is waiting for the next one and keeps the world due
    // at 0.
    tj::Routine nextFrame() {
        for (;;) co_await tj::NextFrame{};
    }
};

struct Case {
    std::string name;
    // Sets the world up after its first frame; `w` is a started script.
    std::function<void(tj::World&, Waiter& w)> setUp;
    double due;  // after one more frame of 0.1 s
};

class FrameDue : public testing::TestWithParam<Case> {};

TEST_P(FrameDue, AfterOneFrame) {
    const Case& c = GetParam();
    tjtest::TestWorld t;
    auto& w = t.world.createObject("Waiter").addComponent<Waiter>();
    // Starts the Waiter. Left unstarted, it would itself make the next frame due at once and cover
    // up what the case sets up.
    t.step();
    c.setUp(t.world, w);
    t.step(1, 0.1f);
    if (c.due == tj::kNeverDue) EXPECT_EQ(t.world.nextFrameDue(), tj::kNeverDue);
    else EXPECT_NEAR(t.world.nextFrameDue(), c.due, 1e-6);
}

// Lasts 1 s, well beyond the single 0.1 s frame that follows, so a clip that was played is still
// running when the answer is read.
tj::Animation::Clip clip(bool loop) {
    tj::Animation::Clip c;
    c.name = "bob";
    c.length = 1.0f;
    c.loop = loop;
    c.position = {{0.0f, glm::vec3(0.0f)}, {1.0f, glm::vec3(1.0f)}};
    return c;
}

INSTANTIATE_TEST_SUITE_P(
    World, FrameDue,
    testing::Values(
        Case{"Nothing", [](tj::World&, Waiter&) {}, tj::kNeverDue},
        Case{"GameWait", [](tj::World&, Waiter& w) { w.startRoutine(w.game(2.0f)); }, 1.9},
        Case{"GameWaitAtHalfSpeed",
             [](tj::World& world, Waiter& w) {
                 // The 0.1 s frame advances game time by only 0.05, leaving 1.95 game seconds,
                 // which take 3.9 real seconds at half speed.
                 world.time().timeScale = 0.5f;
                 w.startRoutine(w.game(2.0f));
             },
             (2.0 - 0.05) / 0.5},
        Case{"GameWaitPaused",
             [](tj::World& world, Waiter& w) {
                 // Game time no longer advances, so no amount of real time would end this wait.
                 world.time().timeScale = 0.0f;
                 w.startRoutine(w.game(2.0f));
             },
             tj::kNeverDue},
        Case{"RealWaitPaused",
             [](tj::World& world, Waiter& w) {
                 // The same pause leaves a wait in real seconds untouched: 1.0 - 0.1 = 0.9.
                 world.time().timeScale = 0.0f;
                 w.startRoutine(w.real(1.0f));
             },
             0.9},
        Case{"NextFrame", [](tj::World&, Waiter& w) { w.startRoutine(w.nextFrame()); }, 0.0},
        Case{"WaitOfAnInactiveObject",
             [](tj::World&, Waiter& w) {
                 w.startRoutine(w.nextFrame());
                 // The same routine on an active object gives 0, so the inactive object's routine
                 // must be left out of the answer.
                 w.object().setActive(false);
             },
             tj::kNeverDue},
        Case{"NearestOfTwoWaits",
             [](tj::World&, Waiter& w) {
                 // After the frame 2.9 s and 0.4 s are left. The smaller wins, although one counts
                 // game time and the other real time.
                 w.startRoutine(w.game(3.0f));
                 w.startRoutine(w.real(0.5f));
             },
             0.4},
        Case{"DelayedDestruction", [](tj::World& world, Waiter&) { world.destroy(&world.createObject("Doomed"), 1.5f); },
             1.4},
        Case{"ScriptsTimer", [](tj::World&, Waiter& w) { w.due = 0.25; }, 0.25},
        // Made in the update pass, it starts in the next frame.
        Case{"ScriptNotStartedYet", [](tj::World&, Waiter& w) { w.spawn = true; }, 0.0},
        Case{"PlayingAnimation",
             [](tj::World& world, Waiter&) {
                 auto& a = world.createObject("Bob").addComponent<tj::Animation>();
                 a.addClip(clip(true));
                 a.play("bob");
             },
             0.0},
        Case{"AnimationPaused",
             [](tj::World& world, Waiter&) {
                 auto& a = world.createObject("Bob").addComponent<tj::Animation>();
                 a.addClip(clip(true));
                 a.play("bob");
                 // Same clip and same play call as the case before; only the stopped clock
                 // differs, so a playing animation alone must not demand frames.
                 world.time().timeScale = 0.0f;
             },
             tj::kNeverDue},
        Case{"EndedAnimation",
             [](tj::World& world, Waiter&) {
                 auto& a = world.createObject("Bob").addComponent<tj::Animation>();
                 a.addClip(clip(false));
                 a.play("bob");
                 a.stop();
             },
             tj::kNeverDue},
        Case{"ParticlesAlive",
             [](tj::World& world, Waiter&) {
                 auto& e = world.createObject("Sparks").addComponent<tj::ParticleEmitter>();
                 // Long enough that the emitter is still at work after the 0.1 s frame.
                 e.duration = 5.0f;
             },
             0.0},
        Case{"ParticlesGone",
             [](tj::World& world, Waiter&) {
                 auto& e = world.createObject("Sparks").addComponent<tj::ParticleEmitter>();
                 e.playOnAwake = false;
             },
             tj::kNeverDue}),
    [](const auto& c) { return c.param.name; });

// The time scale changes what a game-time wait costs in real time as the
// frames go: the answer follows the clock, frame after frame.
TEST(FrameDue, CountsDownWithTheFramesAndEndsWithTheWait) {
    tjtest::TestWorld t;
    auto& w = t.world.createObject("Waiter").addComponent<Waiter>();
    t.step();
    w.startRoutine(w.game(0.5f));
    // The remaining time reads 0.4, 0.3, 0.2 and 0.1 over the four frames.
    for (int i = 1; i <= 4; ++i) {
        t.step(1, 0.1f);
        EXPECT_NEAR(t.world.nextFrameDue(), 0.5 - 0.1 * i, 1e-6) << i;
    }
    // The fifth frame completes the 0.5 s. The routine must be gone from the world as well, not
    // just report no time left.
    t.step(1, 0.1f);
    EXPECT_EQ(t.world.routineCount(), 0u);
    EXPECT_EQ(t.world.nextFrameDue(), tj::kNeverDue);
    // A quit request makes a frame due at once, even with nothing else waiting and no step in
    // between.
    t.world.requestQuit();
    EXPECT_EQ(t.world.nextFrameDue(), 0.0);
}

}  // namespace
