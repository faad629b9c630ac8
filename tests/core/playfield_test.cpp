/*
 * Runs the self-removing particle effect and the playfield through the test world's frame loop.
 * The effect tests hang emitters under a root object, attach the script with its entries already
 * filled in, then step frames and ask by name whether the effect still exists. The playfield tests
 * instantiate the game's own templates and check the two folders, their reset, and a removal
 * effect living in one of them. Destroyed objects leave at the end of a frame, so a step has to
 * come between a destroy request and the check for it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "core/clGameDefs.h"
#include "core/clParticleSystem.h"
#include "core/clPlayfield.h"
#include "platform/Camera.h"
#include "platform/ParticleEmitter.h"
#include "platform/Render.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"

namespace {

// Logged once for an entry without an emitter, so the tests can count it against the number of
// null entries.
constexpr char kNoEmitter[] = "Warning: No Particle System Attached! System Disabled.";

// Frames of 1/8 s: every time below is exact in binary.
constexpr float kDt = 0.125f;

struct AutoDestructTest : ::testing::Test {
    tjtest::TestWorld t;

    // Creates the emitter on a child of the effect, so it goes when the effect goes. The estimated
    // end is duration + lifetime + delay.
    tj::ParticleEmitter& emitter(tj::SceneObject& effect, float duration, float lifetime, float delay, bool loop = false) {
        auto& e = t.world.createObject("Emitter", &effect).addComponent<tj::ParticleEmitter>();
        e.duration = duration;
        e.startLifetime = lifetime;
        e.startDelay = delay;
        e.loop = loop;
        // Must not be zero, or the check that KillLoop sets the rate to zero would prove nothing.
        e.emissionRate = 20.0f;
        return e;
    }
    // An effect whose onCreate runs after its entries are set, as a
    // template builds it.
    clAutoDestructParticleSystem& effect(const std::vector<std::pair<tj::ParticleEmitter*, bool>>& entries,
                                         tj::SceneObject* root = nullptr) {
        // Holds back onCreate until endBuild. Without the block it could run inside addComponent,
        // while particles is still empty.
        t.world.beginBuild();
        // Emitters need their parent before the script exists, so tests that have some create the
        // root first and pass it in.
        tj::SceneObject& o = root ? *root : t.world.createObject("Effect");
        auto& s = o.addComponent<clAutoDestructParticleSystem>();
        for (const auto& [e, autoDestruct] : entries) {
            clParticleData d;
            d.particleSystem = e;
            d.autoDestruct = autoDestruct;
            s.particles.push_back(d);
        }
        // onCreate has run once this returns, so callers can read the estimates without stepping a
        // frame.
        t.world.endBuild();
        return s;
    }
    bool exists(const char* name) const { return t.world.find(name) != nullptr; }
    void step(int n) { t.step(n, kDt); }
};

TEST_F(AutoDestructTest, GoesRightAfterItsLongestEmittersEstimatedEnd) {
    tj::SceneObject& root = t.world.createObject("Effect");
    tj::ParticleEmitter& shortOne = emitter(root, 0.25f, 0.25f, 0.0f);
    tj::ParticleEmitter& longOne = emitter(root, 0.5f, 0.25f, 0.25f);  // ends at 1.0 s
    clAutoDestructParticleSystem& fx = effect({{&shortOne, true}, {&longOne, true}}, &root);
    // 0.5 + 0.25 + 0.25 = 1.0, exact in binary, hence the plain equality.
    EXPECT_EQ(fx.particles[1].estimatedAutoDestructLifeTime, 1.0f);

    step(5);  // 0.625 s: the short one has finished and stopped emitting
    EXPECT_TRUE(fx.particles[0].isDead);
    EXPECT_FALSE(shortOne.enableEmission);
    EXPECT_FALSE(fx.particles[1].isDead);
    step(3);  // 1.0 s: not yet past the end
    EXPECT_TRUE(exists("Effect"));
    // The ninth frame, 1.125 s, is the first one past the estimate; being equal to it at 1.0 s was
    // not enough. The references into the effect must not be used after this.
    step(1);
    EXPECT_FALSE(exists("Effect"));
    EXPECT_FALSE(t.logged(kNoEmitter));
}

TEST_F(AutoDestructTest, AnEntryThatDoesNotAutoDestructKeepsTheEffectUntilKilled) {
    tj::SceneObject& root = t.world.createObject("Effect");
    tj::ParticleEmitter& e = emitter(root, 0.5f, 0.5f, 0.0f, true);
    clAutoDestructParticleSystem& fx = effect({{&e, false}}, &root);
    step(80);  // 10 s
    ASSERT_TRUE(exists("Effect"));
    // Ten seconds is far beyond the 0.5 s duration, so live particles show that the loop kept
    // emitting.
    EXPECT_GT(e.particleCount(), 0);

    // A timed kill: no new particles from now on, gone two seconds later.
    fx.KillLoop(2.0f);
    EXPECT_FALSE(e.loop);
    EXPECT_EQ(e.emissionRate, 0.0f);
    fx.KillLoop(30.0f);  // ignored: a kill was already requested
    EXPECT_EQ(fx.particles[0].lifeTime, 2.0f);
    // Particles may still die in the next frame but none may be born, so the count can only stay
    // or fall.
    const int before = e.particleCount();
    step(1);
    EXPECT_LE(e.particleCount(), before);
    step(14);  // 1.875 s after the kill
    EXPECT_TRUE(exists("Effect"));
    // Frame 16 after the kill. A timed kill ends on reaching its time, while an estimated end has
    // to be exceeded.
    step(1);  // 2.0 s: now ≥ kill time + life
    EXPECT_FALSE(exists("Effect"));
}

TEST_F(AutoDestructTest, PlainKillEndsAfterOneMoreEstimate) {
    tj::SceneObject& root = t.world.createObject("Effect");
    tj::ParticleEmitter& e = emitter(root, 0.5f, 0.25f, 0.25f, true);
    clAutoDestructParticleSystem& fx = effect({{&e, false}}, &root);
    step(8);  // 1.0 s
    fx.KillLoop();
    // The first estimate was 0.5 + 0.25 + 0.25 = 1.0 s. Killed at 1.0 s, the entry gets one more
    // of these: 2.0 s.
    EXPECT_EQ(fx.particles[0].estimatedAutoDestructLifeTime, 2.0f);
    // The entry was created with false, which would have held the effect for good; the kill turns
    // it on.
    EXPECT_TRUE(fx.particles[0].autoDestruct);
    step(8);  // 2.0 s: not past it yet
    EXPECT_TRUE(exists("Effect"));
    step(1);
    EXPECT_FALSE(exists("Effect"));
}

TEST_F(AutoDestructTest, WithoutEmittersItGoesAtItsFirstFrame) {
    effect({});
    step(1);
    EXPECT_FALSE(exists("Effect"));

    tj::SceneObject& root = t.world.createObject("Effect");
    effect({{nullptr, true}, {nullptr, true}}, &root);
    // One warning per null entry, logged while the effect is built. The earlier effect with no
    // entries added none.
    EXPECT_EQ(t.world.log().count(kNoEmitter), 2u);
    step(1);
    EXPECT_FALSE(exists("Effect"));
    // The frame that removes the effect does not repeat the warnings.
    EXPECT_EQ(t.world.log().count(kNoEmitter), 2u);
}

TEST_F(AutoDestructTest, AnEmitterDestroyedFromOutsideCountsAsFinished) {
    tj::SceneObject& root = t.world.createObject("Effect");
    tj::ParticleEmitter& e = emitter(root, 0.5f, 0.5f, 0.0f, true);
    // Looping and not auto-destructing, this entry would keep the effect alive by itself, so only
    // the loss of the emitter can end it.
    effect({{&e, false}}, &root);
    step(4);
    ASSERT_TRUE(exists("Effect"));
    t.world.destroy(&e.object());
    step(1);  // the emitter goes at the end of this frame
    EXPECT_TRUE(exists("Effect"));
    // The script still found the emitter in the previous frame; this is the first update in which
    // it is missing.
    step(1);
    EXPECT_FALSE(exists("Effect"));
}

TEST_F(AutoDestructTest, KeptWhenItsOwnFlagIsOffAndFrozenWhilePaused) {
    tj::SceneObject& root = t.world.createObject("Effect");
    tj::ParticleEmitter& e = emitter(root, 0.25f, 0.25f, 0.0f);
    clAutoDestructParticleSystem& fx = effect({{&e, true}}, &root);
    // The 40 frames would make 5 s, ten times the 0.5 s estimate, but scaled time does not
    // advance.
    t.world.time().timeScale = 0.0f;
    step(40);
    EXPECT_FALSE(fx.particles[0].isDead);
    t.world.time().timeScale = 1.0f;
    // This is the component's flag, not the entry's. The entry still finishes, but the object is
    // not destroyed.
    fx.autoDestruct = false;
    step(10);
    EXPECT_TRUE(fx.particles[0].isDead);
    EXPECT_TRUE(exists("Effect"));
}

TEST_F(AutoDestructTest, OverrideLayerPutsEveryEmitterOnTheNamedSortingLayer) {
    tj::SceneObject& root = t.world.createObject("Effect");
    tj::ParticleEmitter& a = emitter(root, 1.0f, 1.0f, 0.0f);
    tj::ParticleEmitter& b = emitter(root, 1.0f, 1.0f, 0.0f);
    // Built by hand because the effect helper leaves no room to set the layer fields before
    // onCreate reads them.
    t.world.beginBuild();
    auto& fx = root.addComponent<clAutoDestructParticleSystem>();
    fx.overrideLayer = true;
    fx.sortingLayerName = "Effects";
    // The null sits in the middle so that b proves the loop carries on past it. The cast gives the
    // list a single element type.
    for (auto* e : {&a, static_cast<tj::ParticleEmitter*>(nullptr), &b}) {
        clParticleData d;
        d.particleSystem = e;
        fx.particles.push_back(d);
    }
    t.world.endBuild();
    EXPECT_EQ(a.sortingLayerName(), "Effects");
    EXPECT_EQ(b.sortingLayerName(), "Effects");
    EXPECT_EQ(t.world.log().count(kNoEmitter), 1u);
}

// --- the playfield -----------------------------------------------------------

struct PlayfieldTest : ::testing::Test {
    tjtest::TestWorld t;
    clPlayfield& playfield() {
        const tj::Template* tpl = t.world.resources().load(clGameDefs::cPREFAB_PLAYFIELD_PATH);
        EXPECT_NE(tpl, nullptr);
        tj::SceneObject& o = t.world.resources().instantiate(*tpl);
        // The lookups by path below, such as "Playfield/Balls", depend on this name.
        o.setName(clGameDefs::cPREFAB_PLAYFIELD_NAME);
        return *o.getComponent<clPlayfield>();
    }
};

TEST_F(PlayfieldTest, TemplateHasItsTwoFoldersByElementType) {
    clPlayfield& p = playfield();
    EXPECT_EQ(p.pTransform, &p.transform());
    ASSERT_NE(p.pFolder.pBalls, nullptr);
    ASSERT_NE(p.pFolder.pParticles, nullptr);
    EXPECT_NE(p.pFolder.pBalls, p.pFolder.pParticles);
    EXPECT_EQ(p.pFolder.pBalls->parent(), &p.transform());
    EXPECT_EQ(p.pFolder.pParticles->parent(), &p.transform());
    EXPECT_EQ(p.mGetParentFolder(clGameDefs::cGAME_ELEMENT_BALL), p.pFolder.pBalls);
    EXPECT_EQ(p.mGetParentFolder(clGameDefs::cGAME_ELEMENT_PARTICLE), p.pFolder.pParticles);
    // Other element types get null, not a default folder.
    for (int other : {clGameDefs::cGAME_ELEMENT_NULL, 1, 99, 101}) EXPECT_EQ(p.mGetParentFolder(other), nullptr);
}

TEST_F(PlayfieldTest, ResetEmptiesBothFoldersAndLeavesThePlayfield) {
    clPlayfield& p = playfield();
    p.mReset();  // empty folders: nothing to do
    t.step();
    ASSERT_NE(t.world.find("Playfield"), nullptr);

    tj::SceneObject& balls = p.pFolder.pBalls->object();
    tj::SceneObject& particles = p.pFolder.pParticles->object();
    for (const char* n : {"peg1", "peg2", "peg3"}) t.world.createObject(n, &balls);
    // A nested object shows that destroying a folder's direct children takes their descendants
    // along.
    t.world.createObject("child", &t.world.createObject("fx1", &particles));
    t.world.createObject("fx2", &particles);
    p.mReset();
    EXPECT_EQ(balls.children().size(), 3u);  // destruction waits for the end of the frame
    t.step();
    EXPECT_TRUE(balls.children().empty());
    EXPECT_TRUE(particles.children().empty());
    for (const char* n : {"peg1", "peg2", "peg3", "fx1", "fx2", "child"}) EXPECT_EQ(t.world.find(n), nullptr) << n;
    // Only the contents go. The folders stay, so the transforms kept in pFolder remain valid after
    // a reset.
    EXPECT_NE(t.world.find("Playfield/Balls"), nullptr);
    EXPECT_NE(t.world.find("Playfield/Particles"), nullptr);

    p.mEnabled(false);
    EXPECT_FALSE(p.object().activeSelf());
    p.mEnabled(true);
    EXPECT_TRUE(p.object().activeSelf());
}

TEST_F(PlayfieldTest, RemovalEffectBurstsIntoTheParticlesFolderAndRemovesItself) {
    clPlayfield& p = playfield();
    auto& cam = t.world.createObject("Cam").addComponent<tj::Camera>();
    // Set back 20 units from the z = 0 plane in which the effect is placed.
    cam.object().transform().localPosition = {0.0f, 0.0f, -20.0f};
    t.step();

    // As a hole does it: instantiate, parent to the folder, place at the hole.
    const tj::Template* tpl =
        t.world.resources().load(clGameDefs::cPREFAB_PARTICLE_PATH + clGameDefs::cPARTICLE_PIECE_EAT);
    ASSERT_NE(tpl, nullptr);
    tj::SceneObject& fx = t.world.resources().instantiate(*tpl);
    fx.setParent(&p.pFolder.pParticles->object());
    // Placed after parenting, so that changing the parent cannot shift the final position.
    fx.transform().setPosition({1.5f, -2.0f, 0.0f});
    auto* script = fx.getComponent<clAutoDestructParticleSystem>();
    ASSERT_NE(script, nullptr);
    ASSERT_EQ(script->particles.size(), 2u);
    // Outlives the effect: fx and script must not be touched once it has removed itself, but the
    // handle can still be asked.
    const tj::Weak<tj::SceneObject> handle(&fx);

    t.step(3);
    int live = 0;
    for (const clParticleData& d : script->particles) {
        const tj::ParticleEmitter* ps = d.particleSystem.get();
        ASSERT_NE(ps, nullptr);
        EXPECT_EQ(ps->sortingLayerName(), "Effects");
        live += ps->particleCount();
    }
    EXPECT_GE(live, 20);
    // One drawn item per live particle, and nothing else in the scene adds any.
    EXPECT_EQ(t.world.renderFrame().items.size(), static_cast<size_t>(live));
    // Chips burst from the hole and fall.
    const tj::ParticleEmitter* chipsPtr = script->particles[0].particleSystem.get();
    ASSERT_NE(chipsPtr, nullptr);
    const tj::ParticleEmitter& chips = *chipsPtr;
    // Accepts x from 1.0 to 2.0. Positions relative to the effect would lie around 0 and fail.
    for (int i = 0; i < chips.particleCount(); ++i)
        EXPECT_NEAR(chips.particle(i).position.x, 1.5f, 0.5f);

    // 3 + 45 = 48 frames at 60 a second.
    t.step(45);  // 0.8 s in all
    EXPECT_TRUE(handle.isGone());
    // The folder is empty without a call to mReset: the effect took itself out.
    EXPECT_TRUE(p.pFolder.pParticles->object().children().empty());
    EXPECT_TRUE(t.world.renderFrame().items.empty());
}

}  // namespace
