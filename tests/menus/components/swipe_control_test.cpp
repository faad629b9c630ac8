// The swipe strip through the real frame loop: its limits with and without
// hints, over-swipe, the fling on release (halves to even), appending
// blocks, the scale by distance, a travel frozen while game time stands
// still, and the input lock that menu items respect.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "menus/components/clMenuTouchComponent.h"
#include "menus/components/clSwipeControl.h"
#include "menus/components/touch_fixture.h"

namespace {

using touchtest::Seen;
using touchtest::Stage;
using tj::DeviceType;

// A strip at the origin grabbed over 10 x 3 units (3 x 10 when vertical),
// with n blocks `step` apart.
clSwipeControl& makeStrip(Stage& s, int n, float step, bool vertical,
                          const std::function<void(clSwipeControl&)>& configure = {}) {
    s.t.world.beginBuild();
    tj::SceneObject& o =
        s.collidable("Swipe", {0.0f, 0.0f, 0.0f}, vertical ? glm::vec2{3.0f, 10.0f} : glm::vec2{10.0f, 3.0f});
    auto& strip = o.addComponent<clSwipeControl>();
    strip.verticalControl = vertical;
    strip.blockSize = glm::vec2(step * 0.75f);
    strip.blockSpacing = glm::vec2(step * 0.25f);
    for (int i = 0; i < n; ++i)
        strip.blocks.emplace_back(&s.t.world.createObject("Block" + std::to_string(i)).addComponent<clSwipeControlBlock>());
    if (configure) configure(strip);
    s.t.world.endBuild();
    return strip;
}

// The strip's parts always exist in these tests; a missing one fails the test.
template <class T>
T& must(T* p) {
    if (!p) throw std::logic_error("missing part of the strip");
    return *p;
}
tj::SceneObject& cursorOf(const clSwipeControl& strip) { return must(strip.cursor.get()); }
tj::SceneObject& blockOf(const clSwipeControl& strip, int i) {
    return must(strip.blocks.at(static_cast<size_t>(i)).get()).object();
}

// At least one frame: a new strip rests until its first frame starts a travel.
void runUntilIdle(Stage& s, clSwipeControl& strip) {
    s.t.step(1);
    for (int i = 0; i < 600 && !strip.isIdle; ++i) s.t.step(1);
    ASSERT_TRUE(strip.isIdle);
}

float along(const clSwipeControl& strip) {
    const glm::vec3 c = cursorOf(strip).transform().localPosition;
    return strip.verticalControl ? c.y : c.x;
}

TEST(SwipeControl, LimitsWithHintsAndOverSwipe) {
    struct Case {
        bool vertical;
        int hintMin, hintMax;
        float max, min;
        int endBlock;    // where a release past the end settles
        int startBlock;  // and past the start
    };
    const Case cases[] = {
        {false, 0, 0, 0.0f, -8.0f, 4, 0},
        {false, 1, 1, -2.0f, -6.0f, 3, 1},  // blocks 1 to 3 reachable
        {true, 0, 0, 0.0f, 8.0f, 4, 0},
        {true, 1, 1, 2.0f, 6.0f, 3, 1},
        {false, 2, 0, -4.0f, -8.0f, 4, 2},
        {false, 0, 3, 0.0f, -2.0f, 1, 0},  // the last reachable block counts from the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.vertical ? "vertical" : "horizontal") << " hints " << c.hintMin
                                          << "/" << c.hintMax);
        Stage s(DeviceType::Handheld);
        clSwipeControl& strip = makeStrip(s, 5, 2.0f, c.vertical, [&](clSwipeControl& m) {
            m.hintMinIndex = c.hintMin;
            m.hintMaxIndex = c.hintMax;
            m.screenToSwipeRatio = 0.02f;  // 0.015 on this 1024-pixel-high screen
        });
        EXPECT_FLOAT_EQ(strip.screenToSwipeRatio, 0.015f);
        EXPECT_FLOAT_EQ(strip.cursorMax, c.max);
        EXPECT_FLOAT_EQ(strip.cursorMin, c.min);
        for (int i = 0; i < 5; ++i) {
            const glm::vec3 at = blockOf(strip, i).transform().localPosition;
            EXPECT_EQ(at, c.vertical ? glm::vec3(0.0f, -2.0f * i, 0.0f) : glm::vec3(2.0f * i, 0.0f, 0.0f)) << i;
        }
        runUntilIdle(s, strip);
        EXPECT_EQ(strip.activeIndex, c.startBlock);

        // Drag towards the end, far past it: 4 moves of 1.7 units (about 2.7 units of cursor each).
        // The cursor moves against the finger's axis direction in a horizontal strip, with it in a vertical one.
        const float dir = c.vertical ? 1.0f : -1.0f;
        const float beyondEnd = (c.vertical ? c.min + 1.0f : c.min - 1.0f);
        auto point = [&](float t) { return c.vertical ? glm::vec2(0.0f, -3.4f * dir + t * dir) : glm::vec2(3.4f + t * dir, 0.0f); };
        s.fingerDown(point(0.0f));
        EXPECT_TRUE(strip.isRollOverStateOn);
        for (int i = 1; i <= 4; ++i) {
            s.fingerMove(point(1.7f * static_cast<float>(i)));
            EXPECT_LE(std::abs(along(strip)), std::abs(beyondEnd) + 1e-5f);
        }
        EXPECT_FLOAT_EQ(along(strip), beyondEnd);
        EXPECT_EQ(strip.momentum, 0.0f);
        s.fingerUp(point(6.8f));
        runUntilIdle(s, strip);
        EXPECT_EQ(strip.activeIndex, c.endBlock);
        EXPECT_FLOAT_EQ(along(strip), c.min);

        // And back past the start.
        s.fingerDown(point(6.8f));
        for (int i = 3; i >= 0; --i) s.fingerMove(point(1.7f * static_cast<float>(i)));
        s.fingerMove(point(-1.0f));
        EXPECT_FLOAT_EQ(along(strip), c.vertical ? c.max - 1.0f : c.max + 1.0f);
        s.fingerUp(point(-1.0f));
        runUntilIdle(s, strip);
        EXPECT_EQ(strip.activeIndex, c.startBlock);
        EXPECT_FLOAT_EQ(along(strip), c.max);
    }
}

TEST(SwipeControl, ReleaseFlingsByMomentumRoundingHalvesToEven) {
    struct Case {
        bool vertical;
        float multiplier;  // vertical strips only
        float momentum;
        int target;
    };
    const Case cases[] = {
        {false, 0.005f, -1.25f, 6},  // 2.5 blocks round to 2, towards higher indices
        {false, 0.005f, -1.75f, 8},  // 3.5 rounds to 4
        {false, 0.005f, 0.75f, 2},   // 1.5 rounds to 2, towards lower indices
        {false, 0.005f, -0.2f, 4},
        {false, 0.005f, -10.0f, 8},  // held to the strip
        {false, 0.005f, 10.0f, 0},
        {true, 0.5f, 0.5f, 6},  // 2.5 rounds to 2; a vertical strip flings with the momentum's sign
        {true, 0.5f, -1.5f, 0},  // 7.5 rounds to 8, held to block 0
        {true, 0.005f, 50.0f, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.vertical ? "vertical " : "horizontal ") << c.momentum);
        Stage s(DeviceType::Handheld);
        clSwipeControl& strip = makeStrip(s, 9, 1.0f, c.vertical,
                                          [&](clSwipeControl& m) { m.momentumIndexFlingMultiplier = c.multiplier; });
        s.t.step(1);
        strip.SnapToBlockIndex(4);
        runUntilIdle(s, strip);
        ASSERT_EQ(strip.activeIndex, 4);

        s.fingerDown({0.0f, 0.0f});
        s.fingerUp({0.0f, 0.0f});
        EXPECT_TRUE(strip.isRollOverStateOn);
        strip.momentum = c.momentum;
        s.t.step(1);  // the release frame
        const float expected = c.vertical ? static_cast<float>(c.target) : -static_cast<float>(c.target);
        EXPECT_FLOAT_EQ(c.vertical ? strip.cursorTargetPosition.y : strip.cursorTargetPosition.x, expected);
        runUntilIdle(s, strip);
        EXPECT_EQ(strip.activeIndex, c.target);
        EXPECT_EQ(strip.GetActiveIndex(), c.target);
    }
}

TEST(SwipeControl, EmptyStripWithoutCameraIgnoresRelease) {
    Stage s(DeviceType::Handheld, /*withMenuCamera=*/false);
    clSwipeControl& strip = makeStrip(s, 0, 2.0f, false);
    EXPECT_TRUE(s.t.logged("ERROR: No Menu Camera Found!"));
    EXPECT_EQ(strip.GetNearestIndex(), -1);
    s.t.step(3);
    EXPECT_TRUE(strip.isIdle);
    EXPECT_EQ(cursorOf(strip).transform().localPosition, glm::vec3(0.0f));
    ASSERT_NE(strip.AppendBlock(), nullptr);
    EXPECT_EQ(blockOf(strip, 0).name(), "SwipeBlock0");
}

TEST(SwipeControl, AppendsBlocks) {
    Stage s(DeviceType::Handheld);
    clSwipeControl& strip = makeStrip(s, 3, 2.0f, false);
    s.t.step(1);

    clSwipeControlBlock* block = strip.AppendBlock();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->object().name(), "SwipeBlock3");
    EXPECT_EQ(block->index, 3);
    EXPECT_EQ(block->blockSize, glm::vec2(1.5f));
    EXPECT_EQ(block->object().parent(), &cursorOf(strip));
    EXPECT_EQ(block->transform().localPosition, glm::vec3(6.0f, 0.0f, 0.0f));
    EXPECT_EQ(block->originalPosition, glm::vec3(6.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(strip.cursorMin, -6.0f);

    EXPECT_EQ(strip.AppendCustomBlock(nullptr), nullptr);
    EXPECT_TRUE(s.t.logged("ERROR: Cannot add a null object to the swipe control!"));
    tj::SceneObject& bare = s.t.world.createObject("Bare");
    EXPECT_EQ(strip.AppendCustomBlock(&bare), nullptr);
    EXPECT_TRUE(s.t.logged("ERROR: Unable to get swipe control block script from object: Bare"));
    EXPECT_EQ(strip.blocks.size(), 4u);
    EXPECT_EQ(bare.parent(), nullptr);

    tj::SceneObject& custom = s.t.world.createObject("Custom");
    custom.transform().localPosition = {-3.0f, 5.0f, 0.5f};
    custom.addComponent<clSwipeControlBlock>();
    clSwipeControlBlock* added = strip.AppendCustomBlock(&custom);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->index, 4);
    EXPECT_EQ(custom.parent(), &cursorOf(strip));
    EXPECT_EQ(custom.transform().localPosition, glm::vec3(8.0f, 0.0f, 0.5f));  // keeps its own depth

    // The strip reaches the new end.
    strip.TravelToBlockIndex(4);
    runUntilIdle(s, strip);
    EXPECT_EQ(strip.activeIndex, 4);
    EXPECT_FLOAT_EQ(along(strip), -8.0f);
}

TEST(SwipeControl, ScalesBlocksByDistanceFromThePivot) {
    // Blocks 0.5 apart: block 4 is 2 units from the strip's origin, block 9 4.5 and block 11 5.5.
    struct Case {
        clSwipeControl::SCALE_MODE mode;
        float pivot;
        float scales[4];  // blocks 0, 4, 9, 11; -1 hidden
    };
    const Case cases[] = {
        {clSwipeControl::SCALE_DEFAULT, 0.0f, {1.0f, 0.75f, 0.25f, -1.0f}},
        {clSwipeControl::SCALE_BORDER, 0.0f, {1.0f, 1.0f, 0.5f, -1.0f}},
        {clSwipeControl::SCALE_NONE, 0.0f, {1.0f, 1.0f, 1.0f, 1.0f}},
        {clSwipeControl::SCALE_DEFAULT, 1.0f, {0.875f, 0.875f, 0.5625f, 0.25f}},
    };
    const int watched[4] = {0, 4, 9, 11};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " pivot " << c.pivot);
        Stage s(DeviceType::Handheld);
        clSwipeControl& strip = makeStrip(s, 12, 0.5f, false, [&](clSwipeControl& m) {
            m.scaleMode = c.mode;
            m.scalePivotOffset = {c.pivot, 7.0f};
        });
        s.t.step(1);  // the first frame travels to block 0 and rescales
        for (int i = 0; i < 4; ++i) {
            const tj::SceneObject& block = blockOf(strip, watched[i]);
            if (c.scales[i] < 0.0f) {
                EXPECT_FALSE(block.activeSelf()) << watched[i];
            } else {
                EXPECT_TRUE(block.activeSelf()) << watched[i];
                EXPECT_NEAR(block.transform().localScale.x, c.scales[i], 1e-5f) << watched[i];
                EXPECT_EQ(block.transform().localScale, glm::vec3(block.transform().localScale.x));
            }
        }
    }
}

TEST(SwipeControl, TheSnappingFrameDoesNotRescale) {
    Stage s(DeviceType::Handheld);
    clSwipeControl& strip = makeStrip(s, 12, 0.5f, false);
    runUntilIdle(s, strip);
    const tj::SceneObject& first = blockOf(strip, 0);
    ASSERT_FLOAT_EQ(first.transform().localScale.x, 1.0f);

    // Snaps in its first frame: block 0 is now 4 units off, but keeps its scale.
    strip.autoControlSnapDistance = 100.0f;
    strip.TravelToBlockIndex(8);
    s.t.step(1);
    ASSERT_TRUE(strip.isIdle);
    EXPECT_FLOAT_EQ(along(strip), -4.0f);
    EXPECT_FLOAT_EQ(first.transform().localScale.x, 1.0f);
    s.t.step(3);
    EXPECT_FLOAT_EQ(first.transform().localScale.x, 1.0f);  // resting strips are not rescaled either

    // The next frame that moves rescales from where the strip stands.
    strip.autoControlSnapDistance = 0.008f;
    strip.TravelToBlockIndex(7);
    s.t.step(1);
    EXPECT_LT(first.transform().localScale.x, 0.6f);
    EXPECT_GT(first.transform().localScale.x, 0.5f);
}

TEST(SwipeControl, TravelStandsStillWhileGameTimeDoes) {
    Stage s(DeviceType::Handheld);
    clSwipeControl& strip = makeStrip(s, 5, 2.0f, false);
    runUntilIdle(s, strip);

    s.t.world.time().timeScale = 0.0f;
    strip.TravelToBlockIndex(3);
    strip.TravelToBlockIndex(7);  // outside the strip: ignored
    s.t.step(10);
    EXPECT_FALSE(strip.isIdle);
    EXPECT_EQ(along(strip), 0.0f);

    s.t.world.time().timeScale = 1.0f;
    s.t.step(1);
    EXPECT_NEAR(along(strip), -6.0f * 7.0f / 60.0f, 1e-5f);  // approach rate 7 per second
    runUntilIdle(s, strip);
    EXPECT_FLOAT_EQ(along(strip), -6.0f);
    EXPECT_EQ(strip.activeIndex, 3);
}

TEST(SwipeControl, DisabledInputStopsEvenATravel) {
    Stage s(DeviceType::Handheld);
    clSwipeControl& strip = makeStrip(s, 5, 2.0f, false, [](clSwipeControl& m) { m.isInputEnabled = false; });
    strip.TravelToBlockIndex(2);
    s.t.step(10);
    EXPECT_EQ(along(strip), 0.0f);
    s.fingerDown({0.0f, 0.0f});
    s.fingerMove({-2.0f, 0.0f});
    EXPECT_FALSE(strip.isRollOverStateOn);
    EXPECT_FALSE(clSwipeControl::SwipeControlHasInputLock());
    EXPECT_EQ(along(strip), 0.0f);
    s.fingerUp({-2.0f, 0.0f});

    strip.isInputEnabled = true;
    runUntilIdle(s, strip);
    EXPECT_FLOAT_EQ(along(strip), -4.0f);
    EXPECT_EQ(strip.activeIndex, 2);
}

TEST(SwipeControl, PolledActiveIndexFollowsATravelEveryTwentiethOfASecond) {
    for (bool poll : {false, true}) {
        SCOPED_TRACE(poll ? "polled" : "not polled");
        Stage s(DeviceType::Handheld);
        clSwipeControl& strip = makeStrip(s, 5, 2.0f, false, [&](clSwipeControl& m) { m.poolActiveIndex = poll; });
        runUntilIdle(s, strip);
        const float counted = strip.poolActiveIndexIntervalAcc;
        s.t.step(3, 0.02f);
        EXPECT_EQ(strip.poolActiveIndexIntervalAcc, counted);  // resting: nothing counts

        strip.poolActiveIndexIntervalAcc = 0.0f;  // the count carries over between travels
        strip.TravelToBlockIndex(4);
        s.t.step(2, 0.02f);
        EXPECT_FLOAT_EQ(strip.poolActiveIndexIntervalAcc, poll ? 0.04f : 0.0f);
        EXPECT_EQ(strip.activeIndex, 0);
        s.t.step(1, 0.02f);  // past 0.05 s: polled and the count starts again
        EXPECT_EQ(strip.poolActiveIndexIntervalAcc, 0.0f);
        s.t.step(6, 0.02f);
        // About half way: the polled index is already on the way, the other waits for the snap.
        EXPECT_FALSE(strip.isIdle);
        if (poll) {
            EXPECT_GT(strip.activeIndex, 0);
            EXPECT_LT(strip.activeIndex, 4);
        } else {
            EXPECT_EQ(strip.activeIndex, 0);
        }
        runUntilIdle(s, strip);
        EXPECT_EQ(strip.activeIndex, 4);
    }
}

TEST(SwipeControl, HeldStripLocksMenuItemsUntilReleasedOrGone) {
    Stage s(DeviceType::Handheld);
    clSwipeControl& strip = makeStrip(s, 3, 2.0f, false, [](clSwipeControl& m) {
        m.touchEventsEnabled = true;
        m.touchDownNotification = "NTF_DOWN";
        m.touchUpNotification = "NTF_UP";
    });
    // A button in front of the strip's grab area.
    s.t.world.beginBuild();
    auto& item = s.collidable("Button", {2.0f, 0.0f, -1.0f}, {1.0f, 1.0f}).addComponent<clMenuTouchComponent>();
    item.touchEventsEnabled = true;
    item.touchDownNotification = "NTF_DOWN";
    item.touchNotificationHash = "item";
    s.t.world.endBuild();
    s.t.step(1);
    EXPECT_FALSE(clSwipeControl::SwipeControlHasInputLock());

    s.fingerDown({-2.0f, 0.0f});
    EXPECT_TRUE(clSwipeControl::SwipeControlHasInputLock());
    s.fingerMove({2.0f, 0.0f});  // over the button, still holding the strip
    EXPECT_TRUE(strip.isRollOverStateOn);
    EXPECT_FALSE(item.isRollOverStateOn);
    s.fingerUp({2.0f, 0.0f});
    EXPECT_EQ(s.posted(), (Seen{"NTF_DOWN -", "NTF_UP -"}));  // the strip's own, none of the button's
    s.t.step(1);
    EXPECT_FALSE(clSwipeControl::SwipeControlHasInputLock());

    // Sliding off the grab area lets go at once; coming back grabs again without a jump.
    s.fingerDown({-2.0f, 0.0f});
    s.fingerMove({-2.0f, 2.0f});
    EXPECT_FALSE(strip.isRollOverStateOn);
    EXPECT_FALSE(clSwipeControl::SwipeControlHasInputLock());
    const float before = along(strip);
    s.fingerMove({-2.5f, 0.0f});
    EXPECT_TRUE(strip.isRollOverStateOn);
    EXPECT_NEAR(along(strip), before, 1e-4f);
    s.posted();

    // Gone while held: the lock goes with it and the button answers again.
    s.t.world.destroy(&strip.object());
    s.t.step(1);
    EXPECT_FALSE(clSwipeControl::SwipeControlHasInputLock());
    EXPECT_FALSE(clSwipeControl::swipeControlHasGrip);
    s.fingerMove({2.0f, 0.0f});
    EXPECT_TRUE(item.isRollOverStateOn);
    EXPECT_EQ(s.posted(), (Seen{"NTF_DOWN item <empty>"}));
}

TEST(SwipeControl, MouseDragsOnDesktop) {
    Stage s(DeviceType::Desktop);
    clSwipeControl& strip = makeStrip(s, 4, 2.0f, false);
    runUntilIdle(s, strip);
    s.mouseDown({2.0f, 0.0f});
    s.mouseMove({-1.0f, 0.0f});  // 320 pixels: 2.4 units of cursor
    EXPECT_TRUE(clSwipeControl::SwipeControlHasInputLock());
    EXPECT_NEAR(along(strip), -2.4f, 0.01f);
    EXPECT_LT(strip.momentum, 0.0f);
    s.mouseUp({-1.0f, 0.0f});
    runUntilIdle(s, strip);
    EXPECT_FALSE(clSwipeControl::SwipeControlHasInputLock());
    EXPECT_EQ(strip.activeIndex, 3);  // nearest block 1, flung 3 further and held to the strip
}

}  // namespace
