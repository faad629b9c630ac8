// Routines: where they resume in the frame, and how their waits count time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "platform/SceneObject.h"
#include "platform/Script.h"

namespace {

// Checks at which point of a frame a script's routines run and how long their waits last. A test
// starts Runner's coroutines in a TestWorld of its own, steps the frames by hand and reads the
// order of events from trace, which the update calls write to as well. Switching the script off
// silences those calls but leaves its routines running. A step is 1/60 s of real time; timeScale
// decides how much of it counts as game time.
class Runner : public tj::Script {
public:
    std::vector<std::string> trace;
    void onUpdate() override { trace.push_back("update"); }
    void onLateUpdate() override { trace.push_back("late"); }

    tj::Routine frames(int n) {
        for (int i = 0; i < n; ++i) {
            trace.push_back("step" + std::to_string(i));
            co_await tj::NextFrame{};
        }
        trace.push_back("done");
    }
    tj::Routine waitGame(float s) {
        co_await tj::WaitForSeconds{s};
        trace.push_back("game");
    }
    tj::Routine waitReal(float s) {
        co_await tj::WaitForRealSeconds{s};
        trace.push_back("real");
    }
};

TEST(Routines, RunToFirstWaitThenResumeBetweenUpdateAndLateUpdate) {
    tjtest::TestWorld t;
    auto& r = t.world.createObject("R").addComponent<Runner>();
    r.startRoutine(r.frames(2));
    // The body runs inside startRoutine up to its first wait, so step0 is there before any frame.
    EXPECT_EQ(r.trace, (std::vector<std::string>{"step0"}));
    t.step(2);
    EXPECT_EQ(r.trace, (std::vector<std::string>{"step0", "update", "step1", "late", "update", "done", "late"}));
    EXPECT_EQ(t.world.routineCount(), 0u);
}

TEST(Routines, GameTimeWaitsStandStillAtTimeScaleZeroRealTimeDoesNot) {
    tjtest::TestWorld t;
    auto& r = t.world.createObject("R").addComponent<Runner>();
    r.enabled = false;  // keep the trace to the routines
    t.world.time().timeScale = 0.0f;
    r.startRoutine(r.waitGame(0.1f));
    r.startRoutine(r.waitReal(0.1f));
    t.step(5);  // 0.083 s
    EXPECT_TRUE(r.trace.empty());
    // Seven frames make 0.117 s, past the 0.1 s wait, but at scale zero only the real clock has
    // moved.
    t.step(2);
    EXPECT_EQ(r.trace, (std::vector<std::string>{"real"}));
    t.step(600);
    EXPECT_EQ(r.trace, (std::vector<std::string>{"real"}));
    t.world.time().timeScale = 1.0f;
    t.step(5);
    EXPECT_EQ(r.trace, (std::vector<std::string>{"real"}));
    t.step(1);  // 6 frames of game time: 0.1 s
    EXPECT_EQ(r.trace, (std::vector<std::string>{"real", "game"}));
}

TEST(Routines, EndWithTheirObjectAndWhenStopped) {
    tjtest::TestWorld t;
    auto& r = t.world.createObject("R").addComponent<Runner>();
    r.enabled = false;
    // A hundred waits cannot run out in three frames, so a drop in the count comes from the stop
    // or the destroy.
    const tj::RoutineId id = r.startRoutine(r.frames(100));
    r.startRoutine(r.frames(100));
    t.step();
    r.stopRoutine(id);
    t.step();
    EXPECT_EQ(t.world.routineCount(), 1u);
    t.world.destroy(&r.object());
    t.step();
    EXPECT_EQ(t.world.routineCount(), 0u);
}

TEST(Routines, PausedWhileTheirObjectIsInactive) {
    tjtest::TestWorld t;
    auto& r = t.world.createObject("R").addComponent<Runner>();
    r.enabled = false;
    r.startRoutine(r.frames(1));
    r.object().setActive(false);
    t.step(3);
    // Without the pause the first of the three steps would already have added "done".
    EXPECT_EQ(r.trace, (std::vector<std::string>{"step0"}));
    r.object().setActive(true);
    t.step();
    EXPECT_EQ(r.trace, (std::vector<std::string>{"step0", "done"}));
}

}  // namespace
