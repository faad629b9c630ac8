// The assets packed for the web page (tools/pack_web.cpp), read by the
// game's own loaders: every texture the game loads is there, at three
// quarters of its drawn size and looking as the drawn one does scaled
// down, JPEG only where nothing is see-through; every sound is there with
// its length and its sound; the cut-down font (the whole one on a machine
// without fontTools) lays out every character the game draws exactly as
// the whole font does.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "platform/Audio.h"
#include "platform/Font.h"
#include "platform/Resources.h"
#include "platform/World.h"
#include "resources/ArtManifest.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDrawn = TRIJUMP_ASSETS;
const fs::path kPacked = TRIJUMP_WEB_ASSETS;

// The colour a part of the texture shows from afar (x0..x1, y0..y1 in 0..1
// of its size, pixels counted by how much of them is inside): light
// averaged as light (linear, weighted by cover), given back in the
// picture's own terms.
glm::vec4 average(const tj::Texture& t, float x0, float y0, float x1, float y1) {
    const auto span = [](float a, float b, int size, auto&& each) {
        a *= static_cast<float>(size), b *= static_cast<float>(size);
        for (int i = static_cast<int>(a); i < std::min(size, static_cast<int>(std::ceil(b))); ++i)
            each(i, std::min(b, static_cast<float>(i + 1)) - std::max(a, static_cast<float>(i)));
    };
    glm::vec4 sum(0.0f);
    float weight = 0.0f;
    span(y0, y1, t.height(), [&](int y, float wy) {
        span(x0, x1, t.width(), [&](int x, float wx) {
            const glm::vec4 c = t.getPixel(x, y);
            sum += glm::vec4(glm::pow(glm::vec3(c), glm::vec3(2.2f)) * c.a, c.a) * wx * wy;
            weight += wx * wy;
        });
    });
    sum /= weight;
    const glm::vec3 light = sum.a > 0.0f ? glm::vec3(sum) / sum.a : glm::vec3(0.0f);
    return glm::vec4(glm::pow(light, glm::vec3(1.0f / 2.2f)) * sum.a, sum.a);
}

TEST(WebAssets, EveryTextureIsThereSmallerAndLooksTheSame) {
    tjtest::TestWorld drawnWorld, packedWorld;
    drawnWorld.world.resources().setAssetRoot(kDrawn.string());
    packedWorld.world.resources().setAssetRoot(kPacked.string());
    for (std::string_view name : textures::kAll) {
        SCOPED_TRACE(std::string(name));
        const std::string path = "Textures/" + std::string(name);
        const tj::TextureRef drawn = drawnWorld.world.resources().loadTexture(path);
        const tj::TextureRef packed = packedWorld.world.resources().loadTexture(path);
        ASSERT_NE(drawn, nullptr);
        ASSERT_NE(packed, nullptr);
        EXPECT_EQ(packed->width(), std::lround(drawn->width() * 0.75));
        EXPECT_EQ(packed->height(), std::lround(drawn->height() * 0.75));

        bool seeThrough = false;
        for (size_t i = 3; i < drawn->rgba().size(); i += 4) seeThrough = seeThrough || drawn->rgba()[i] != 255;
        EXPECT_EQ(fs::exists(kPacked / (path + ".jpg")), !seeThrough);
        EXPECT_NE(fs::exists(kPacked / (path + ".png")), fs::exists(kPacked / (path + ".jpg")));

        // Patches of 8 drawn pixels (6 packed), a few pixels on a phone:
        // the same colour and cover in both, within what the eye cannot tell.
        float worst = 0.0f, total = 0.0f;
        int patches = 0;
        const float w = static_cast<float>(drawn->width()), h = static_cast<float>(drawn->height());
        for (int y = 0; y + 8 <= drawn->height(); y += 8)
            for (int x = 0; x + 8 <= drawn->width(); x += 8) {
                const float x0 = static_cast<float>(x) / w, x1 = static_cast<float>(x + 8) / w;
                const float y0 = static_cast<float>(y) / h, y1 = static_cast<float>(y + 8) / h;
                const glm::vec4 d = glm::abs(average(*drawn, x0, y0, x1, y1) - average(*packed, x0, y0, x1, y1));
                worst = std::max({worst, d.r, d.g, d.b, d.a});
                total += std::max({d.r, d.g, d.b, d.a});
                ++patches;
            }
        // Sharp edges and the JPEG's colour blocks move a few levels at
        // most; a picture shifted, flipped or with dark fringes moves many.
        EXPECT_LT(worst, 16.0f / 255.0f);
        EXPECT_LT(total / static_cast<float>(patches), 1.5f / 255.0f);
    }
}

TEST(WebAssets, EverySoundIsThereWithItsLengthAndItsSound) {
    for (const char* folder : {"Sounds", "Musics"}) {
        tjtest::TestWorld drawnWorld, packedWorld;
        drawnWorld.world.resources().setAssetRoot(kDrawn.string());
        packedWorld.world.resources().setAssetRoot(kPacked.string());
        const auto drawn = drawnWorld.world.resources().loadAllAudio(folder);
        const auto packed = packedWorld.world.resources().loadAllAudio(folder);
        ASSERT_FALSE(drawn.empty()) << folder;
        ASSERT_EQ(packed.size(), drawn.size()) << folder;
        for (size_t i = 0; i < drawn.size(); ++i) {
            SCOPED_TRACE(drawn[i]->name);
            const tj::AudioClip& want = *drawn[i];
            const tj::AudioClip& got = *packed[i];
            EXPECT_EQ(got.name, want.name);
            EXPECT_EQ(got.channels, want.channels);
            EXPECT_EQ(got.frames(), want.frames());
            while (got.decodedFrames() < got.frames()) got.decodeTo(got.frames());
            double signal = 0.0, noise = 0.0;
            for (size_t k = 0; k < want.pcm.size(); ++k) {
                const double w = want.sample(k), e = got.sample(k) - w;
                signal += w * w;
                noise += e * e;
            }
            EXPECT_GT(10.0 * std::log10(signal / std::max(noise, 1e-12)), 12.0) << "dB of sound over the coding's noise";
        }
    }
}

TEST(WebAssets, TheCutFontLaysOutEveryCharacterAsTheWholeOne) {
    std::string error;
    const auto whole = tj::Font::load((kDrawn / "fonts/DejaVuSans.ttf").string(), error);
    ASSERT_NE(whole, nullptr) << error;
    const auto cut = tj::Font::load((kPacked / "fonts/DejaVuSans.ttf").string(), error);
    ASSERT_NE(cut, nullptr) << error;

    // Every character the font draws alone, then every ordered pair of
    // printable ASCII side by side, so that each kerning pair counts.
    std::string text;
    for (char32_t cp = 0xA0; cp <= 0xFF; ++cp) text += {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
    for (const char* mark : {"\u2013", "\u2014", "\u2018", "\u2019", "\u201C", "\u201D", "\u2026", "\u202F"}) text += mark;
    for (char a = 0x20; a <= 0x7E; ++a)
        for (char b = 0x20; b <= 0x7E; ++b) text += {a, b};
    tj::TextLayout wholeLayout, cutLayout;
    whole->layout(text, 40.0f, tj::TextAlignment::Left, 1.0f, 0.0f, wholeLayout);
    cut->layout(text, 40.0f, tj::TextAlignment::Left, 1.0f, 0.0f, cutLayout);
    ASSERT_EQ(cutLayout.quads.size(), wholeLayout.quads.size());
    EXPECT_EQ(cutLayout.size, wholeLayout.size);
    for (size_t i = 0; i < wholeLayout.quads.size(); ++i) {
        ASSERT_EQ(cutLayout.quads[i].min, wholeLayout.quads[i].min) << "glyph " << i;
        ASSERT_EQ(cutLayout.quads[i].max, wholeLayout.quads[i].max) << "glyph " << i;
    }
}

}  // namespace
