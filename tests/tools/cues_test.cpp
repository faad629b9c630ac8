// The board's cues as a player sees them on a small phone (360 x 640): a
// hole a selected peg can reach, the selected peg, and a refused peg or
// hole must each stand out from what the hole shows without the cue, and
// the cues shown together must stand apart from each other, by brightness
// and shape rather than by hue, so that they survive colour blindness.
//
// Method: the real game is played through the headless backend with real
// clicks; the frame's draw list (the main camera's quads, textures and
// tints, in drawing order) is composited in software over a crop around the
// hole, at the screen's own pixel size, each pixel a 4 x 4 box-filtered
// average, with straight-alpha "over" blending as the window's renderer
// does. Each pixel's colour is then seen with normal vision and through
// the Machado, Oliveira and Fernandes (2009) simulations of protanopia,
// deuteranopia and tritanopia at full severity (3 x 3 matrices on linear
// RGB), and its relative luminance taken as in WCAG 2
// (0.2126 R + 0.7152 G + 0.0722 B of linear RGB). Two pictures of a hole
// stand apart where, pixel by pixel, their contrast ratio
// (L1 + 0.05) / (L2 + 0.05) reaches 3:1 (WCAG's figure for graphics that
// must be seen). A cue passes when such pixels cover at least a tenth of
// the hole's zone (a disc of 1.2 look radii: the look and the glow just
// around it), in its dimmest moment (the pulse and the shake are sampled
// over their whole course).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/Autoplay.h"
#include "app/GameProbe.h"
#include "core/clEngine.h"
#include "core/clGameData.h"
#include "core/clSelector.h"
#include "platform/Camera.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/Texture.h"
#include "platform/World.h"
#include "support/GameSession.h"

namespace {

constexpr glm::ivec2 kPhone{360, 640};
constexpr float kZoneRadius = 1.2f;   // in look radii
constexpr double kContrast = 3.0;     // WCAG 2, graphical objects
constexpr double kShare = 0.10;       // of the zone

// --- vision ------------------------------------------------------------------

using Matrix = std::array<std::array<double, 3>, 3>;

struct Vision {
    const char* name;
    Matrix m;
};

const Vision kVisions[] = {
    {"normal vision", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia", {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia", {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia", {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
};

double linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

double luminance(const glm::vec3& srgb, const Vision& v) {
    const double rgb[3] = {linear(srgb.r), linear(srgb.g), linear(srgb.b)};
    double seen[3];
    for (int i = 0; i < 3; ++i)
        seen[i] = std::clamp(v.m[i][0] * rgb[0] + v.m[i][1] * rgb[1] + v.m[i][2] * rgb[2], 0.0, 1.0);
    return 0.2126 * seen[0] + 0.7152 * seen[1] + 0.0722 * seen[2];
}

double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// --- the frame, composited -----------------------------------------------------

// A square of screen pixels around a hole, sRGB.
struct Crop {
    int side = 0;
    float radius = 0.0f;  // the look's radius in pixels
    std::vector<glm::vec3> pixels;
    const glm::vec3& at(int x, int y) const { return pixels[static_cast<size_t>(y * side + x)]; }
};

// Bilinear, straight alpha; v = 0 is the texture's first (bottom) row.
glm::vec4 sampleTexture(const tj::Texture& t, glm::vec2 uv) {
    const float x = uv.x * static_cast<float>(t.width()) - 0.5f, y = uv.y * static_cast<float>(t.height()) - 0.5f;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto texel = [&](int tx, int ty) {
        return t.getPixel(std::clamp(tx, 0, t.width() - 1), std::clamp(ty, 0, t.height() - 1));
    };
    return glm::mix(glm::mix(texel(x0, y0), texel(x0 + 1, y0), fx), glm::mix(texel(x0, y0 + 1), texel(x0 + 1, y0 + 1), fx), fy);
}

const tj::CameraPass* mainPass(const tj::RenderFrame& frame) {
    for (const tj::CameraPass& pass : frame.passes)
        if (pass.camera == tj::Camera::main()) return &pass;
    return nullptr;
}

// The draw item of a hole's empty-hole sprite (always drawn under its looks):
// where the hole is and how big its looks are.
const tj::DrawItem* underlayOf(const tj::RenderFrame& frame, const clSelector& hole) {
    const tj::SceneObject* set = hole.pPieceSet[static_cast<size_t>(hole.pSetIDX)].pParent;
    const tj::SceneObject* under = set ? set->child("Hole") : nullptr;
    const tj::SpriteRenderer* sprite = under ? under->getComponent<tj::SpriteRenderer>() : nullptr;
    for (const tj::DrawItem& item : frame.items)
        if (item.renderer == sprite) return &item;
    return nullptr;
}

Crop render(tj::World& world, int holeId) {
    Crop crop;
    const tj::RenderFrame& frame = world.renderFrame();
    const tj::CameraPass* pass = mainPass(frame);
    const clEngine* engine = tj::probe::engine();
    if (!pass || !engine) return crop;
    const tj::DrawItem* under = underlayOf(frame, *engine->pSelectors[static_cast<size_t>(holeId)]);
    if (!under) return crop;
    const glm::mat4 toWorld = glm::inverse(pass->viewProjection);
    const tj::Rect rect = pass->pixelRect;
    auto worldAt = [&](glm::vec2 pixel) {
        const glm::vec2 ndc((pixel.x - rect.x) / rect.width * 2.0f - 1.0f, (pixel.y - rect.y) / rect.height * 2.0f - 1.0f);
        return glm::vec2(toWorld * glm::vec4(ndc, 0.0f, 1.0f));
    };
    auto pixelOf = [&](glm::vec3 at) {
        const glm::vec4 ndc = pass->viewProjection * glm::vec4(at, 1.0f);
        return glm::vec2(rect.x + (ndc.x + 1.0f) * 0.5f * rect.width, rect.y + (ndc.y + 1.0f) * 0.5f * rect.height);
    };
    const glm::vec2 centre = pixelOf((under->corners[0] + under->corners[2]) * 0.5f);
    crop.radius = glm::length(pixelOf(under->corners[1]) - pixelOf(under->corners[0])) * 0.5f;
    const int half = static_cast<int>(std::ceil(crop.radius * kZoneRadius)) + 1;
    crop.side = 2 * half;
    const glm::vec2 origin = glm::floor(centre) - glm::vec2(static_cast<float>(half));

    // The quads that reach the crop, in drawing order.
    const glm::vec2 lo = worldAt(origin), hi = worldAt(origin + glm::vec2(static_cast<float>(crop.side)));
    std::vector<const tj::DrawItem*> items;
    for (uint32_t i = pass->first; i < pass->first + pass->count; ++i) {
        const tj::DrawItem& item = frame.items[i];
        if (item.kind == tj::DrawItem::Kind::Text) continue;
        glm::vec2 a(1e9f), b(-1e9f);
        for (const glm::vec3& c : item.corners) a = glm::min(a, glm::vec2(c)), b = glm::max(b, glm::vec2(c));
        if (b.x < std::min(lo.x, hi.x) || a.x > std::max(lo.x, hi.x) || b.y < std::min(lo.y, hi.y) || a.y > std::max(lo.y, hi.y))
            continue;
        items.push_back(&item);
    }

    constexpr int kSub = 4;
    crop.pixels.assign(static_cast<size_t>(crop.side * crop.side), glm::vec3(0.0f));
    for (int y = 0; y < crop.side; ++y)
        for (int x = 0; x < crop.side; ++x) {
            glm::vec3 sum(0.0f);
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx) {
                    const glm::vec2 p = worldAt(origin + glm::vec2(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSub,
                                                                   static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSub));
                    glm::vec3 dst = glm::vec3(pass->background);
                    for (const tj::DrawItem* item : items) {
                        // Quads are turned and scaled rectangles: p = c0 + s (c1 - c0) + t (c3 - c0).
                        const glm::vec2 c0(item->corners[0]), e1 = glm::vec2(item->corners[1]) - c0,
                                        e2 = glm::vec2(item->corners[3]) - c0;
                        const float det = e1.x * e2.y - e1.y * e2.x;
                        if (std::abs(det) < 1e-12f) continue;
                        const glm::vec2 d = p - c0;
                        const float s = (d.x * e2.y - d.y * e2.x) / det, t = (e1.x * d.y - e1.y * d.x) / det;
                        if (s < 0.0f || s > 1.0f || t < 0.0f || t > 1.0f) continue;
                        glm::vec4 src = item->color;
                        if (item->texture) {
                            const glm::vec2 uv = item->uv[0] + s * (item->uv[1] - item->uv[0]) + t * (item->uv[3] - item->uv[0]);
                            src *= sampleTexture(*item->texture, uv);
                        }
                        const float a = std::clamp(src.a, 0.0f, 1.0f);
                        dst = glm::vec3(src) * a + dst * (1.0f - a);
                    }
                    sum += dst;
                }
            crop.pixels[static_cast<size_t>(y * crop.side + x)] = glm::clamp(sum / static_cast<float>(kSub * kSub), 0.0f, 1.0f);
        }
    return crop;
}

// Share of the zone where the two pictures (centred on their holes) stand
// at least 3:1 apart for this vision.
double shareApart(const Crop& a, const Crop& b, const Vision& v) {
    const int side = std::min(a.side, b.side);
    const float radius = std::min(a.radius, b.radius) * kZoneRadius;
    int zone = 0, apart = 0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - static_cast<float>(side) * 0.5f;
            const float dy = static_cast<float>(y) + 0.5f - static_cast<float>(side) * 0.5f;
            if (dx * dx + dy * dy > radius * radius) continue;
            ++zone;
            const int ax = x + (a.side - side) / 2, ay = y + (a.side - side) / 2;
            const int bx = x + (b.side - side) / 2, by = y + (b.side - side) / 2;
            if (contrast(luminance(a.at(ax, ay), v), luminance(b.at(bx, by), v)) >= kContrast) ++apart;
        }
    return zone > 0 ? static_cast<double>(apart) / zone : 0.0;
}

// --- the game ----------------------------------------------------------------

// The board waits for a touch: not moving a peg, no refusal showing (it
// holds every hole's input off).
bool takesInput() {
    const clEngine* e = tj::probe::engine();
    if (!e || e->pPrgCtrl != clEngine::enPrgCtrl::Process ||
        (e->pProcess != clEngine::enProcess::GetSource && e->pProcess != clEngine::enProcess::GetTarget))
        return false;
    for (const clSelector* hole : e->pSelectors)
        if (!hole || !hole->pEnabled) return false;
    return true;
}

int holeAt(const clEngine::stCell& cell) {
    for (int id = 0; id < clEngine::cNUMBER_OF_SELECTORS; ++id)
        if (clEngine::cSEL_MATRIX[static_cast<size_t>(id)] == cell) return id;
    return -1;
}

bool isFull(int hole) { return (tj::probe::board(*tj::probe::engine()) >> hole & 1u) != 0; }

// One cue to check: the pictures of it (over its course) against the
// pictures it must stand apart from.
struct Check {
    std::string what;
    std::vector<Crop> cue;
    std::vector<Crop> against;
};

void expectApart(const Check& c) {
    ASSERT_FALSE(c.cue.empty()) << c.what;
    ASSERT_FALSE(c.against.empty()) << c.what;
    for (const Vision& v : kVisions) {
        double worst = 1.0;
        for (const Crop& a : c.cue)
            for (const Crop& b : c.against) worst = std::min(worst, shareApart(a, b, v));
        EXPECT_GE(worst, kShare) << c.what << ", " << v.name << ": only " << worst * 100.0
                                 << "% of the hole's zone stands 3:1 apart";
    }
}

// Plays the opening of the game in progress, showing every cue, and checks
// them; leaves the board taking input.
void checkCues(tjtest::GameSession& game) {
    tj::World& world = game.world();
    clEngine* engine = tj::probe::engine();
    ASSERT_NE(engine, nullptr);

    // The opening: the peg that starts the winning line, and where it goes.
    int target = -1;
    const int source = tj::Autoplay::pickMove(tj::probe::board(*engine), tj::Autoplay::Goal::Win, target);
    ASSERT_GE(source, 0);
    int otherPeg = -1;  // a peg that cannot go there: refused while the source is selected
    for (int id = 0; id < clEngine::cNUMBER_OF_SELECTORS && otherPeg < 0; ++id) {
        bool movable = false;
        for (const clEngine::stCell& c : engine->pAvailableSources) movable |= holeAt(c) == id;
        if (isFull(id) && !movable) otherPeg = id;
    }
    ASSERT_GE(otherPeg, 0);

    // What the three holes show without a cue.
    game.frames(2);
    const Crop idleTarget = render(world, target);
    const Crop idlePeg = render(world, otherPeg);
    const Crop idleSource = render(world, source);
    ASSERT_GT(idleTarget.side, 0);

    // The source selected: it wobbles, its targets pulse. Both are sampled
    // over a whole pulse (0.8 s) and a whole swing (0.75 s x 2).
    ASSERT_TRUE(game.clickHole(source));
    ASSERT_EQ(engine->pProcess, clEngine::enProcess::GetTarget);
    Check targetCue{"a reachable hole against the same hole idle", {}, {idleTarget}};
    Check selectedCue{"the selected peg against the same peg idle", {}, {idleSource}};
    for (int i = 0; i < 24; ++i) {
        game.frames(4);
        targetCue.cue.push_back(render(world, target));
        selectedCue.cue.push_back(render(world, source));
    }

    // Another peg touched meanwhile: refused (0.5 s of shake).
    ASSERT_TRUE(game.clickHole(otherPeg));
    Check refusedPeg{"a refused peg against the same peg idle", {}, {idlePeg}};
    Check refusedPegVsSelected{"a refused peg against the selected peg", {}, selectedCue.cue};
    for (int i = 0; i < 9; ++i) {
        refusedPeg.cue.push_back(render(world, otherPeg));
        game.frames(3);
    }
    refusedPegVsSelected.cue = refusedPeg.cue;
    ASSERT_TRUE(game.until(takesInput));

    // The jump, then a peg selected on the new board and an empty hole it
    // cannot reach touched: refused while the peg's targets pulse.
    ASSERT_TRUE(game.clickHole(target));
    ASSERT_TRUE(game.until([] { return takesInput() && tj::probe::engine()->pProcess == clEngine::enProcess::GetSource; }));
    game.frames(90);  // the removal burst has played out
    int peg = -1, reach = -1, stray = -1;
    const std::vector<clEngine::stCell> sources = engine->pAvailableSources;
    for (const clEngine::stCell& c : sources) {
        const int id = holeAt(c);
        ASSERT_TRUE(game.clickHole(id));
        std::vector<int> targets;
        for (const clEngine::stCell& t : engine->pSource.pTargets) targets.push_back(holeAt(t));
        for (int e = 0; e < clEngine::cNUMBER_OF_SELECTORS && stray < 0; ++e)
            if (!isFull(e) && std::find(targets.begin(), targets.end(), e) == targets.end()) stray = e;
        if (stray >= 0) {
            peg = id;
            reach = targets.front();
            break;
        }
        ASSERT_TRUE(game.clickHole(id));  // unselected again
    }
    ASSERT_GE(peg, 0) << "no selectable peg leaves an empty hole out of reach";
    game.frames(2);
    const Crop idleStray = render(world, stray);
    ASSERT_TRUE(game.clickHole(stray));
    Check refusedHole{"a refused hole against the same hole idle", {}, {idleStray}};
    Check refusedHoleVsTarget{"a refused hole against a reachable hole", {}, {}};
    for (int i = 0; i < 9; ++i) {
        refusedHole.cue.push_back(render(world, stray));
        refusedHoleVsTarget.against.push_back(render(world, reach));
        game.frames(3);
    }
    refusedHoleVsTarget.cue = refusedHole.cue;

    for (const Check* c : {&targetCue, &selectedCue, &refusedPeg, &refusedPegVsSelected, &refusedHole, &refusedHoleVsTarget})
        expectApart(*c);
    ASSERT_TRUE(game.until(takesInput));
}

int pieceSet() {
    const clEngine* e = tj::probe::engine();
    return e && e->pSelectors[0] ? e->pSelectors[0]->pSetIDX : -1;
}

}  // namespace

// Both piece sets (marbles in cups, pegs in drilled holes); a game starts
// with one of them at random, so the board is restarted until the other
// one comes.
TEST(CuesTest, TargetsSelectionAndRefusalsStandOutInEveryVision) {
    tjtest::GameSession game("cues", tj::DeviceType::Desktop, false, kPhone);
    ASSERT_TRUE(game.boot());
    ASSERT_TRUE(game.startGame());
    const int first = pieceSet();
    ASSERT_GE(first, 0);
    {
        SCOPED_TRACE("piece set " + std::to_string(first));
        checkCues(game);
    }
    for (int restarts = 0; pieceSet() == first; ++restarts) {
        ASSERT_LT(restarts, 20) << "the other piece set never came";
        const auto restart = tj::probe::hudButtonOnScreen("BtRestart");
        ASSERT_TRUE(restart);
        const int attempt = clGameData::pProperties.pScore;
        game.tap(*restart);
        ASSERT_TRUE(game.until([attempt] { return clGameData::pProperties.pScore > attempt && takesInput(); }));
    }
    SCOPED_TRACE("piece set " + std::to_string(pieceSet()));
    checkCues(game);
}
