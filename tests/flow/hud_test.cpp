// The in-game display as it comes up with a game: its entry and button
// placed from the screen's edges (higher on a notched screen), what is drawn
// of it inside the screen and readable on a small phone, and the attempt
// number in the device's number format.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/clGameData.h"
#include "core/clGameRefs.h"
#include "core/clEngine.h"
#include "core/clSelector.h"
#include "flow/clGameManager.h"
#include "app/GameProbe.h"
#include "flow/clHUD.h"
#include "flow/clMenuCamera.h"
#include "platform/Camera.h"
#include "platform/Font.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/TextMesh.h"
#include "platform/Texture.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "support/ChooseAssists.h"
#include "support/GameSession.h"
#include "util/clAuxFunctions.h"
#include "support/TestFont.h"

namespace {

struct Case {
    const char* name;
    glm::ivec2 screen;
    float a, h;  // the aspect, and the orthographic size of the menu camera that draws the display
    bool notched;
};

bool under(const tj::SceneObject& aObject, const tj::SceneObject& aRoot) {
    for (const tj::SceneObject* o = &aObject; o; o = o->parent())
        if (o == &aRoot) return true;
    return false;
}

// An axis-aligned box; pixels (y up) or world units.
struct Box {
    glm::vec2 lo{1e9f}, hi{-1e9f};
    void add(glm::vec2 p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    bool empty() const { return lo.x > hi.x; }
};

// The screen pixels of a glyph's quad that its ink covers at least half
// of, counted from bottom to top of the ink.
float inkHeight(const tj::Texture& aAtlas, const tj::TextQuad& aQuad, float aQuadPixels) {
    const glm::vec2 size(aAtlas.width(), aAtlas.height());
    const glm::ivec2 lo(glm::floor(aQuad.uv[0] * size)), hi(glm::ceil(aQuad.uv[2] * size));
    int first = -1, last = -1;
    for (int row = lo.y; row < hi.y; ++row)
        for (int x = lo.x; x < hi.x; ++x)
            if (aAtlas.getPixel(x, row).a >= 0.5f) {
                if (first < 0) first = row;
                last = row;
                break;
            }
    if (first < 0 || hi.y <= lo.y) return 0.0f;
    return static_cast<float>(last - first + 1) * aQuadPixels / static_cast<float>(hi.y - lo.y);
}

// What the last frame drew of an object's tree: the sprites' quads and the
// glyphs of its text, in screen pixels, as the camera that drew them
// places them. `inks` gets the inked height of every glyph.
Box drawn(const tj::World& aWorld, const tj::SceneObject& aRoot, std::vector<float>* inks = nullptr) {
    const tj::RenderFrame& frame = aWorld.renderFrame();
    Box box;
    std::vector<tj::TextQuad> quads;
    for (const tj::CameraPass& pass : frame.passes) {
        const float ppu = pass.pixelRect.height / (2.0f * pass.camera->orthographicSize);
        for (uint32_t i = pass.first; i < pass.first + pass.count; ++i) {
            const tj::DrawItem& item = frame.items[i];
            if (!item.renderer || !under(item.renderer->object(), aRoot)) continue;
            auto onScreen = [&](const glm::vec3& p) { return glm::vec2(pass.camera->worldToScreenPoint(p)); };
            if (item.kind != tj::DrawItem::Kind::Text) {
                for (const glm::vec3& c : item.corners) box.add(onScreen(c));
                continue;
            }
            const tj::Texture* atlas = buildLabelQuads(tjtest::gameFont(), *item.text, item.model, ppu, quads);
            for (const tj::TextQuad& q : quads) {
                Box g;
                for (const glm::vec3& c : q.corners) g.add(onScreen(c));
                box.add(g.lo);
                box.add(g.hi);
                if (inks && atlas) inks->push_back(inkHeight(*atlas, q, g.hi.y - g.lo.y));
            }
        }
    }
    return box;
}

// The rows of the bar's gold inlay, in world y: the bright band in the
// middle column of its picture.
Box inlayOf(const tj::World& aWorld, const tj::SceneObject& aBar) {
    Box band;
    for (const tj::DrawItem& item : aWorld.renderFrame().items) {
        if (item.renderer != aBar.getComponent<tj::SpriteRenderer>() || !item.texture) continue;
        const tj::Texture& t = *item.texture;
        const float bottom = item.corners[0].y, top = item.corners[3].y;
        for (int row = 0; row < t.height(); ++row) {
            const glm::vec4 c = t.getPixel(t.width() / 2, row);
            if (c.a < 0.99f || c.r < 0.55f) continue;  // the walnut stays darker
            const float y = bottom + (top - bottom) * (static_cast<float>(row) + 0.5f) / static_cast<float>(t.height());
            band.add({item.corners[0].x, y});
        }
    }
    return band;
}

clHUD* hudOf() { return clGameRefs::pHUD ? clGameRefs::pHUD->pScript : nullptr; }

class HudLayout : public ::testing::TestWithParam<Case> {
protected:
    void TearDown() override { clMenuCamera::isIphoneX = false; }
};

TEST_P(HudLayout, EntryAndButtonStandFromTheEdges) {
    const Case& c = GetParam();
    clMenuCamera::isIphoneX = false;
    tjtest::GameSession s(std::string("hud-") + c.name, tj::DeviceType::Desktop, false, c.screen);
    ASSERT_TRUE(s.boot());
    ASSERT_TRUE(s.startGame());
    const clHUD* hud = clGameRefs::pHUD ? clGameRefs::pHUD->pScript : nullptr;
    ASSERT_TRUE(hud);
    EXPECT_EQ(clMenuCamera::isIphoneX, c.notched);
    const glm::vec3 entry = hud->pScore.pTransform->position();
    const glm::vec3 button = hud->pBtPause.pTransform->position();
    EXPECT_NEAR(entry.x, 0.18f - c.a * c.h, 1e-3f);
    EXPECT_NEAR(button.x, -0.47f + c.a * c.h, 1e-3f);
    EXPECT_NEAR(entry.y, c.notched ? 5.2f : 4.45f, 1e-4f);
    EXPECT_NEAR(button.y, c.notched ? 5.3f : 4.45f, 1e-4f);
    EXPECT_NEAR(hud->pBar->transform().position().y, c.notched ? 5.6f : 4.8f, 1e-4f);
    EXPECT_EQ(hud->pScore.pValue->text, "1");
}

// Starts a game and gives the bar a long-standing player's number, the
// widest its entry gets; null when no game started.
clHUD* startWithTheWidestNumber(tjtest::GameSession& s) {
    if (!s.startGame()) return nullptr;
    clHUD* hud = hudOf();
    if (!hud) return nullptr;
    clGameData::pProperties.pScore = 12345;
    hud->mUpdateValues();
    s.frame();
    return hud;
}

// Drawn inside the screen at the same distances from its edges, in the
// menu camera's units, at every shape the window allows; the number, even
// a long one, stays clear of the pause control and above the bar's inlay.
TEST_P(HudLayout, DrawnInsideTheScreenClearOfTheInlay) {
    const Case& c = GetParam();
    clMenuCamera::isIphoneX = false;
    tjtest::GameSession s(std::string("hud-drawn-") + c.name, tj::DeviceType::Desktop, false, c.screen);
    ASSERT_TRUE(s.boot());
    clHUD* hud = startWithTheWidestNumber(s);
    ASSERT_TRUE(hud);

    const tj::SceneObject& root = hud->object();
    const Box entry = drawn(s.world(), *root.child("Attempt"));
    const Box pegs = drawn(s.world(), *root.child("Pegs"));
    const Box restart = drawn(s.world(), *root.child("BtRestart"));
    const Box pause = drawn(s.world(), *root.child("BtPause"));
    ASSERT_FALSE(entry.empty() || pegs.empty() || restart.empty() || pause.empty());
    const glm::vec2 screen(c.screen);
    for (const Box* b : {&entry, &pegs, &restart, &pause}) {
        EXPECT_GE(b->lo.x, 0.0f);
        EXPECT_GE(b->lo.y, 0.0f);
        EXPECT_LE(b->hi.x, screen.x);
        EXPECT_LE(b->hi.y, screen.y);
    }
    // The same margins as on the design screen, where the entry stands
    // 0.18 from the left edge and the button's centre 0.47 from the right.
    const float ppu = screen.y / (2.0f * c.h);
    EXPECT_NEAR(entry.lo.x / ppu, 0.18f, 0.06f) << "left margin";
    EXPECT_NEAR((screen.x - (restart.lo.x + restart.hi.x) * 0.5f) / ppu, 0.47f, 0.01f) << "right margin";
    EXPECT_LT(entry.hi.x, pause.lo.x) << "the number runs into the pause control";
    EXPECT_LT(entry.hi.x, pegs.lo.x) << "the number runs into the pegs left";
    EXPECT_LT(pegs.hi.x, pause.lo.x) << "the pegs left run into the pause control";

    const Box inlay = inlayOf(s.world(), *hud->pBar);
    ASSERT_FALSE(inlay.empty());
    const tj::Camera& menu = *hud->pCamera;
    for (const Box* b : {&entry, &pegs}) {
        const float textBottom = menu.screenToWorldPoint(glm::vec3(0.0f, b->lo.y, 0.0f)).y;
        EXPECT_GT(textBottom, inlay.hi.y + 0.02f) << "the inlay runs through the text";
    }
}

bool overlap(const Box& a, const Box& b) {
    return a.lo.x < b.hi.x && b.lo.x < a.hi.x && a.lo.y < b.hi.y && b.lo.y < a.hi.y;
}

// With every assist on: the sign stays in the row with the pegs, and the
// undo and hint buttons inside the screen, apart from the bar's buttons,
// each other and every hole of the board (glows too).
TEST_P(HudLayout, AssistsDrawnInsideClearOfTheBoard) {
    const Case& c = GetParam();
    clMenuCamera::isIphoneX = false;
    tjtest::GameSession s(std::string("hud-assists-") + c.name, tj::DeviceType::Desktop, false, c.screen);
    ASSERT_TRUE(s.boot());
    tjtest::chooseAssists({true, true, true});
    clHUD* hud = startWithTheWidestNumber(s);
    ASSERT_TRUE(hud);

    const tj::SceneObject& root = hud->object();
    const Box entry = drawn(s.world(), *root.child("Attempt"));
    const Box pegs = drawn(s.world(), *root.child("Pegs"));
    const Box sign = drawn(s.world(), *root.child("Pegs")->child("Sign"));
    const Box pause = drawn(s.world(), *root.child("BtPause"));
    const Box restart = drawn(s.world(), *root.child("BtRestart"));
    const Box undo = drawn(s.world(), *root.child("BtUndo"));
    const Box hint = drawn(s.world(), *root.child("BtHint"));
    ASSERT_FALSE(entry.empty() || pegs.empty() || sign.empty() || undo.empty() || hint.empty());
    const glm::vec2 screen(c.screen);
    for (const Box* b : {&pegs, &undo, &hint}) {
        EXPECT_GE(b->lo.x, 0.0f);
        EXPECT_GE(b->lo.y, 0.0f);
        EXPECT_LE(b->hi.x, screen.x);
        EXPECT_LE(b->hi.y, screen.y);
    }
    EXPECT_LT(entry.hi.x, pegs.lo.x);
    EXPECT_LT(pegs.hi.x, pause.lo.x) << "the sign runs into the pause control";
    EXPECT_TRUE(overlap(sign, pegs));
    for (const Box* b : {&undo, &hint}) {
        EXPECT_FALSE(overlap(*b, pause));
        EXPECT_FALSE(overlap(*b, restart));
        EXPECT_LT(b->hi.y, pause.lo.y) << "under the bar's buttons";
    }
    EXPECT_FALSE(overlap(undo, hint));
    for (const clSelector* hole : tj::probe::engine()->pSelectors) {
        const Box h = drawn(s.world(), hole->object());
        ASSERT_FALSE(h.empty());
        EXPECT_FALSE(overlap(undo, h)) << "hole " << hole->pID;
        EXPECT_FALSE(overlap(hint, h)) << "hole " << hole->pID;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, HudLayout,
                         ::testing::Values(Case{"Design", {768, 1024}, 0.75f, 4.8f, false},
                                           Case{"Narrow", {600, 1000}, 0.6f, 4.8f, false},
                                           Case{"Notched", {500, 1000}, 0.5f, 5.6f, true},
                                           Case{"Phone16x9", {360, 640}, 0.5625f, 4.8f, false},
                                           Case{"Phone20x9", {1080, 2400}, 0.45f, 4.8f, false},
                                           Case{"Tall540", {540, 1000}, 0.54f, 4.8f, false},
                                           Case{"Tall450", {450, 1000}, 0.45f, 4.8f, false},
                                           Case{"Notched18x9", {1080, 2160}, 0.5f, 5.6f, true},
                                           Case{"NotchedX", {1125, 2436}, 1125.0f / 2436.0f, 5.6f, true},
                                           Case{"Tallest9x21", {900, 2100}, 9.0f / 21.0f, 4.8f, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// On a 360 x 640 phone the caption's capitals are inked at least 12 px
// tall and the number's digits at least 20 px.
TEST(Hud, ReadableOnASmallPhone) {
    clMenuCamera::isIphoneX = false;
    tjtest::GameSession s("hud-small", tj::DeviceType::Desktop, false, {360, 640});
    ASSERT_TRUE(s.boot());
    ASSERT_TRUE(s.startGame());
    const clHUD* hud = hudOf();
    ASSERT_TRUE(hud);
    auto tallest = [&](const char* entry, const char* name) {
        std::vector<float> inks;
        drawn(s.world(), *hud->object().child(entry)->child(name), &inks);
        return inks.empty() ? 0.0f : *std::max_element(inks.begin(), inks.end());
    };
    for (const char* entry : {"Attempt", "Pegs"}) {
        SCOPED_TRACE(entry);
        EXPECT_GE(tallest(entry, "Caption"), 12.0f);
        EXPECT_GE(tallest(entry, "Value"), 20.0f);
    }
}

TEST(Hud, FourDigitAttemptsShowTheGroupSeparator) {
    const std::string name = "hud-attempts";
    { tjtest::GameSession fresh(name); }
    // A seasoned player: tutorial seen, 1233 attempts behind them.
    const uint8_t profile[16] = {0x01, 0, 0, 0, 0x00, 0xD1, 0x04, 0, 0, 0x01, 0, 0, 0, 0, 0, 0};
    std::ofstream(tjtest::GameSession::saveDirFor(name) / "profiles.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(profile), sizeof profile);
    tjtest::GameSession s(name, tj::DeviceType::Desktop, true);
    ASSERT_TRUE(s.boot());
    ASSERT_TRUE(s.startGame());
    const clHUD* hud = clGameRefs::pHUD ? clGameRefs::pHUD->pScript : nullptr;
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->pScore.pNumber, 1234);
    EXPECT_EQ(hud->pScore.pValue->text, clAuxFunctions::mFormatValue(1234));
    EXPECT_NE(hud->pScore.pValue->text, "1234") << "grouped";
}

}  // namespace
