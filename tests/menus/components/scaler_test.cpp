// Menu scalers on the real frame loop: styles, overshoot, timing.

#include <functional>

#include <gtest/gtest.h>

#include "../../TestWorld.h"
#include "menus/components/clMenuScaler.h"
#include "platform/SceneObject.h"

namespace {

// Starts scale moves, steps frames and compares the object's scale and idle state with worked
// values. makeScaler fills the fields between beginBuild and endBuild, so that creation code sees
// them; setup is called unchecked, and an empty function would throw. After that ScaleIn or
// ScaleOut starts the legs, frames advance them and IsIdle reports the end. Unless a test sets
// another time, a leg lasts 1 s.
clMenuScaler& makeScaler(tj::World& w, const std::function<void(clMenuScaler&)>& setup) {
    w.beginBuild();
    auto& s = w.createObject("Item").addComponent<clMenuScaler>();
    setup(s);
    w.endBuild();
    return s;
}

float scaleX(const clMenuScaler& s) { return s.transform().localScale.x; }

TEST(MenuScaler, StylesFromScaleInAndScaleOut) {
    // Legs of 1 s in 0.25 s frames: four frames a leg.
    struct Case {
        clMenuScaler::STYLE style;
        bool scaleIn;
        // For STYLE_LOOP, which has no end, this is just how many legs to watch. Starting
        // outwards, four legs run out, in, out, in and so end at 1.
        int legs;
        float endScale;
        bool idle;
    };
    const Case cases[] = {
        {clMenuScaler::STYLE_DEFAULT, true, 1, 1.0f, true},
        {clMenuScaler::STYLE_DEFAULT, false, 1, 0.0f, true},
        {clMenuScaler::STYLE_LOOP_ONCE, true, 2, 0.0f, true},
        {clMenuScaler::STYLE_LOOP_ONCE, false, 2, 1.0f, true},
        {clMenuScaler::STYLE_LOOP, true, 3, 1.0f, false},
        {clMenuScaler::STYLE_LOOP, false, 4, 1.0f, false},
    };
    for (const Case& c : cases) {
        tjtest::TestWorld t;
        auto& s = makeScaler(t.world, [&](clMenuScaler& m) { m.style = c.style; });
        c.scaleIn ? s.ScaleIn(false) : s.ScaleOut(false);
        for (int leg = 0; leg < c.legs; ++leg) {
            t.step(3, 0.25f);
            // Three frames of four leave every leg unfinished, the later ones included, so a style
            // that stops too early fails here.
            EXPECT_FALSE(s.IsIdle()) << c.style << " leg " << leg;
            t.step(1, 0.25f);
        }
        // Read before the extra frame below, which already moves a loop away from its end scale.
        EXPECT_FLOAT_EQ(scaleX(s), c.endScale) << c.style << (c.scaleIn ? " in" : " out");
        EXPECT_EQ(s.IsIdle(), c.idle) << c.style;
        t.step(1, 0.25f);
        EXPECT_EQ(s.IsIdle(), c.idle) << c.style << " a frame later";
    }
}

TEST(MenuScaler, OvershotScaleInSwellsThenSettlesIn) {
    tjtest::TestWorld t;
    auto& s = makeScaler(t.world, [](clMenuScaler& m) {
        m.style = clMenuScaler::STYLE_OVERSHOT;
        m.overshot = 0.2f;
    });
    s.ScaleIn(false);
    t.step(2, 0.25f);
    // The first leg aims at 1 + 0.2 = 1.2, so half way is 0.6.
    EXPECT_FLOAT_EQ(scaleX(s), 0.6f);
    t.step(2, 0.25f);
    EXPECT_EQ(s.transform().localScale, glm::vec3(1.2f));
    // The peak ends a leg but not the move: the settling leg is still to come.
    EXPECT_FALSE(s.IsIdle());
    // Proportional time is off, so settling from 1.2 to 1 takes a full leg too and is at 1.1 half
    // way.
    t.step(2, 0.25f);
    EXPECT_FLOAT_EQ(scaleX(s), 1.1f);
    EXPECT_FALSE(s.IsIdle());
    t.step(2, 0.25f);
    EXPECT_EQ(s.transform().localScale, glm::vec3(1.0f));
    EXPECT_TRUE(s.IsIdle());
}

TEST(MenuScaler, OvershotScaleOutWithProportionalTimeSwellsFastThenShrinks) {
    tjtest::TestWorld t;
    auto& s = makeScaler(t.world, [](clMenuScaler& m) {
        m.style = clMenuScaler::STYLE_OVERSHOT;
        m.overshot = 0.5f;
        m.proportionalOvershotTime = true;
    });
    s.ScaleOut(false);
    // The swell takes 0.5 s.
    t.step(1, 0.25f);
    // Half of the short swell: 1 + 0.5 * 0.5. A swell of full length would be at 1.125 here.
    EXPECT_FLOAT_EQ(scaleX(s), 1.25f);
    t.step(1, 0.25f);
    EXPECT_FLOAT_EQ(scaleX(s), 1.5f);
    // The shrink to the scaled-out scale takes 1 s.
    t.step(2, 0.25f);
    EXPECT_FLOAT_EQ(scaleX(s), 0.75f);
    t.step(1, 0.25f);
    EXPECT_FALSE(s.IsIdle());
    t.step(1, 0.25f);
    EXPECT_FLOAT_EQ(scaleX(s), 0.0f);
    EXPECT_TRUE(s.IsIdle());
}

TEST(MenuScaler, InitialStateSetsTheStartScaleAndWaitsTheLoopDelay) {
    tjtest::TestWorld t;
    auto& s = makeScaler(t.world, [](clMenuScaler& m) {
        m.initialState = clMenuScaler::STATE_SCALE_IN;
        m.scaledOutScale = glm::vec3(0.5f);
        m.scaledInScale = glm::vec3(2.0f);
        m.interpolationLoopDelay = 0.5f;
    });
    // A scale-in begins at the scaled-out scale, and creation sets it before any frame has run.
    EXPECT_EQ(s.transform().localScale, glm::vec3(0.5f));
    t.step(2, 0.25f);
    EXPECT_FLOAT_EQ(scaleX(s), 0.5f + 1.5f * 0.25f);  // delay done, then rising in the same frame
    // One frame of the leg ran together with the end of the delay, so three more complete it.
    t.step(3, 0.25f);
    EXPECT_FLOAT_EQ(scaleX(s), 2.0f);
    EXPECT_TRUE(s.IsIdle());

    auto& idle = makeScaler(t.world, [](clMenuScaler& m) { m.scaledInScale = glm::vec3(3.0f); });
    // With no initial state asked for, creation must not apply scaledInScale.
    EXPECT_EQ(idle.transform().localScale, glm::vec3(1.0f));  // left alone
    auto& out = makeScaler(t.world, [](clMenuScaler& m) {
        m.initialState = clMenuScaler::STATE_SCALE_OUT;
        m.scaledInScale = glm::vec3(3.0f);
    });
    EXPECT_EQ(out.transform().localScale, glm::vec3(3.0f));
}

TEST(MenuScaler, SetScaledOutStopsAScaleInAndDebugRequestsRunOnce) {
    tjtest::TestWorld t;
    auto& s = makeScaler(t.world, [](clMenuScaler& m) { m.scaledOutScale = glm::vec3(0.25f); });
    s.ScaleIn(false);
    t.step(1, 0.25f);
    s.SetScaledOut();
    // Enough frames to have finished the scale-in. Unlike the colour fader's SetFadedOut, which
    // lets a running fade go on, SetScaledOut ends the move.
    t.step(3, 0.25f);
    EXPECT_EQ(s.transform().localScale, glm::vec3(0.25f));
    EXPECT_TRUE(s.IsIdle());

    // Both requests in one frame: scale-in first, so scale-out wins.
    s.DEBUG_SCALE_IN_REQUEST = true;
    s.DEBUG_SCALE_OUT_REQUEST = true;
    // Gives the scale-out a known start and leaves the pending requests in place for the next
    // frame.
    s.SetScaledIn();
    t.step(1, 0.25f);
    EXPECT_FALSE(s.DEBUG_SCALE_IN_REQUEST || s.DEBUG_SCALE_OUT_REQUEST);
    EXPECT_EQ(s.currentState, clMenuScaler::STATE_SCALE_OUT);
    // A quarter of the way from 1 to 0.25, which is 0.8125.
    EXPECT_FLOAT_EQ(scaleX(s), 1.0f - 0.75f * 0.25f);
}

TEST(MenuScaler, KeepsScalingWhilePausedAndTargetsAnotherObject) {
    tjtest::TestWorld t;
    tj::SceneObject& other = t.world.createObject("Other");
    auto& s = makeScaler(t.world, [&](clMenuScaler& m) {
        m.scaleSprite = &other;
        m.interpolationTime = 0.16f;
    });
    t.world.time().timeScale = 0.0f;
    s.ScaleIn(false);
    // At time scale 0 the length of the frame does not count, so five frames make 0.08 s, half of
    // the leg.
    t.step(5, 1.0f);  // 5 x 0.016 s of 0.16 s
    EXPECT_NEAR(other.transform().localScale.x, 0.5f, 1e-5f);
    EXPECT_EQ(s.transform().localScale, glm::vec3(1.0f));
    // Eleven frames make 0.176 s, one more than the ten that 0.16 s needs, so rounding in the sum
    // cannot leave the leg unfinished.
    t.step(6, 1.0f);
    EXPECT_TRUE(s.IsIdle());
}

}  // namespace

namespace {

// A pulse that rests between its legs sleeps through the rest: it is due
// when the next leg starts, and every frame while a leg runs.
TEST(MenuScaler, APulseIsDueWhenItsNextLegStarts) {
    tjtest::TestWorld t;
    auto& s = makeScaler(t.world, [](clMenuScaler& m) {
        m.style = clMenuScaler::STYLE_LOOP;
        m.interpolationTime = 1.0f;
        m.interpolationLoopDelay = 2.0f;
    });
    s.ScaleIn(false);
    // The loop delay also comes before the first leg: 2 s less this 0.5 s frame leaves 1.5 s.
    t.step(1, 0.5f);
    EXPECT_NEAR(t.world.nextFrameDue(), 1.5, 1e-6);
    // Uses up the rest of the delay, so the leg is running and 0 means that a frame is due at
    // once.
    t.step(3, 0.5f);
    EXPECT_EQ(t.world.nextFrameDue(), 0.0);
    // Ends even a looping style, after which no frame is needed at all.
    s.SetScaledIn();
    EXPECT_EQ(t.world.nextFrameDue(), tj::kNeverDue);
}

}  // namespace
