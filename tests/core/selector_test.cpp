// The holes through the real frame loop: which input each device reads, the
// looks of selection and refusal, and the wobble and shake over time.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "core/engine_fixture.h"

namespace {

using enginetest::Board;
using tj::DeviceType;
using Look = std::array<bool, 6>;
// Look indices: empty idle, valid, invalid; full idle, valid, invalid.
constexpr Look kEmptyIdle{true, false, false, false, false, false};
constexpr Look kEmptyRefused{true, false, true, false, false, false};
constexpr Look kEmptyTarget{false, true, false, false, false, false};
constexpr Look kFullIdle{false, false, false, true, false, false};
constexpr Look kFullSelected{false, false, false, false, true, false};
constexpr Look kFullRefused{false, false, false, false, false, true};

tj::InputEvent event(tj::InputEvent::Type type, glm::vec2 at, int finger = 0) {
    tj::InputEvent e;
    e.type = type;
    e.position = at;
    e.fingerId = finger;
    return e;
}

TEST(Selector, EachDeviceReadsOnlyItsOwnInput) {
    using T = tj::InputEvent::Type;
    for (const DeviceType device : {DeviceType::Desktop, DeviceType::Handheld}) {
        Board b(device);
        const glm::vec2 at = b.screenOf(11);
        // The other device's press does nothing.
        if (device == DeviceType::Desktop) {
            const tj::InputEvent down = event(T::TouchDown, at);
            b.t.step(1, 1.0f / 60.0f, {&down, 1});
            const tj::InputEvent up = event(T::TouchUp, at);
            b.t.step(1, 1.0f / 60.0f, {&up, 1});
        } else {
            const tj::InputEvent down[] = {event(T::MouseMove, at), event(T::MouseDown, at)};
            b.t.step(1, 1.0f / 60.0f, down);
            const tj::InputEvent up = event(T::MouseUp, at);
            b.t.step(1, 1.0f / 60.0f, {&up, 1});
        }
        EXPECT_FALSE(b.hole(11).pSelected);
        EXPECT_EQ(b.engine->pProcess, clEngine::enProcess::GetSource);

        // A press that begins off the board and ends over a hole does nothing.
        b.press({5.0f, 5.0f});
        b.release(at);
        EXPECT_FALSE(b.hole(11).pSelected);

        if (device == DeviceType::Handheld) {
            // Only the first touch is looked at.
            const tj::InputEvent first = event(T::TouchDown, {5.0f, 5.0f}, 0);
            b.t.step(1, 1.0f / 60.0f, {&first, 1});
            const tj::InputEvent second = event(T::TouchDown, at, 1);
            b.t.step(1, 1.0f / 60.0f, {&second, 1});
            EXPECT_FALSE(b.hole(11).pSelected);
            const tj::InputEvent up[] = {event(T::TouchUp, at, 1), event(T::TouchUp, {5.0f, 5.0f}, 0)};
            b.t.step(1, 1.0f / 60.0f, up);
            b.t.step(1);
        }
        b.click(11);
        EXPECT_TRUE(b.hole(11).pSelected);
        EXPECT_EQ(b.engine->pSource.pID, 11);
    }
}

TEST(Selector, LooksOfATurn) {
    Board b;
    EXPECT_EQ(b.looks(11), kFullIdle);
    EXPECT_EQ(b.looks(4), kEmptyIdle);
    // Only the chosen set is shown.
    const clSelector& s = b.hole(11);
    EXPECT_TRUE(s.pPieceSet[static_cast<size_t>(s.pSetIDX)].pParent->activeSelf());
    EXPECT_FALSE(s.pPieceSet[static_cast<size_t>(1 - s.pSetIDX)].pParent->activeSelf());

    // A refused empty hole shows the refusal over its idle look, unmoved.
    b.press(b.screenOf(4));
    EXPECT_EQ(b.looks(4), kEmptyRefused);
    b.release(b.screenOf(4));
    b.t.step(14);
    EXPECT_FLOAT_EQ(b.angle(4), 0.0f);
    b.t.step(15);
    EXPECT_EQ(b.looks(4), kEmptyIdle);

    // A refused peg shows its refusal look until the feedback ends.
    b.press(b.screenOf(0));
    EXPECT_EQ(b.looks(0), kFullRefused);
    b.release(b.screenOf(0));
    b.t.step(29);
    EXPECT_EQ(b.looks(0), kFullIdle);

    b.click(11);
    EXPECT_EQ(b.looks(11), kFullSelected);
    b.press(b.screenOf(4));
    EXPECT_EQ(b.looks(4), kEmptyTarget);
    b.waitForTurn();
    EXPECT_EQ(b.looks(11), kEmptyIdle);
    EXPECT_EQ(b.looks(7), kEmptyIdle);
    EXPECT_EQ(b.looks(4), kFullIdle);
    EXPECT_FLOAT_EQ(b.angle(11), 0.0f);
}

// The swing's ease between its two angles over `swing` seconds.
float eased(float t, float swing) {
    const float c = std::clamp(t / swing, 0.0f, 1.0f);
    return 3.0f * c * c - 2.0f * c * c * c;
}

TEST(Selector, ASelectedPegWobblesBetweenPlusAndMinusFifteenDegrees) {
    Board b;
    b.click(11);  // selected in the first of these two frames
    const float dt = 1.0f / 60.0f;
    float elapsed = 2.0f * dt;
    EXPECT_NEAR(b.angle(11), 15.0f * (2.0f * eased(0.375f + elapsed, 0.75f) - 1.0f), 0.01f);
    EXPECT_GT(b.angle(11), 0.0f);  // turning towards +15 first

    float lowest = 0.0f, highest = 0.0f;
    for (int i = 0; i < 180; ++i) {
        b.t.step(1);
        elapsed += dt;
        // First swing up to +15 at 0.375 s, then every 0.75 s a full swing.
        const float t = 0.375f + elapsed;
        const int swing = static_cast<int>(t / 0.75f);
        const float e = eased(t - 0.75f * static_cast<float>(swing), 0.75f);
        const float expected = swing % 2 == 0 ? -15.0f + 30.0f * e : 15.0f - 30.0f * e;
        EXPECT_NEAR(b.angle(11), expected, 0.1f) << i;
        lowest = std::min(lowest, b.angle(11));
        highest = std::max(highest, b.angle(11));
    }
    EXPECT_NEAR(highest, 15.0f, 0.05f);
    EXPECT_NEAR(lowest, -15.0f, 0.05f);

    // Paused, the wobble stands still.
    clGameData::pPaused = true;
    b.t.world.time().timeScale = 0.0f;
    const float held = b.angle(11);
    b.t.step(20);
    EXPECT_FLOAT_EQ(b.angle(11), held);
    // ... and takes no touch.
    b.click(11);
    EXPECT_TRUE(b.hole(11).pSelected);
    EXPECT_EQ(b.engine->pProcess, clEngine::enProcess::GetTarget);
    clGameData::pPaused = false;
    b.t.world.time().timeScale = 1.0f;

    // Cancelling puts the peg upright at once.
    b.press(b.screenOf(11));
    EXPECT_FLOAT_EQ(b.angle(11), 0.0f);
    EXPECT_FALSE(b.hole(11).pRotation.pEnabled);
    EXPECT_EQ(b.looks(11), kFullIdle);
}

TEST(Selector, ARefusedPegShakesToFortyFiveDegreesAndBackThenStops) {
    Board b;
    b.press(b.screenOf(0));
    const float dt = 1.0f / 60.0f;
    float elapsed = dt;
    float highest = b.angle(0);
    for (int i = 0; i < 40; ++i) {
        const float expected =
            elapsed < 0.25f ? 45.0f * eased(elapsed, 0.25f) : 45.0f * (1.0f - eased(elapsed - 0.25f, 0.25f));
        EXPECT_NEAR(b.angle(0), expected, 0.1f) << i;
        highest = std::max(highest, b.angle(0));
        b.t.step(1);
        elapsed += dt;
    }
    EXPECT_NEAR(highest, 45.0f, 0.05f);
    EXPECT_FALSE(b.hole(0).pRotation.pEnabled);
    EXPECT_FLOAT_EQ(b.angle(0), 0.0f);
    EXPECT_TRUE(b.inputOn());
}

}  // namespace
