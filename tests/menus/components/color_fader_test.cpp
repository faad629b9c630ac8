// Colour faders and the fade shadow on the real frame loop.

#include <functional>

#include <gtest/gtest.h>

#include "../../TestWorld.h"
#include "menus/clMenuManager.h"
#include "menus/components/clFadeShadow.h"
#include "menus/components/clMenuColorFader.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"

namespace {

clMenuColorFader& makeFader(tj::World& w, const std::function<void(clMenuColorFader&)>& setup = {},
                            bool sprite = true) {
    w.beginBuild();
    tj::SceneObject& o = w.createObject("Item");
    if (sprite) o.addComponent<tj::SpriteRenderer>();
    auto& f = o.addComponent<clMenuColorFader>();
    if (setup) setup(f);
    w.endBuild();
    return f;
}

glm::vec4 spriteColor(const clMenuColorFader& f) { return f.object().getComponent<tj::SpriteRenderer>()->color; }

void expectColor(const glm::vec4& got, const glm::vec4& want, const char* what) {
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(got[i], want[i]) << what << ", channel " << i;
}

TEST(MenuColorFader, DefaultFadesInOnItsFirstFramesFromTheFadedOutColor) {
    tjtest::TestWorld t;
    auto& f = makeFader(t.world);
    // No frame has run yet: creation itself writes the faded-out colour, so the item never shows
    // at full alpha first.
    expectColor(spriteColor(f), {1, 1, 1, 0}, "at creation");
    t.step(2, 0.25f);
    expectColor(spriteColor(f), {1, 1, 1, 0.5f}, "half way");
    t.step(2, 0.25f);
    expectColor(spriteColor(f), {1, 1, 1, 1}, "faded in");
    EXPECT_TRUE(f.IsIdle());
}

TEST(MenuColorFader, AlphaOnlyKeepsTheFadedInColorBothWaysLerpRgbMovesAll) {
    tjtest::TestWorld t;
    auto& alpha = makeFader(t.world, [](clMenuColorFader& m) {
        m.fadedOutColor = {0, 0, 0, 0};
        m.fadedInColor = {1, 0, 0, 1};
    });
    auto& rgb = makeFader(t.world, [](clMenuColorFader& m) {
        m.fadedOutColor = {0, 0, 0, 0};
        m.fadedInColor = {1, 0.5f, 0, 1};
        m.lerpRgb = true;
    });
    t.step(1, 0.25f);
    expectColor(spriteColor(alpha), {1, 0, 0, 0.25f}, "alpha in");
    expectColor(spriteColor(rgb), {0.25f, 0.125f, 0, 0.25f}, "rgb in");
    // Completes the fade-in, so that FadeOut starts from full and its first quarter gives 0.75.
    t.step(3, 0.25f);
    alpha.FadeOut(false);
    rgb.FadeOut(false);
    t.step(1, 0.25f);
    expectColor(spriteColor(alpha), {1, 0, 0, 0.75f}, "alpha out");
    expectColor(spriteColor(rgb), {0.75f, 0.375f, 0, 0.75f}, "rgb out");
    t.step(3, 0.25f);
    expectColor(spriteColor(alpha), {1, 0, 0, 0}, "alpha faded out");
    EXPECT_TRUE(alpha.IsIdle());
}

TEST(MenuColorFader, LoopStylesAndSetFadedOutDuringAFade) {
    tjtest::TestWorld t;
    auto& loop = makeFader(t.world, [](clMenuColorFader& m) { m.style = clMenuColorFader::STYLE_LOOP; });
    auto& once = makeFader(t.world, [](clMenuColorFader& m) { m.style = clMenuColorFader::STYLE_LOOP_ONCE; });
    auto& plain = makeFader(t.world);
    t.step(1, 0.25f);
    plain.SetFadedOut();  // the fade-in writes over it next frame
    expectColor(spriteColor(plain), {1, 1, 1, 0}, "set out");
    // The result is 0.5 and not 0.25, because SetFadedOut changed the colour but left the elapsed
    // time of the running fade alone.
    t.step(1, 0.25f);
    expectColor(spriteColor(plain), {1, 1, 1, 0.5f}, "fade goes on");
    // Legs end at frames 4, 8 and 12. The check runs after frames 2 to 13, so a loop that went
    // idle for even one frame at a turn would be caught.
    for (int frame = 0; frame < 12; ++frame) {
        EXPECT_FALSE(loop.IsIdle()) << frame;
        t.step(1, 0.25f);
    }
    // Loop-once: in, then out, idle at the faded-out colour.
    EXPECT_TRUE(once.IsIdle());
    expectColor(spriteColor(once), {1, 1, 1, 0}, "loop once");
    EXPECT_EQ(once.loopCount, 2);
}

TEST(MenuColorFader, TextLabelTargetAndFixedDuration) {
    tjtest::TestWorld t;
    t.world.beginBuild();
    tj::SceneObject& o = t.world.createObject("Label");
    auto& label = o.addComponent<tj::TextLabel>();
    auto& f = o.addComponent<clMenuColorFader>();
    f.initialState = clMenuColorFader::STATE_FADE_OUT;
    f.fadedInColor = {0, 1, 0, 1};
    t.world.endBuild();
    // The object has a label and no sprite, so the colour is read from the label; spriteColor
    // would dereference a null renderer here.
    EXPECT_FALSE(f.targetIsSprite);
    expectColor(label.color, {0, 1, 0, 1}, "faded in at creation");
    // The duration was taken at creation.
    f.interpolationTime = 100.0f;
    // Half a second gives alpha 0.5 only if the fade still lasts 1 s; at 100 s it would be 0.995.
    t.step(2, 0.25f);
    expectColor(label.color, {0, 1, 0, 0.5f}, "label half way");
}

TEST(MenuColorFader, WithoutTargetLogsAndStillAdvances) {
    tjtest::TestWorld t;
    auto& f = makeFader(t.world, {}, false);
    EXPECT_TRUE(t.logged("ERROR: No sprite or Textmesh found!"));
    t.step(4, 0.25f);
    EXPECT_TRUE(f.IsIdle());
    f.DEBUG_FADE_IN_REQUEST = true;
    f.DEBUG_FADE_OUT_REQUEST = true;
    t.step();
    EXPECT_EQ(f.currentState, clMenuColorFader::STATE_FADE_OUT);  // fade-in first, out wins
    // Both flags are cleared once served, so a request starts one fade and not a new one each
    // frame.
    EXPECT_FALSE(f.DEBUG_FADE_IN_REQUEST || f.DEBUG_FADE_OUT_REQUEST);
}

// --- fade shadow -------------------------------------------------------------

clFadeShadow& makeShadow(tj::World& w) {
    w.beginBuild();
    tj::SceneObject& o = w.createObject("Shadow");
    o.addComponent<tj::SpriteRenderer>();
    auto& f = o.addComponent<clMenuColorFader>();
    f.initialState = clMenuColorFader::STATE_IDLE;
    f.fadedInColor = {0, 0, 0, 0.5f};
    f.fadedOutColor = {0, 0, 0, 0};
    auto& s = o.addComponent<clFadeShadow>();
    s.fader = &f;
    w.endBuild();
    return s;
}

TEST(FadeShadow, FadeOutAskedDuringFadeInWaitsThenDiesAfterATenthOfASecond) {
    tjtest::TestWorld t;
    clFadeShadow& s = makeShadow(t.world);
    // Taken while the shadow lives: after its destruction s and sprite dangle, and only a lookup
    // by id can tell that it is gone.
    const tj::ObjectId id = s.object().id();
    auto* sprite = s.object().getComponent<tj::SpriteRenderer>();
    t.step(1, 0.25f);
    EXPECT_EQ(s.currentState, clFadeShadow::STATE_FADE_IN);
    EXPECT_FLOAT_EQ(sprite->color.a, 0.125f);
    s.RequestfadeOut();
    t.step(3, 0.25f);
    EXPECT_FLOAT_EQ(sprite->color.a, 0.5f);  // the fade-in completes first
    // Four frames give only three steps of fade-out, 0.5 * (1 - 0.75) = 0.125; one frame goes on
    // the change from one fade to the other.
    t.step(4, 0.25f);
    EXPECT_EQ(s.currentState, clFadeShadow::STATE_FADE_OUT);
    EXPECT_FLOAT_EQ(sprite->color.a, 0.125f);
    // The frame the fade-out ends schedules the destruction 0.1 s ahead.
    t.step(1, 0.25f);
    EXPECT_FLOAT_EQ(sprite->color.a, 0.0f);
    ASSERT_EQ(s.currentState, clFadeShadow::STATE_WAIT_DIE);
    // The two frames straddle the 0.1 s limit: 0.05 s is too early, 0.11 s is past it.
    t.step(1, 0.05f);
    EXPECT_NE(t.world.get(id), nullptr);
    t.step(1, 0.06f);
    EXPECT_EQ(t.world.get(id), nullptr);
}

TEST(FadeShadow, FadesWhilePausedAndWaitsForTheRequestWhenIdle) {
    tjtest::TestWorld t;
    t.world.time().timeScale = 0.0f;
    clFadeShadow& s = makeShadow(t.world);
    auto* sprite = s.object().getComponent<tj::SpriteRenderer>();
    t.step(1, 1.0f);
    EXPECT_FLOAT_EQ(sprite->color.a, 0.5f * 0.016f);
    // With the first frame this makes 71 * 0.016 = 1.136 s, safely over the 63 frames that a 1 s
    // fade needs.
    t.step(70, 1.0f);  // 1 s of fade at 0.016 s a frame
    EXPECT_EQ(s.currentState, clFadeShadow::STATE_IDLE);
    t.step(10, 1.0f);
    EXPECT_EQ(s.currentState, clFadeShadow::STATE_IDLE);
    EXPECT_FLOAT_EQ(sprite->color.a, 0.5f);
}

TEST(FadeShadow, HangsItselfUnderTheMenuManagerKeepingItsPlace) {
    tjtest::TestWorld t;
    tj::SceneObject& managerObject = t.world.createObject("MenuManager");
    managerObject.transform().localPosition = {1.0f, 2.0f, 3.0f};
    managerObject.addComponent<clMenuManager>();
    clFadeShadow& s = makeShadow(t.world);
    // Set while the shadow has no parent; the step then hangs it under the manager. If that kept
    // the local position instead of the world one, the shadow would land at (1, 2, 13).
    s.transform().localPosition = {0.0f, 0.0f, 10.0f};
    t.step();
    EXPECT_EQ(s.object().parent(), &managerObject);
    EXPECT_EQ(s.transform().position(), glm::vec3(0.0f, 0.0f, 10.0f));
}

}  // namespace
