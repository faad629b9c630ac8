/*
 * Drives particle emitters through frames of 1/60 s and checks how many particles exist, where
 * they are and what they add to the draw list. A test configures its emitter through makeEmitter()
 * before the first step, so the settings hold from the first frame on. Stepping the world then
 * spawns, moves and ages the particles and rebuilds the render frame. particleCount() equals the
 * number of births only while nothing dies, so the helper picks a long lifetime and tests about
 * death shorten it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "platform/Camera.h"
#include "platform/ParticleEmitter.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"

namespace {

using tj::ParticleEmitter;

// A long-lived stream unless a test says otherwise: every birth stays
// countable.
ParticleEmitter& makeEmitter(tj::World& w, const std::function<void(ParticleEmitter&)>& setup = {},
                             const std::string& name = "Emitter") {
    // setup runs last, so whatever a test sets there replaces these defaults. Looping is left
    // alone, and the lifetime test below relies on an emitter not looping unless told to.
    auto& e = w.createObject(name).addComponent<ParticleEmitter>();
    e.startLifetime = 100.0f;
    e.duration = 100.0f;
    e.maxParticles = 1000;
    if (setup) setup(e);
    return e;
}

TEST(ParticleEmitter, RateTimesTimeGivesTheBirthCount) {
    struct Case {
        float rate;
        int frames;
        int expected;
    };
    // Expected births are rate * frames / 60: 7.5 per second over 120 frames, or 2 s, gives 15. At
    // 1 per second the first birth needs a full second, so 59 frames give none.
    for (const Case c : {Case{10.0f, 60, 10}, Case{10.0f, 120, 20}, Case{30.0f, 60, 30}, Case{7.5f, 120, 15},
                         Case{1.0f, 59, 0}, Case{0.0f, 120, 0}}) {
        tjtest::TestWorld t;
        ParticleEmitter& e = makeEmitter(t.world, [&](ParticleEmitter& p) { p.emissionRate = c.rate; });
        t.step(c.frames);
        EXPECT_EQ(e.particleCount(), c.expected) << "rate " << c.rate << " frames " << c.frames;
    }
}

TEST(ParticleEmitter, BurstsFireOncePerCycleAtTheirTime) {
    tjtest::TestWorld t;
    ParticleEmitter& e = makeEmitter(t.world, [](ParticleEmitter& p) {
        p.emissionRate = 0.0f;
        p.duration = 1.0f;
        p.loop = true;
        // Each burst is a time within the cycle and a particle count, so a full cycle adds 8.
        p.bursts = {{0.0f, 5}, {0.5f, 3}};
    });
    t.step(1);
    EXPECT_EQ(e.particleCount(), 5);
    t.step(20);  // 0.35 s
    EXPECT_EQ(e.particleCount(), 5);
    t.step(20);  // 0.68 s
    EXPECT_EQ(e.particleCount(), 8);
    t.step(30);  // 1.18 s: the second cycle's first burst
    EXPECT_EQ(e.particleCount(), 13);
    t.step(30);  // 1.68 s
    EXPECT_EQ(e.particleCount(), 16);
}

TEST(ParticleEmitter, DelayDurationAndLoop) {
    // Half a second of delay, then one-second cycles at 10 per second.
    auto run = [](bool loop, int frames, int expectedCount, bool expectedPlaying) {
        tjtest::TestWorld t;
        ParticleEmitter& e = makeEmitter(t.world, [&](ParticleEmitter& p) {
            p.startDelay = 0.5f;
            p.duration = 1.0f;
            p.loop = loop;
            p.emissionRate = 10.0f;
        });
        t.step(frames);
        EXPECT_EQ(e.particleCount(), expectedCount) << "loop " << loop << " frames " << frames;
        EXPECT_EQ(e.isPlaying(), expectedPlaying) << "loop " << loop << " frames " << frames;
        // A finished emitter still has its long-lived particles and a waiting one is still
        // playing, so both count as alive.
        EXPECT_TRUE(e.isAlive());
    };
    // 29 frames are 0.48 s, just short of the delay. 180 frames are 3 s, which leaves 2.5 s after
    // the delay: without a loop only the first of them emits and gives 10, with a loop all do and
    // give 25. 390 frames leave 6 s, so 60 births.
    run(false, 29, 0, true);    // still waiting
    run(false, 60, 5, true);    // half a cycle in
    run(false, 180, 10, false); // one cycle, then done
    run(true, 180, 25, true);   // 2.5 cycles
    run(true, 390, 60, true);
}

TEST(ParticleEmitter, ParticlesDieAtTheEndOfTheirLifetime) {
    tjtest::TestWorld t;
    ParticleEmitter& e = makeEmitter(t.world, [](ParticleEmitter& p) {
        p.emissionRate = 0.0f;
        p.duration = 0.1f;
        p.bursts = {{0.0f, 6}};
        p.startLifetime = 0.5f;
    });
    // 20 frames are 0.33 s: emission ended at 0.1 s, yet the emitter is alive as long as a
    // particle is. After 40 frames, 0.67 s, the lifetime of 0.5 s is over as well.
    t.step(20);
    EXPECT_EQ(e.particleCount(), 6);
    EXPECT_TRUE(e.isAlive());
    t.step(20);
    EXPECT_EQ(e.particleCount(), 0);
    EXPECT_FALSE(e.isAlive());
    EXPECT_FALSE(e.isPlaying());
}

TEST(ParticleEmitter, NeverGrowsPastItsMaximum) {
    tjtest::TestWorld t;
    ParticleEmitter& e = makeEmitter(t.world, [](ParticleEmitter& p) {
        // Both sources exceed the cap: the burst asks for 50 and the rate for more than 16 births
        // per frame. With a lifetime of 0.2 s the particles are replaced several times during the
        // 120 frames.
        p.emissionRate = 1000.0f;
        p.bursts = {{0.0f, 50}};
        p.maxParticles = 16;
        p.startLifetime = 0.2f;
        p.loop = true;
        p.duration = 0.3f;
    });
    for (int i = 0; i < 120; ++i) {
        t.step();
        ASSERT_LE(e.particleCount(), 16);
    }
    // Room made by the dead is filled again.
    EXPECT_EQ(e.particleCount(), 16);
}

TEST(ParticleEmitter, EmissionSwitchStopAndClear) {
    tjtest::TestWorld t;
    ParticleEmitter& e = makeEmitter(t.world, [](ParticleEmitter& p) { p.emissionRate = 10.0f; });
    t.step(60);
    EXPECT_EQ(e.particleCount(), 10);
    e.enableEmission = false;
    t.step(60);
    EXPECT_EQ(e.particleCount(), 10);
    // Time spent switched off builds up no births: a second from now the count is 20, not 30.
    e.enableEmission = true;
    t.step(60);
    EXPECT_EQ(e.particleCount(), 20);
    // stop() ends emission but leaves the particles; it takes clear() as well before the emitter
    // is no longer alive.
    e.stop();
    EXPECT_FALSE(e.isPlaying());
    EXPECT_TRUE(e.isAlive());  // its particles live on
    t.step(60);
    EXPECT_EQ(e.particleCount(), 20);
    e.clear();
    EXPECT_EQ(e.particleCount(), 0);
    EXPECT_FALSE(e.isAlive());
    e.play();  // a new play starts from the beginning
    t.step(60);
    EXPECT_EQ(e.particleCount(), 10);
}

TEST(ParticleEmitter, StandsStillAtTimeScaleZero) {
    tjtest::TestWorld t;
    ParticleEmitter& e = makeEmitter(t.world, [](ParticleEmitter& p) {
        p.emissionRate = 20.0f;
        p.startSpeed = {1.0f, 3.0f};
        p.spread = 360.0f;
        p.gravity = {0.0f, -5.0f};
        p.angularVelocity = {-90.0f, 90.0f};
    });
    t.step(30);
    const int count = e.particleCount();
    ASSERT_GT(count, 0);
    std::vector<ParticleEmitter::Particle> before;
    // Copies, because the live particles are compared with them after more frames.
    for (int i = 0; i < count; ++i) before.push_back(e.particle(i));
    // Frames still run at a time scale of 0, but no time passes in them. The values are compared
    // exactly, so even a tiny drift would show.
    t.world.time().timeScale = 0.0f;
    t.step(60);
    ASSERT_EQ(e.particleCount(), count);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(e.particle(i).position, before[static_cast<size_t>(i)].position);
        EXPECT_EQ(e.particle(i).age, before[static_cast<size_t>(i)].age);
        EXPECT_EQ(e.particle(i).rotation, before[static_cast<size_t>(i)].rotation);
    }
    t.world.time().timeScale = 1.0f;
    t.step(1);
    EXPECT_NE(e.particle(0).position, before[0].position);
}

TEST(ParticleEmitter, SameSeedSameEffect) {
    auto positions = [](uint64_t seed) {
        tjtest::TestWorld t;
        // Speeds and angles come from the world's generator, so the seed must be set before the
        // first step, when the burst is born.
        t.world.random().setSeed(seed);
        ParticleEmitter& e = makeEmitter(t.world, [](ParticleEmitter& p) {
            p.emissionRate = 0.0f;
            p.bursts = {{0.0f, 8}};
            p.startSpeed = {1.0f, 4.0f};
            p.spread = 360.0f;
            p.gravity = {0.0f, -9.0f};
        });
        t.step(20);
        std::vector<glm::vec3> out;
        for (int i = 0; i < e.particleCount(); ++i) out.push_back(e.particle(i).position);
        return out;
    };
    EXPECT_EQ(positions(7), positions(7));
    EXPECT_NE(positions(7), positions(8));
}

TEST(ParticleEmitter, ParticlesMoveUnderGravityInTheConeAndFade) {
    tjtest::TestWorld t;
    ParticleEmitter& e = makeEmitter(t.world, [](ParticleEmitter& p) {
        p.emissionRate = 0.0f;
        p.bursts = {{0.0f, 20}};
        p.startSpeed = {2.0f, 2.0f};
        p.direction = 90.0f;
        p.spread = 60.0f;  // within 30 degrees of straight up
        p.gravity = {0.0f, -10.0f};
        p.startLifetime = 1.0f;
        p.colorOverLifeEnd = {1.0f, 1.0f, 1.0f, 0.0f};
    });
    e.object().transform().localPosition = {3.0f, 1.0f, 0.0f};
    auto& cam = t.world.createObject("Cam").addComponent<tj::Camera>();
    cam.object().transform().localPosition = {0.0f, 0.0f, -20.0f};
    t.step(6);  // 0.1 s
    ASSERT_EQ(e.particleCount(), 20);
    // A particle born in the first frame has moved for 5 of the 6 frames. Sideways that is at most
    // 5/60 s * speed 2 * sin 30°, about 0.083. Upwards it is at least 0.14, far more than gravity
    // takes back in that time.
    for (int i = 0; i < 20; ++i) {
        const auto& p = e.particle(i);
        EXPECT_GT(p.position.y, 1.0f);
        // Gravity pulls only along y: x shows the launch within 30° of up.
        EXPECT_LE(std::abs(p.position.x - 3.0f), 5.0f / 60.0f * 2.0f * 0.5f + 1e-4f);
    }
    t.step(30);  // 0.6 s: everything falls back below the start
    // After 35 frames of motion gravity has taken 10 * 35/60, about 5.8, from a launch speed of 2.
    for (int i = 0; i < 20; ++i) EXPECT_LT(e.particle(i).velocity.y, 0.0f);
    const auto& items = t.world.renderFrame().items;
    ASSERT_EQ(items.size(), 20u);
    // Alpha falls linearly from 1 to 0 over the lifetime of 1 s, so at an age of 35/60 s it is
    // about 0.417.
    EXPECT_NEAR(items[0].color.a, 1.0f - 35.0f / 60.0f, 1e-3f);
}

// Fixture for draw order. drawn() lists the items of all passes together, so a test uses a single
// camera to see each sprite once.
struct ParticleDrawTest : ::testing::Test {
    tjtest::TestWorld t;
    tj::SpriteRenderer& sprite(const std::string& name, const std::string& layer, int order, float z = 0.0f) {
        auto& o = t.world.createObject(name);
        o.transform().localPosition = {0.0f, 0.0f, z};
        auto& s = o.addComponent<tj::SpriteRenderer>();
        s.setSortingLayerName(layer);
        s.sortingOrder = order;
        return s;
    }
    std::vector<std::string> drawn() const {
        std::vector<std::string> out;
        for (const tj::DrawItem& item : t.world.renderFrame().items) out.push_back(item.renderer->object().name());
        return out;
    }
};

TEST_F(ParticleDrawTest, OneSpritePerParticleSortedByTheEmittersLayerAndOrder) {
    auto& cam = t.world.createObject("Cam").addComponent<tj::Camera>();
    cam.object().transform().localPosition = {0.0f, 0.0f, -20.0f};
    sprite("board", "Default", 0);
    sprite("pegs", "Default", 10);
    sprite("glow", "Effects", -5);
    // The camera stands at z -20 and looks along +z, so z 5 is farther away and drawn first. The
    // particles at z 0 belong between this glow and the near one.
    sprite("farGlow", "Effects", 0, 5.0f);
    sprite("nearGlow", "Effects", 0, -5.0f);
    ParticleEmitter& e = makeEmitter(
        t.world,
        [](ParticleEmitter& p) {
            // One particle is born per frame at this rate, so three steps give three particles of
            // different ages.
            p.emissionRate = 60.0f;
            p.startSpeed = {1.0f, 1.0f};
            p.startSize = {0.5f, 0.5f};
            p.startColor = {1.0f, 0.5f, 0.25f, 1.0f};
            p.startColorAlt = p.startColor;
        },
        "sparks");
    e.setSortingLayerName("Effects");
    e.sortingOrder = 0;
    t.step(3);
    ASSERT_EQ(e.particleCount(), 3);
    using Names = std::vector<std::string>;
    EXPECT_EQ(drawn(), (Names{"board", "pegs", "glow", "farGlow", "sparks", "sparks", "sparks", "nearGlow"}));

    // Oldest first, each a rotated-or-not quad of its size around the particle.
    const auto& items = t.world.renderFrame().items;
    for (int i = 0; i < 3; ++i) {
        // Items 0 to 3 are the board, the pegs and two glows, so the particles start at 4.
        const tj::DrawItem& item = items[static_cast<size_t>(4 + i)];
        EXPECT_EQ(item.kind, tj::DrawItem::Kind::Sprite);
        EXPECT_EQ(item.color, glm::vec4(1.0f, 0.5f, 0.25f, 1.0f));
        const glm::vec3 centre = (item.corners[0] + item.corners[2]) * 0.5f;
        EXPECT_NEAR(centre.y, e.particle(i).position.y, 1e-5f);
        EXPECT_NEAR(item.corners[2].x - item.corners[0].x, 0.5f, 1e-5f);
    }
    // The oldest particle has flown upwards longest and is therefore the highest.
    EXPECT_GT(items[4].corners[0].y, items[6].corners[0].y);

    // A disabled emitter, or one on an inactive object, draws nothing.
    e.enabled = false;
    t.step();
    EXPECT_EQ(drawn(), (Names{"board", "pegs", "glow", "farGlow", "nearGlow"}));
}

TEST_F(ParticleDrawTest, SteadyDrawingReusesTheFramesStorage) {
    auto& cam = t.world.createObject("Cam").addComponent<tj::Camera>();
    cam.object().transform().localPosition = {0.0f, 0.0f, -20.0f};
    ParticleEmitter& e = makeEmitter(t.world, [](ParticleEmitter& p) {
        p.emissionRate = 30.0f;
        p.startLifetime = 0.5f;
        p.loop = true;
    });
    t.step(60);
    // The 60 frames before this are twice the lifetime, so births and deaths have come into
    // balance at about 15 particles and the list has reached its size. An unchanged address then
    // shows that no frame moves to a new buffer.
    const tj::DrawItem* storage = t.world.renderFrame().items.data();
    for (int i = 0; i < 120; ++i) {
        t.step();
        ASSERT_EQ(t.world.renderFrame().items.data(), storage);
        ASSERT_EQ(t.world.renderFrame().items.size(), static_cast<size_t>(e.particleCount()));
    }
}

}  // namespace
