#include <gtest/gtest.h>

#include <vector>

#include "TestWorld.h"
#include "fader/clScreenFader.h"
#include "platform/Gui.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace {

using Fader = clScreenFader;
const glm::vec4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};

// Draws one box at GUI depth 0 with whatever GUI colour it finds.
struct DepthZeroGui : tj::Script {
    void onGui() override {
        world().gui().depth = 0;
        world().gui().box({10.0f, 10.0f, 20.0f, 20.0f}, "menu");
    }
};

// Asks for a cover in every update, as the game manager does.
struct CoverRequester : tj::Script {
    bool answer = false;
    void onUpdate() override { answer = clScreenFader::mFade(-10, {0.0f, 0.0f, 0.0f, 1.0f}, 0.0f, 1.0f, 0.5f, false); }
};

class ScreenFader : public ::testing::Test {
protected:
    tjtest::TestWorld t;

    int faders() const {
        int n = 0;
        for (tj::SceneObject* o : t.world.objects())
            if (o && o->getComponent<Fader>()) ++n;
        return n;
    }
    // The fade of a depth in the current fader; a failure (and a blank
    // fade) when there is none.
    static Fader::stFade& fade(int depth) {
        static Fader::stFade none;
        if (Fader* f = Fader::pInstance.get())
            for (auto& x : f->pFadeList)
                if (x.pGUI.pDepth == depth) return x;
        ADD_FAILURE() << "no fade at depth " << depth;
        none = {};
        return none;
    }
    static size_t fadeCount() {
        Fader* f = Fader::pInstance.get();
        return f ? f->pFadeList.size() : 0;
    }
    static size_t textureCount() {
        Fader* f = Fader::pInstance.get();
        return f ? f->pTextureList.size() : 0;
    }
    std::vector<tj::GuiCommand> fadeCommands() const {
        std::vector<tj::GuiCommand> out;
        for (const auto& c : t.world.renderFrame().gui)
            if (c.kind == tj::GuiCommand::Kind::Texture) out.push_back(c);
        return out;
    }
    // Asks once per frame, as callers do; answers how many requests said true.
    int runUntilFalse(int depth, const glm::vec4& color, float begin, float end, float duration, bool kill) {
        int trues = 0;
        while (Fader::mFade(depth, color, begin, end, duration, kill) && trues < 1000) {
            ++trues;
            t.step();
        }
        return trues;
    }
};

TEST_F(ScreenFader, FirstRequestMakesTheFaderAndCoverAnswersTrueUntilDone) {
    ASSERT_EQ(faders(), 0);
    EXPECT_TRUE(Fader::mFade(-10, kBlack, 0.0f, 1.0f, 0.5f, false));
    ASSERT_NE(t.world.find("ScreenFader"), nullptr);
    EXPECT_TRUE(t.world.find("ScreenFader")->keptAcrossScenes());

    // 0.5 s at 60 frames a second: the frame step marks it done after about 30 frames.
    int trues = 1;
    t.step();
    while (Fader::mFade(-10, kBlack, 0.0f, 1.0f, 0.5f, false) && trues < 100) {
        ++trues;
        EXPECT_EQ(fade(-10).pSate, Fader::enFadeState::Fading);
        t.step();
    }
    EXPECT_NEAR(trues, 30, 1);
    EXPECT_EQ(fade(-10).pSate, Fader::enFadeState::Done);

    // A kept cover answers false from now on and stays drawn, fully opaque.
    t.step(10);
    EXPECT_FALSE(Fader::mFade(-10, kBlack, 0.0f, 1.0f, 0.5f, false));
    EXPECT_EQ(faders(), 1);
    ASSERT_EQ(fadeCommands().size(), 1u);
    EXPECT_EQ(fadeCommands()[0].color.a, 1.0f);
}

TEST_F(ScreenFader, PausedGameStillFadesBySixteenMillisecondsAFrame) {
    t.world.time().timeScale = 0.0f;
    Fader::mFade(-10, kBlack, 0.0f, 1.0f, 1.6f, false);
    t.step(50);
    EXPECT_NEAR(fade(-10).pGUI.pAlpha.pCurrent, 0.5f, 1e-4f);
    EXPECT_EQ(t.world.time().time, 0.0);
}

TEST_F(ScreenFader, RevealTakesOverTheCoverKeepsItsColourThenFaderGoes) {
    runUntilFalse(-10, kBlack, 0.0f, 1.0f, 0.5f, false);
    const tj::TextureRef black = fade(-10).pTexture;

    // A reveal asked in red restarts the black cover in place.
    EXPECT_TRUE(Fader::mFade(-10, kRed, 1.0f, 0.0f, 0.4f, true));
    EXPECT_EQ(fade(-10).pTexture, black);
    EXPECT_EQ(fade(-10).pGUI.pAlpha.pCurrent, 1.0f);
    EXPECT_EQ(textureCount(), 1u);
    t.step();
    ASSERT_EQ(fadeCommands().size(), 1u);
    EXPECT_EQ(fadeCommands()[0].texture, black);
    EXPECT_LT(fadeCommands()[0].color.a, 1.0f);

    const int trues = runUntilFalse(-10, kRed, 1.0f, 0.0f, 0.4f, true);
    EXPECT_NEAR(trues, 23, 1);  // 24 frames of 0.4 s, one already stepped
    // Killed when done: the empty fader removes itself in its next frame.
    EXPECT_EQ(fadeCount(), 0u);
    t.step();
    EXPECT_EQ(faders(), 0);
    EXPECT_FALSE(Fader::pInstance);
    EXPECT_TRUE(fadeCommands().empty());

    // The next request makes a new one.
    EXPECT_TRUE(Fader::mFade(-10, kBlack, 0.0f, 1.0f, 0.5f, false));
    EXPECT_EQ(faders(), 1);
}

// The boot's reveal: asked for in an update, when no fader exists yet. The
// frame it is asked in is already covered; the fade moves from the next.
TEST_F(ScreenFader, RevealAskedForInAnUpdateCoversThatFrameFully) {
    struct RevealRequester : tj::Script {
        void onUpdate() override { clScreenFader::mFade(-10, {0.0f, 0.0f, 0.0f, 1.0f}, 1.0f, 0.0f, 1.0f, true); }
    };
    t.world.setScreenSize({540, 720});
    t.world.createObject("Loader").addComponent<RevealRequester>();
    t.step();
    ASSERT_EQ(faders(), 1);
    ASSERT_EQ(fadeCommands().size(), 1u);
    EXPECT_EQ(fadeCommands()[0].color.a, 1.0f);
    EXPECT_EQ(fadeCommands()[0].rect.width, 540.0f);
    EXPECT_EQ(fadeCommands()[0].rect.height, 720.0f);
    t.step();
    ASSERT_EQ(fadeCommands().size(), 1u);
    EXPECT_NEAR(fadeCommands()[0].color.a, 1.0f - 1.0f / 60.0f, 1e-4f);
}

TEST_F(ScreenFader, DoneFadeAtZeroIsNotDrawnButKept) {
    runUntilFalse(-10, kBlack, 1.0f, 0.0f, 0.1f, false);
    t.step(5);
    EXPECT_TRUE(fadeCommands().empty());
    EXPECT_EQ(fade(-10).pSate, Fader::enFadeState::Done);
    EXPECT_EQ(faders(), 1);

    // Killing it by hand empties the fader, which then goes.
    Fader::mFadeKill(-10);
    t.step();
    EXPECT_EQ(faders(), 0);
}

TEST_F(ScreenFader, DrawsFullScreenAboveDepthZeroAndRestoresTheColour) {
    t.world.setScreenSize({540, 720});
    Fader::mFade(-10, kBlack, 0.0f, 1.0f, 1.0f, false);
    t.world.createObject("Menu").addComponent<DepthZeroGui>();  // its onGui runs after the fader's
    t.step(30);

    const auto commands = t.world.renderFrame().gui;
    ASSERT_EQ(commands.size(), 2u);
    // Drawing order: depth 0 first, the fade over it.
    EXPECT_EQ(commands[0].kind, tj::GuiCommand::Kind::Box);
    EXPECT_EQ(commands[0].depth, 0);
    EXPECT_EQ(commands[0].color, glm::vec4(1.0f));
    const tj::GuiCommand& cover = commands[1];
    EXPECT_EQ(cover.kind, tj::GuiCommand::Kind::Texture);
    EXPECT_EQ(cover.depth, -10);
    EXPECT_EQ(cover.rect.x, 0.0f);
    EXPECT_EQ(cover.rect.y, 0.0f);
    EXPECT_EQ(cover.rect.width, 540.0f);
    EXPECT_EQ(cover.rect.height, 720.0f);
    EXPECT_EQ(glm::vec3(cover.color), glm::vec3(1.0f));
    EXPECT_NEAR(cover.color.a, 0.5f, 1e-4f);
    EXPECT_EQ(cover.color.a, fade(-10).pGUI.pAlpha.pCurrent);
}

TEST_F(ScreenFader, OneTexturePerColour) {
    const glm::vec4 odd{0.5f, 0.25f, 1.0f, 1.0f};
    Fader::mFade(-10, kBlack, 0.0f, 1.0f, 1.0f, false);
    Fader::mFade(-20, kBlack, 0.0f, 1.0f, 1.0f, false);
    Fader::mFade(-30, odd, 0.0f, 1.0f, 1.0f, false);
    Fader::mFade(-40, odd + glm::vec4(1e-6f), 0.0f, 1.0f, 1.0f, false);  // near enough: the same colour

    EXPECT_EQ(textureCount(), 2u);
    EXPECT_EQ(fade(-10).pTexture, fade(-20).pTexture);
    EXPECT_EQ(fade(-30).pTexture, fade(-40).pTexture);
    EXPECT_NE(fade(-10).pTexture, fade(-30).pTexture);

    ASSERT_TRUE(fade(-30).pTexture);
    const tj::Texture& tex = *fade(-30).pTexture;
    EXPECT_EQ(tex.width(), 128);
    EXPECT_EQ(tex.height(), 128);
    EXPECT_EQ(tex.format(), tj::TextureFormat::ARGB32);
    EXPECT_FALSE(tex.mipmaps());
    // 0.5 * 255 = 127.5 rounds to even: 128; 0.25 * 255 = 63.75: 64.
    const auto px = tex.rgba();
    ASSERT_EQ(px.size(), 4u * 128u * 128u);
    for (size_t at : {size_t{0}, px.size() - 4}) {
        EXPECT_EQ(px[at + 0], 128);
        EXPECT_EQ(px[at + 1], 64);
        EXPECT_EQ(px[at + 2], 255);
        EXPECT_EQ(px[at + 3], 255);
    }
}

TEST_F(ScreenFader, RequestInTheFrameTheEmptyFaderLeavesGetsANewFader) {
    Fader::mFade(-10, kBlack, 1.0f, 0.0f, 0.1f, true);
    Fader::mFadeKill(-10);
    // Made after the fader, so it asks later in the frame in which the empty
    // fader destroys itself.
    auto& requester = t.world.createObject("Requester").addComponent<CoverRequester>();
    t.step();
    EXPECT_TRUE(requester.answer);
    EXPECT_EQ(faders(), 1);
    EXPECT_EQ(fadeCount(), 1u);
    t.step(40);
    EXPECT_FALSE(requester.answer);
}

TEST_F(ScreenFader, AfterQuitTheFaderInTheSceneIsTakenAgain) {
    Fader::mFade(-10, kBlack, 0.0f, 1.0f, 0.5f, false);
    Fader* first = Fader::pInstance.get();
    t.world.quit();
    EXPECT_FALSE(Fader::pInstance);
    EXPECT_TRUE(Fader::mFade(-10, kBlack, 0.0f, 1.0f, 0.5f, false));
    EXPECT_EQ(Fader::pInstance.get(), first);
    EXPECT_EQ(faders(), 1);
}

}  // namespace
