// The generated art: every texture the game loads is in the build's asset
// folder, decodes, has its size, and the looks read apart by shape and
// brightness, not by colour alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Texture.h"
#include "resources/ArtManifest.h"

namespace {

namespace fs = std::filesystem;

const fs::path kTextures = fs::path(TRIJUMP_ASSETS) / "Textures";

std::unique_ptr<tj::Texture> load(std::string_view name) {
    std::ifstream f(kTextures / (std::string(name) + ".png"), std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    auto texture = std::make_unique<tj::Texture>(1, 1);
    if (bytes.empty() || !texture->loadImage(bytes)) return nullptr;
    return texture;
}

std::string lookName(int set, int look) {
    return std::string(textures::kLooks[static_cast<size_t>(set)][static_cast<size_t>(look)]);
}

// Premultiplied colour at a point given in -1..1 from the sprite's centre.
glm::vec4 sample(const tj::Texture& t, float u, float v) {
    const int x = std::clamp(static_cast<int>((u + 1.0f) * 0.5f * static_cast<float>(t.width())), 0, t.width() - 1);
    const int y = std::clamp(static_cast<int>((v + 1.0f) * 0.5f * static_cast<float>(t.height())), 0, t.height() - 1);
    const glm::vec4 c = t.getPixel(x, y);
    return {glm::vec3(c) * c.a, c.a};
}

float difference(const glm::vec4& a, const glm::vec4& b) {
    const glm::vec4 d = glm::abs(a - b);
    return d.r + d.g + d.b + d.a;
}

// Mean premultiplied colour of the disc of the given radius at the centre.
glm::vec4 centreMean(const tj::Texture& t, float radius) {
    glm::vec4 sum(0.0f);
    int n = 0;
    for (float v = -radius; v <= radius; v += 0.02f)
        for (float u = -radius; u <= radius; u += 0.02f)
            if (u * u + v * v <= radius * radius) {
                sum += sample(t, u, v);
                ++n;
            }
    return sum / static_cast<float>(n);
}

TEST(ArtTest, EveryTextureExistsDecodesAndHasItsSize) {
    struct Case {
        std::string name;
        int width, height;
    };
    std::vector<Case> cases = {{std::string(textures::kBoard), 1536, 2048},
                               {std::string(textures::kGrid), 1536, 1536},
                               {std::string(textures::kHighlight), 256, 256},
                               {std::string(textures::kHighlightTarget), 256, 256},
                               {std::string(textures::kChip), 32, 32},
                               {std::string(textures::kSpark), 32, 32}};
    for (int set = 0; set < 2; ++set)
        for (int look = 0; look < 6; ++look) cases.push_back({lookName(set, look), 192, 192});
    // The rest of the manifest: there and decodable, whatever its size.
    for (std::string_view name : textures::kAll)
        if (std::none_of(cases.begin(), cases.end(), [&](const Case& c) { return c.name == name; }))
            cases.push_back({std::string(name), 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto t = load(c.name);
        ASSERT_NE(t, nullptr) << "missing or undecodable";
        if (c.width == 0) continue;
        EXPECT_EQ(t->width(), c.width);
        EXPECT_EQ(t->height(), c.height);
    }
}

TEST(ArtTest, BoardIsOpaqueAndLooksHaveClearCornersAndSolidCentres) {
    const auto board = load(textures::kBoard);
    ASSERT_NE(board, nullptr);
    for (float u : {-0.999f, 0.0f, 0.999f})
        for (float v : {-0.999f, 0.0f, 0.999f}) EXPECT_EQ(sample(*board, u, v).a, 1.0f);

    for (int set = 0; set < 2; ++set)
        for (int look = 0; look < 6; ++look) {
            SCOPED_TRACE(lookName(set, look));
            const auto t = load(lookName(set, look));
            ASSERT_NE(t, nullptr);
            // The whole border is clear, so a scaled or rotated look never shows a square edge.
            for (int i = 0; i < t->width(); ++i) {
                ASSERT_EQ(t->getPixel(i, 0).a, 0.0f);
                ASSERT_EQ(t->getPixel(i, t->height() - 1).a, 0.0f);
                ASSERT_EQ(t->getPixel(0, i).a, 0.0f);
                ASSERT_EQ(t->getPixel(t->width() - 1, i).a, 0.0f);
            }
            EXPECT_GT(centreMean(*t, 0.3f).a, 0.95f);
        }
}

TEST(ArtTest, PiecesFillTheirHolesAndTheTwoSetsDiffer) {
    glm::vec4 empty[2], full[2];
    for (int set = 0; set < 2; ++set) {
        const auto e = load(lookName(set, 0));
        const auto f = load(lookName(set, 3));
        ASSERT_TRUE(e && f);
        empty[set] = centreMean(*e, 0.3f);
        full[set] = centreMean(*f, 0.3f);
        // An empty hole is dark; a piece in it is clearly lighter.
        const float emptyLuma = empty[set].r + empty[set].g + empty[set].b;
        const float fullLuma = full[set].r + full[set].g + full[set].b;
        EXPECT_LT(emptyLuma, 0.45f) << "set " << set;
        EXPECT_GT(fullLuma, emptyLuma + 0.6f) << "set " << set;
    }
    EXPECT_GT(difference(full[0], full[1]), 0.3f);
    // The holes differ too: every look of one set differs from the other's somewhere.
    for (int look = 0; look < 6; ++look) {
        const auto a = load(lookName(0, look));
        const auto b = load(lookName(1, look));
        ASSERT_TRUE(a && b);
        float most = 0.0f;
        for (float r = 0.0f; r < 0.95f; r += 0.05f) most = std::max(most, difference(sample(*a, r, r * 0.3f), sample(*b, r, r * 0.3f)));
        EXPECT_GT(most, 0.3f) << lookName(1, look);
    }
}

// Walks the rim's circle: a selected or target rim is a closed, bright ring;
// a refused one is a darker ring broken into dashes, so the looks differ in
// shape and brightness as well as hue.
TEST(ArtTest, RimsDifferFromIdleByShapeAndBrightness) {
    constexpr int kSteps = 360;
    for (int set = 0; set < 2; ++set)
        for (int base : {0, 3}) {
            const auto idle = load(lookName(set, base));
            const auto valid = load(lookName(set, base + 1));
            const auto invalid = load(lookName(set, base + 2));
            ASSERT_TRUE(idle && valid && invalid);
            SCOPED_TRACE(lookName(set, base));
            // The rim's radius: where the valid look differs most from idle on the right.
            float rimR = 0.0f, best = 0.0f;
            for (float r = 0.6f; r < 0.95f; r += 0.005f) {
                const float d = difference(sample(*valid, r, 0.0f), sample(*idle, r, 0.0f));
                if (d > best) best = d, rimR = r;
            }
            ASSERT_GT(best, 0.5f);

            int validMarked = 0, invalidMarked = 0;
            float validLuma = 0.0f, invalidLuma = 0.0f;
            for (int i = 0; i < kSteps; ++i) {
                const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kSteps;
                const float u = rimR * std::cos(a), v = rimR * std::sin(a);
                const glm::vec4 ci = sample(*idle, u, v), cv = sample(*valid, u, v), cx = sample(*invalid, u, v);
                validMarked += difference(cv, ci) > 0.25f;
                invalidMarked += difference(cx, ci) > 0.25f;
                validLuma += cv.r + cv.g + cv.b;
                invalidLuma += cx.r + cx.g + cx.b;
            }
            EXPECT_EQ(validMarked, kSteps) << "a valid rim is closed";
            EXPECT_GT(invalidMarked, kSteps / 3) << "a refused rim is drawn";
            EXPECT_LT(invalidMarked, kSteps * 4 / 5) << "a refused rim has gaps";
            EXPECT_GT(validLuma, invalidLuma * 2.0f) << "a valid rim is the brighter";
        }
}

TEST(ArtTest, GlowAndParticlesArePaleWithSoftClearEdges) {
    for (std::string_view name : {textures::kHighlight, textures::kHighlightTarget, textures::kSpark, textures::kChip}) {
        SCOPED_TRACE(name);
        const auto t = load(name);
        ASSERT_NE(t, nullptr);
        int solid = 0;
        for (int y = 0; y < t->height(); ++y)
            for (int x = 0; x < t->width(); ++x) {
                const glm::vec4 c = t->getPixel(x, y);
                if (x == 0 || y == 0 || x == t->width() - 1 || y == t->height() - 1) {
                    ASSERT_EQ(c.a, 0.0f);
                }
                if (c.a > 0.5f) {
                    ++solid;
                    // Pale enough that a tint in code sets the colour.
                    EXPECT_GT(std::min({c.r, c.g, c.b}), 0.5f);
                }
            }
        EXPECT_GT(solid, 0);
    }
    // The glow falls off from its centre.
    const auto glow = load(textures::kHighlight);
    ASSERT_NE(glow, nullptr);
    EXPECT_GT(sample(*glow, 0.0f, 0.0f).a, 0.9f);
    EXPECT_GT(sample(*glow, 0.3f, 0.0f).a, sample(*glow, 0.6f, 0.0f).a);
    EXPECT_GT(sample(*glow, 0.6f, 0.0f).a, sample(*glow, 0.9f, 0.0f).a);
    // The target's is a ring: solid on its circle all round, lighter inside
    // and fading outside.
    const auto ring = load(textures::kHighlightTarget);
    ASSERT_NE(ring, nullptr);
    for (int i = 0; i < 36; ++i) {
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / 36.0f;
        EXPECT_GT(sample(*ring, 0.5f * std::cos(a), 0.5f * std::sin(a)).a, 0.9f) << i * 10 << " degrees";
    }
    EXPECT_LT(sample(*ring, 0.0f, 0.0f).a, 0.5f);
    EXPECT_GT(sample(*ring, 0.62f, 0.0f).a, sample(*ring, 0.8f, 0.0f).a);
}

}  // namespace
