// The 0 -> 1 -> 0 time base of the menu animators, stepped by real frames.

#include <vector>

#include <gtest/gtest.h>

#include "../../TestWorld.h"
#include "menus/components/clInterpolator.h"

namespace {

// Calls process() once a frame and records the output with the returned code, so that whole waves
// can be compared call by call. process() takes no time argument and depends on the world that
// run() has just stepped. The interpolator keeps its wave state while each run() makes a new
// world, so a test can carry one wave on over several runs. The easing curves are static functions
// and need neither.
struct Call {
    float output;
    int result;
};

// Runs `calls` frames of `dt`, one process() each.
std::vector<Call> run(clInterpolator& i, int calls, float dt, float timeScale = 1.0f) {
    tjtest::TestWorld t;
    t.world.time().timeScale = timeScale;
    std::vector<Call> out;
    for (int n = 0; n < calls; ++n) {
        t.step(1, dt);
        // Stored first because a braced list is evaluated left to right: calling process() inside
        // it would pair the new result with the old value.
        const int r = i.process();
        out.push_back({i.currentIntepolationValue, r});
    }
    return out;
}

constexpr int I = clInterpolator::INTERPOLATING;
constexpr int D = clInterpolator::DIR_CHANGED;
constexpr int C = clInterpolator::COMPLETED;

TEST(Interpolator, WaveSequences) {
    struct Case {
        const char* what;
        float time, waveDelay, startDelay, dt;
        std::vector<Call> expected;
    };
    // A delay holds at both ends of the wave, and the call that uses it up also moves. So a hold
    // of 0.5 s in 0.25 s frames repeats 1.0 once, and the next call already gives 0.75. In the
    // last case both duration and frame time are 0, where a plain division would be 0 / 0, a NaN.
    const Case cases[] = {
        {"rise, hold 0.5 s, fall", 1.0f, 0.5f, 0.0f, 0.25f,
         {{0.25f, I}, {0.5f, I}, {0.75f, I}, {1.0f, D}, {1.0f, I}, {0.75f, I}, {0.5f, I}, {0.25f, I}, {0.0f, C},
          {0.0f, I}, {0.25f, I}}},
        {"no hold: the top call reverses", 1.0f, 0.0f, 0.0f, 0.25f,
         {{0.25f, I}, {0.5f, I}, {0.75f, I}, {1.0f, D}, {0.75f, I}, {0.5f, I}, {0.25f, I}, {0.0f, C}, {0.25f, I}}},
        {"start delay 0.5 s: zero, then rising in the completing call", 1.0f, 0.0f, 0.5f, 0.25f,
         {{0.0f, I}, {0.25f, I}, {0.5f, I}}},
        {"zero duration ends the leg at once", 0.0f, 0.0f, 0.0f, 0.25f, {{1.0f, D}, {0.0f, C}, {1.0f, D}}},
        {"frames of no time at zero duration stay finite", 0.0f, 10.0f, 0.0f, 0.0f, {{1.0f, D}, {1.0f, I}}},
    };
    for (const Case& c : cases) {
        // Made anew for each case, since a wave left half way would shift the next sequence.
        clInterpolator i(c.time, c.waveDelay, c.startDelay);
        const auto got = run(i, static_cast<int>(c.expected.size()), c.dt);
        for (size_t n = 0; n < got.size(); ++n) {
            EXPECT_FLOAT_EQ(got[n].output, c.expected[n].output) << c.what << ", call " << n + 1;
            EXPECT_EQ(got[n].result, c.expected[n].result) << c.what << ", call " << n + 1;
        }
    }
}

TEST(Interpolator, PausedTimeScaleStepsFixedAndPauseFreezes) {
    clInterpolator i(1.0f, 0.0f, 0.0f);
    // At time scale 0 the 0.5 s frames count as 0.016 s each.
    const auto got = run(i, 2, 0.5f, 0.0f);
    EXPECT_FLOAT_EQ(got[0].output, 0.016f);
    EXPECT_FLOAT_EQ(got[1].output, 0.032f);

    clInterpolator frozen(1.0f, 0.0f, 0.0f);
    run(frozen, 1, 0.25f);
    frozen.pause();
    // A paused process() still returns INTERPOLATING, so the result code alone does not tell a
    // caller that the wave stands still.
    const auto still = run(frozen, 3, 0.25f);
    EXPECT_FLOAT_EQ(still.back().output, 0.25f);
    EXPECT_EQ(still.back().result, I);
    frozen.start();
    // Goes on from the frozen value, 0.25 + 0.25, and does not start over.
    EXPECT_FLOAT_EQ(run(frozen, 1, 0.25f)[0].output, 0.5f);
}

TEST(Interpolator, ResetAndUpdateParametersGoBackToTheStartDelayRising) {
    clInterpolator i(1.0f, 0.0f, 0.0f);
    // Four calls reach the top and the fifth falls to 0.75, so there is a direction and a value to
    // reset.
    run(i, 5, 0.25f);  // falling now
    ASSERT_LT(i.waveDirection, 0.0f);
    i.pause();
    i.updateParameters(0.5f, 0.0f, 0.25f);
    EXPECT_EQ(i.waveState, 0);
    EXPECT_EQ(i.waveDirection, 1.0f);
    EXPECT_EQ(i.currentIntepolationValue, 0.0f);
    EXPECT_EQ(i.currentState, clInterpolator::STATE_PAUSED);  // run state kept
    i.start();
    const auto got = run(i, 3, 0.25f);
    // The first call uses up the 0.25 s delay and rises by 0.25 / 0.5 = 0.5; the second reaches
    // the top.
    EXPECT_FLOAT_EQ(got[0].output, 0.5f);  // delay done in the first call
    EXPECT_EQ(got[1].result, D);

    // A value set from outside shows at the next process.
    clInterpolator j(1.0f, 0.0f, 0.0f);
    run(j, 1, 0.25f);
    j.setInterpolationValue(0.9f);
    EXPECT_FLOAT_EQ(j.currentIntepolationValue, 0.25f);
    // 0.9 + 0.05: the set value is where the wave goes on from, not just what it shows.
    EXPECT_FLOAT_EQ(run(j, 1, 0.05f)[0].output, 0.95f);
}

// The square curves are parabolas that go out and back within 0..1: 0.25 gives 1 - 0.5 * 0.5 =
// 0.75. The plain cosine makes one eased rise over the same range.
TEST(Interpolator, EasingCurves) {
    struct Case {
        const char* name;
        float (*fn)(float);
        float x, expected;
    };
    const Case cases[] = {
        {"square", clInterpolator::LinearToSquareInterpolation, 0.0f, 0.0f},
        {"square", clInterpolator::LinearToSquareInterpolation, 0.5f, 1.0f},
        {"square", clInterpolator::LinearToSquareInterpolation, 0.25f, 0.75f},
        {"square", clInterpolator::LinearToSquareInterpolation, 1.0f, 0.0f},
        {"square inverted", clInterpolator::LinearToSquareInvertedInterpolation, 0.0f, 1.0f},
        {"square inverted", clInterpolator::LinearToSquareInvertedInterpolation, 0.5f, 0.0f},
        {"square inverted", clInterpolator::LinearToSquareInvertedInterpolation, 0.75f, 0.25f},
        {"cos double", clInterpolator::LinearToCosDoubleCycleInterpolation, 0.0f, 0.0f},
        {"cos double", clInterpolator::LinearToCosDoubleCycleInterpolation, 0.5f, 0.5f - 0.5f * std::cos(3.14f)},
        {"cos", clInterpolator::LinearToCosInterpolation, 0.0f, 0.0f},
        {"cos", clInterpolator::LinearToCosInterpolation, 0.5f, 0.5f - 0.5f * std::cos(1.57f)},
        {"cos", clInterpolator::LinearToCosInterpolation, 1.0f, 0.5f - 0.5f * std::cos(3.14f)},
        {"cos inverted", clInterpolator::LinearToCosInvertedInterpolation, 0.0f, 1.0f},
        {"cos inverted", clInterpolator::LinearToCosInvertedInterpolation, 1.0f, 0.5f + 0.5f * std::cos(3.14f)},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(c.fn(c.x), c.expected) << c.name << " at " << c.x;
    // 3.14, not pi: the eased curve stops just short of 1.
    EXPECT_LT(clInterpolator::LinearToCosInterpolation(1.0f), 1.0f);
    // The end value is about 0.9999994, so code that waits for an eased value to equal 1 would
    // never finish.
    EXPECT_GT(clInterpolator::LinearToCosInterpolation(1.0f), 0.99999f);
}

}  // namespace
