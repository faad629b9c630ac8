/*
 * Checks how GUI commands drawn by a script's onGui end up in the world's render frame: sorted
 * from high depth to low, equal depths in draw order, each with the colour and depth set when it
 * was issued. Small scripts placed in a fresh TestWorld do the drawing. A step runs the frame, and
 * only then is the resulting command list read from renderFrame(). The last test also follows a
 * texture's ownership through those commands.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "platform/Gui.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/Script.h"

namespace {

// One label for GuiDrawer to issue; depth takes effect only while the drawer's setDepth is true.
struct Draw {
    int depth;
    std::string text;
};

// Draws one label per entry in its GUI moment, each at its own depth and
// with a colour that tells the entries apart.
class GuiDrawer : public tj::Script {
public:
    std::vector<Draw> draws;
    bool setDepth = true;
    void onGui() override {
        tj::Gui& gui = world().gui();
        for (size_t i = 0; i < draws.size(); ++i) {
            if (setDepth) gui.depth = draws[i].depth;
            // The alpha encodes the entry's place in draw order: the first gets 0.1, the second
            // 0.2, the third 0.3. A command can thus be traced to its entry after sorting.
            gui.color = glm::vec4(1.0f, 1.0f, 1.0f, static_cast<float>(i + 1) / 10.0f);
            gui.label(tj::Rect{0, 0, 100, 20}, draws[i].text);
        }
    }
};

std::vector<std::string> drawnTexts(const tjtest::TestWorld& t) {
    std::vector<std::string> out;
    for (const tj::GuiCommand& c : t.world.renderFrame().gui) out.push_back(c.text);
    return out;
}

using Texts = std::vector<std::string>;

TEST(GuiTest, HigherDepthDrawsFirstEqualDepthsKeepDrawOrder) {
    struct Case {
        const char* name;
        std::vector<Draw> draws;
        Texts expected;
    };
    const Case cases[] = {
        {"already ordered", {{5, "a"}, {0, "b"}, {-10, "c"}}, {"a", "b", "c"}},
        {"fader drawn first still ends on top", {{-10, "fade"}, {0, "menu"}, {1, "back"}}, {"back", "menu", "fade"}},
        {"equal depths", {{0, "a"}, {0, "b"}, {0, "c"}}, {"a", "b", "c"}},
        {"equal depths among others", {{0, "a"}, {-10, "x"}, {0, "b"}, {3, "y"}, {-10, "z"}, {0, "c"}},
         {"y", "a", "b", "c", "x", "z"}},
        {"nothing drawn", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tjtest::TestWorld t;
        // Each case has its own world, so no drawer from an earlier case adds labels to this one.
        t.world.createObject("drawer").addComponent<GuiDrawer>().draws = c.draws;
        t.step();
        EXPECT_EQ(drawnTexts(t), c.expected);
    }
}

TEST(GuiTest, EachCommandKeepsTheColourAndDepthItWasDrawnWith) {
    tjtest::TestWorld t;
    auto& drawer = t.world.createObject("drawer").addComponent<GuiDrawer>();
    drawer.draws = {{0, "first"}, {-10, "second"}, {4, "third"}};
    t.step();
    const auto& gui = t.world.renderFrame().gui;
    ASSERT_EQ(gui.size(), 3u);
    // Drawn at depths 0, -10 and 4, the entries come out as 4, 0, -10, so the alphas read 0.3,
    // 0.1, 0.2. A command that took the last colour set would show 0.3 throughout.
    EXPECT_EQ(gui[0].text, "third");
    EXPECT_EQ(gui[0].depth, 4);
    EXPECT_FLOAT_EQ(gui[0].color.a, 0.3f);
    EXPECT_EQ(gui[1].text, "first");
    EXPECT_FLOAT_EQ(gui[1].color.a, 0.1f);
    EXPECT_EQ(gui[2].text, "second");
    EXPECT_EQ(gui[2].depth, -10);
    EXPECT_FLOAT_EQ(gui[2].color.a, 0.2f);
    EXPECT_EQ(gui[2].kind, tj::GuiCommand::Kind::Label);

    // Every GUI pass starts again at depth 0 and white.
    drawer.setDepth = false;
    // The previous pass ended at depth 4 and this one leaves depth alone, so a value carried over
    // would show as 4 below.
    drawer.draws = {{0, "short"}};
    t.step();
    ASSERT_EQ(t.world.renderFrame().gui.size(), 1u);
    EXPECT_EQ(t.world.renderFrame().gui[0].text, "short");
    EXPECT_EQ(t.world.renderFrame().gui[0].depth, 0);
}

// The fader's use: a full-screen texture over a box at depth 0.
class FullScreenFade : public tj::Script {
public:
    tj::TextureRef texture = std::make_shared<tj::Texture>(128, 128);
    float alpha = 0.5f;
    void onGui() override {
        tj::Gui& gui = world().gui();
        // Issued before depth is changed, so the box stays at 0 and sorts ahead of the texture at
        // -10.
        gui.box(tj::Rect{10, 10, 50, 50}, "box");
        gui.depth = -10;
        gui.color = glm::vec4(1.0f, 1.0f, 1.0f, alpha);
        const glm::ivec2 screen = world().screenSize();
        gui.drawTexture(tj::Rect{0, 0, static_cast<float>(screen.x), static_cast<float>(screen.y)}, texture);
        gui.color = glm::vec4(1.0f);
    }
};

TEST(GuiTest, TextureCommandsAndTheirLifetime) {
    tjtest::TestWorld t;
    auto& fade = t.world.createObject("fader").addComponent<FullScreenFade>();
    // Watches the texture without owning it, so it can expire once the last owner lets go.
    std::weak_ptr<tj::Texture> watch = fade.texture;
    t.step();
    const auto& gui = t.world.renderFrame().gui;
    ASSERT_EQ(gui.size(), 2u);
    EXPECT_EQ(gui[0].kind, tj::GuiCommand::Kind::Box);
    EXPECT_EQ(gui[0].text, "box");
    EXPECT_EQ(gui[1].kind, tj::GuiCommand::Kind::Texture);
    EXPECT_EQ(gui[1].texture, fade.texture);
    EXPECT_EQ(gui[1].rect.width, 768.0f);
    EXPECT_EQ(gui[1].rect.height, 1024.0f);
    EXPECT_EQ(gui[1].color, glm::vec4(1.0f, 1.0f, 1.0f, 0.5f));

    // Once nothing draws it, last frame's commands do not keep the texture alive.
    fade.enabled = false;
    // Drops the script's own reference. The script is disabled first, so onGui does not run again
    // with an empty texture; what could still own it is the previous frame's command.
    fade.texture.reset();
    t.step();
    EXPECT_TRUE(t.world.renderFrame().gui.empty());
    EXPECT_TRUE(watch.expired());
}

}  // namespace
