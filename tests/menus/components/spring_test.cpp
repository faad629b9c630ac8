// The spring and the position component that drives it, on the real frame
// loop: a menu object slides between its showing and hidden positions.

#include <functional>

#include <gtest/gtest.h>

#include "../../TestWorld.h"
#include "menus/clMenuManager.h"
#include "menus/components/clMenuPositionComponent.h"
#include "menus/components/clSpring2D.h"
#include "platform/Camera.h"
#include "platform/SceneObject.h"

namespace {

struct SliderWorld {
    tjtest::TestWorld t;
    tj::Camera* camera = nullptr;

    explicit SliderWorld(bool withCamera = true) {
        if (!withCamera) return;
        camera = &t.world.createObject("MenuCamera").addComponent<tj::Camera>();
        camera->setAspect(0.75f);
    }

    // A slider from hidden (0, 0) to showing (10, 0), z 5, made as a
    // template would make it: fields first, then onCreate.
    clMenuPositionComponent& make(const std::function<void(clMenuPositionComponent&)>& setup = {},
                                  bool withSpring = true) {
        t.world.beginBuild();
        tj::SceneObject& o = t.world.createObject("Pivot");
        if (withSpring) o.addComponent<clSpring2D>();
        auto& p = o.addComponent<clMenuPositionComponent>();
        p.showingPosition = {10.0f, 0.0f, 5.0f};
        p.hiddenPosition = {0.0f, 0.0f, -3.0f};
        p.isHidding = true;
        if (setup) setup(p);
        t.world.endBuild();
        return p;
    }
};

glm::vec3 pos(const clMenuPositionComponent& p) { return p.transform().localPosition; }

TEST(Spring, TenUnitsAtSixtyFramesNearAfterFourteenStopsExactlyAfterSixtyThree) {
    SliderWorld w;
    auto& p = w.make();
    w.t.step();
    ASSERT_TRUE(p.IsIdle());

    p.SpringToShowingPosition(0.0f);
    w.t.step(13);
    EXPECT_FALSE(p.IsNearEnough());
    w.t.step();
    EXPECT_TRUE(p.IsNearEnough());
    w.t.step(62 - 14);
    EXPECT_FALSE(p.IsIdle());
    EXPECT_NE(pos(p).x, 10.0f);
    w.t.step();
    EXPECT_TRUE(p.IsIdle());
    EXPECT_TRUE(p.springComponent->IsIdle());
    EXPECT_EQ(pos(p), glm::vec3(10.0f, 0.0f, 5.0f));
    EXPECT_EQ(p.springComponent->energy, glm::vec2(0.0f));
}

TEST(Spring, LongFramesAreCappedAndPausedFramesStepFixed) {
    // One frame from x 0 towards 10: 0.5 s acts as 0.1 s; with the time
    // scale at 0 any frame acts as 0.016 s.
    struct Case {
        float frame, timeScale, sameAsFrame;
    };
    for (Case c : {Case{0.5f, 1.0f, 0.1f}, Case{1.0f, 0.0f, 0.016f}}) {
        float moved[2];
        for (int i = 0; i < 2; ++i) {
            SliderWorld w;
            auto& p = w.make();
            w.t.step();
            p.SpringToShowingPosition(0.0f);
            w.t.world.time().timeScale = i == 0 ? c.timeScale : 1.0f;
            w.t.step(1, i == 0 ? c.frame : c.sameAsFrame);
            moved[i] = pos(p).x;
        }
        EXPECT_GT(moved[0], 0.0f);
        EXPECT_FLOAT_EQ(moved[0], moved[1]) << c.frame << " s at time scale " << c.timeScale;
    }
}

TEST(Spring, StopsOnlyWhenDistanceAndEnergyAreUnderTolerance) {
    // Sitting on the target with energy left: it must overshoot, not stop.
    SliderWorld w;
    auto& p = w.make();
    w.t.step();
    clSpring2D& s = *p.springComponent;
    s.SetParams({0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, 0.8f, 2.0f, 0.01f);
    s.energy = {1.0f, 0.0f};
    s.Process();
    EXPECT_FALSE(s.IsIdle());
    EXPECT_GT(s.p1.x, 0.0f);
    // restDist moves the rest point off the anchor.
    s.SetParams({1.0f, 1.0f}, {0.0f, 0.0f}, {2.0f, -1.0f}, 0.8f, 2.0f, 0.01f);
    EXPECT_EQ(s.pTarget, glm::vec2(3.0f, 0.0f));
    for (int i = 0; i < 400 && !s.IsIdle(); ++i) s.Process();
    EXPECT_TRUE(s.IsIdle());
    EXPECT_EQ(s.p1, glm::vec2(3.0f, 0.0f));
}

TEST(Spring, MovingEitherEndDropsTheEnergyAndSetParamsKeepsIt) {
    SliderWorld w;
    auto& p = w.make();
    w.t.step();
    clSpring2D& s = *p.springComponent;
    s.SetParams({0.0f, 0.0f}, {5.0f, 0.0f}, {1.0f, 2.0f}, 0.8f, 2.0f, 0.01f);
    s.energy = {3.0f, -1.0f};
    s.SetParams({0.0f, 0.0f}, {5.0f, 0.0f}, {1.0f, 2.0f}, 0.7f, 3.0f, 0.05f);
    EXPECT_EQ(s.energy, glm::vec2(3.0f, -1.0f));
    EXPECT_EQ(s.tolerance, 0.05f);

    // A new anchor keeps the rest offset.
    s.SetP0({4.0f, 4.0f});
    EXPECT_EQ(s.pTarget, glm::vec2(5.0f, 6.0f));
    EXPECT_EQ(s.energy, glm::vec2(0.0f));
    s.Process();
    EXPECT_NE(s.energy, glm::vec2(0.0f));
    s.SetP1({-1.0f, 0.0f});
    EXPECT_EQ(s.p1, glm::vec2(-1.0f, 0.0f));
    EXPECT_EQ(s.energy, glm::vec2(0.0f));
    EXPECT_FALSE(s.IsIdle());

    // Idle, Process changes nothing.
    for (int i = 0; i < 400 && !s.IsIdle(); ++i) s.Process();
    ASSERT_TRUE(s.IsIdle());
    s.p1 = {9.0f, 9.0f};
    s.Process();
    EXPECT_EQ(s.p1, glm::vec2(9.0f, 9.0f));
}

TEST(MenuPosition, CreatedHiddenSitsAtHiddenXYWithShowingZAndIsIdleAfterOneFrame) {
    SliderWorld w;
    auto& p = w.make([](clMenuPositionComponent& c) { c.hiddenPosition = {-4.0f, 2.0f, -3.0f}; });
    EXPECT_EQ(pos(p), glm::vec3(-4.0f, 2.0f, 5.0f));
    EXPECT_FALSE(p.IsIdle());
    w.t.step();
    EXPECT_TRUE(p.IsIdle());
    EXPECT_EQ(pos(p), glm::vec3(-4.0f, 2.0f, 5.0f));

    auto& shown = w.make([](clMenuPositionComponent& c) { c.isHidding = false; });
    EXPECT_EQ(pos(shown), glm::vec3(10.0f, 0.0f, 5.0f));
}

TEST(MenuPosition, DelayCountsGameTimeAndAZeroRemainderStillWaits) {
    struct Case {
        float delay, frame;
        int waitingFrames;
    };
    // 0.5 s in 0.2 s frames: 0.3, 0.1 left, then below 0: moves in frame 3.
    // 0.5 s in 0.25 s frames: 0.25, exactly 0 (still waits), moves in frame 3.
    for (Case c : {Case{0.5f, 0.2f, 2}, Case{0.5f, 0.25f, 2}, Case{0.0f, 0.2f, 0}}) {
        SliderWorld w;
        auto& p = w.make();
        w.t.step();
        p.SpringToShowingPosition(c.delay);
        w.t.step(c.waitingFrames, c.frame);
        EXPECT_EQ(pos(p).x, 0.0f) << c.delay << " / " << c.frame;
        w.t.step(1, c.frame);
        EXPECT_GT(pos(p).x, 0.0f) << c.delay << " / " << c.frame;
        EXPECT_EQ(p.springDelay, 0.0f);
    }

    // While paused the delay stands still (game time), though a running
    // spring would move.
    SliderWorld w;
    auto& p = w.make();
    w.t.step();
    w.t.world.time().timeScale = 0.0f;
    p.SpringToShowingPosition(0.1f);
    w.t.step(30);
    EXPECT_EQ(pos(p).x, 0.0f);
    EXPECT_FLOAT_EQ(p.springDelay, 0.1f);
}

TEST(MenuPosition, ReversingMidWayStartsFromTheCurrentPositionWithoutEnergy) {
    SliderWorld w;
    auto& p = w.make();
    w.t.step();
    p.SpringToShowingPosition(0.0f);
    w.t.step(10);
    const float before = pos(p).x;
    ASSERT_GT(before, 1.0f);

    p.SpringToHiddenPosition(0.0f);
    EXPECT_EQ(p.springComponent->energy, glm::vec2(0.0f));
    w.t.step();
    const float after = pos(p).x;
    // From rest the first step is F + 0.8 F with F = -2x: no jump, no
    // energy carried over from the way out.
    EXPECT_NEAR(after, before + (-2.0f * before) * 1.8f / 60.0f, 1e-4f);
    w.t.step(200);
    EXPECT_TRUE(p.IsIdle());
    EXPECT_EQ(pos(p), glm::vec3(0.0f, 0.0f, 5.0f));
}

TEST(MenuPosition, WorldPositionFollowsTheCameraAspectAtCreation) {
    SliderWorld w;  // menu camera aspect 0.75
    auto& p = w.make([](clMenuPositionComponent& c) {
        c.useWorldPosition = true;
        c.showingPosition = {2.0f, 1.0f, 0.0f};
        c.hiddenPosition = {-8.0f, 3.0f, 0.0f};
    });
    EXPECT_FLOAT_EQ(p.pWorkingShowingPosition.x, 2.0f * 0.75f / 1.333333f);
    EXPECT_NEAR(p.pWorkingShowingPosition.x, 1.125f, 1e-5f);
    EXPECT_EQ(p.pWorkingShowingPosition.y, 1.0f);
    EXPECT_NEAR(p.pWorkingHiddenPosition.x, -4.5f, 1e-5f);
    EXPECT_EQ(p.pWorkingHiddenPosition.y, 3.0f);

    // A later aspect change is not followed until asked.
    w.camera->setAspect(1.333333f);
    p.ChangeShowingPosition({4.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(p.pWorkingShowingPosition.x, 4.0f);
    EXPECT_FLOAT_EQ(p.pWorkingHiddenPosition.x, -8.0f);
    // Changing a position neither moves the object nor re-targets it.
    EXPECT_NEAR(pos(p).x, -4.5f, 1e-5f);
    p.SpringToShowingPosition(0.0f);
    w.t.step(200);
    EXPECT_FLOAT_EQ(pos(p).x, 4.0f);

    auto& game = w.make([](clMenuPositionComponent& c) { c.useGameCamera = true; });
    EXPECT_FALSE(game.pCamera);
    EXPECT_TRUE(w.t.logged("ERROR: No menu Camera Found!"));
}

TEST(MenuPosition, TakesTheMenuManagersCamera) {
    SliderWorld w;  // a "MenuCamera" of aspect 0.75 exists, but the manager's wins
    auto& managerCamera = w.t.world.createObject("OtherCamera").addComponent<tj::Camera>();
    managerCamera.setAspect(0.5f);
    auto& manager = w.t.world.createObject("MenuManager").addComponent<clMenuManager>();
    manager.pMenuCameraObject = &managerCamera;
    auto& p = w.make([](clMenuPositionComponent& c) { c.useWorldPosition = true; });
    EXPECT_EQ(p.pCamera.get(), &managerCamera);
    EXPECT_FLOAT_EQ(p.pWorkingShowingPosition.x, 10.0f * 0.5f / 1.333333f);

    // A manager without a camera is an error, not a reason to guess one.
    manager.pMenuCameraObject.reset();
    w.make();
    EXPECT_TRUE(w.t.logged("ERROR: No menu Camera Found!"));
}

TEST(MenuPosition, MissingCameraOrSpringIsLoggedAndNothingMoves) {
    SliderWorld w(false);
    auto& p = w.make();
    EXPECT_TRUE(w.t.logged("ERROR: No menu Camera Found!"));
    // The offsets were never recorded: both working x are 0.
    EXPECT_EQ(p.pWorkingShowingPosition, glm::vec2(0.0f, 0.0f));

    SliderWorld w2;
    auto& lone = w2.make({}, false);
    EXPECT_TRUE(w2.t.logged("ERROR: No spring component attached!"));
    lone.transform().localPosition = {7.0f, 7.0f, 7.0f};
    lone.SpringToShowingPosition(0.0f);
    lone.debugHide = true;
    w2.t.step(5);
    EXPECT_EQ(pos(lone), glm::vec3(7.0f));
    EXPECT_TRUE(lone.IsIdle());
    EXPECT_FALSE(lone.debugHide);
}

TEST(MenuPosition, DebugFlagsSpringOnceAndShowWinsOverHide) {
    SliderWorld w;
    auto& p = w.make();
    w.t.step();
    p.debugHide = true;
    p.debugShow = true;
    w.t.step();
    EXPECT_FALSE(p.debugHide);
    EXPECT_FALSE(p.debugShow);
    EXPECT_EQ(p.springComponent->pTarget, glm::vec2(10.0f, 0.0f));
    w.t.step(200);
    EXPECT_EQ(pos(p), glm::vec3(10.0f, 0.0f, 5.0f));
}

}  // namespace

namespace {

// While the screen stands still the spring says when it needs frames: its
// delay's rest in real time, every frame while it moves (in steps too small
// to see at the end), none once at rest or while game time stands still.
TEST(MenuPosition, SaysWhenItNextNeedsAFrame) {
    SliderWorld w;
    auto& p = w.make();
    w.t.step();
    EXPECT_EQ(w.t.world.nextFrameDue(), tj::kNeverDue);
    p.SpringToShowingPosition(0.5f);
    w.t.step(1, 0.1f);
    EXPECT_NEAR(w.t.world.nextFrameDue(), 0.4, 1e-6);
    w.t.world.time().timeScale = 0.5f;
    EXPECT_NEAR(w.t.world.nextFrameDue(), 0.8, 1e-6);
    w.t.world.time().timeScale = 0.0f;
    EXPECT_EQ(w.t.world.nextFrameDue(), tj::kNeverDue);
    w.t.world.time().timeScale = 1.0f;
    w.t.step(5, 0.1f);
    ASSERT_GT(pos(p).x, 0.0f);
    while (!p.IsIdle() && w.t.world.time().frameCount < 400) {
        EXPECT_EQ(w.t.world.nextFrameDue(), 0.0) << pos(p).x;
        w.t.step();
    }
    EXPECT_TRUE(p.IsIdle());
    EXPECT_EQ(w.t.world.nextFrameDue(), tj::kNeverDue);
}

}  // namespace
