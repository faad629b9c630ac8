// Which file a texture asset comes from: its PNG, or its JPEG when there is
// no PNG (the web page's pictures without transparency), and a warning
// when there is neither.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <stb_image_write.h>

#include "TestWorld.h"
#include "platform/Files.h"
#include "platform/Resources.h"
#include "platform/Texture.h"
#include "platform/World.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Checks which picture file a texture is loaded from when a PNG, a JPEG, both or neither lie under
// the asset root. The helpers make 8 by 8 pictures of one colour, the PNG red and the JPEG blue,
// so a single pixel tells which file was read. Each case writes its files first, then loads by a
// path without extension and looks at the texture and the log.
Bytes png(const glm::vec4& colour) {
    tj::Texture t(8, 8);
    t.fill(colour);
    return t.encodeToPNG();
}

Bytes jpeg(uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> rgb;
    for (int i = 0; i < 8 * 8; ++i) rgb.insert(rgb.end(), {r, g, b});
    Bytes out;
    stbi_write_jpg_to_func(
        [](void* context, void* data, int size) {
            // The encoder may hand over its output in several pieces, so each is appended to the
            // vector passed as context.
            auto* o = static_cast<Bytes*>(context);
            o->insert(o->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &out, 8, 8, 3, rgb.data(), 95);
    return out;
}

TEST(TextureAsset, ThePngOrElseTheJpeg) {
    struct Case {
        const char* name;
        bool png, jpg;
        const char* found;  // "png", "jpg" or null: none, with a warning
    };
    const Case cases[] = {
        {"a PNG only", true, false, "png"},
        {"a JPEG only", false, true, "jpg"},
        {"both: the PNG", true, true, "png"},
        {"neither", false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder and, below, a new world for each case keep earlier files, cached textures
        // and log lines out of it.
        const tjtest::TempDir tmp;
        fs::create_directories(tmp.path() / "Textures");
        const std::string base = (tmp.path() / "Textures" / "board").string();
        if (c.png) {
            ASSERT_TRUE(tj::Files::writeAllBytes(base + ".png", png({1.0f, 0.0f, 0.0f, 1.0f})));
        }
        if (c.jpg) {
            ASSERT_TRUE(tj::Files::writeAllBytes(base + ".jpg", jpeg(0, 0, 255)));
        }

        tjtest::TestWorld t;
        t.world.resources().setAssetRoot(tmp.path().string());
        const tj::TextureRef texture = t.world.resources().loadTexture("Textures/board");
        if (!c.found) {
            EXPECT_EQ(texture, nullptr);
            ASSERT_EQ(t.lines().size(), 1u);
            EXPECT_NE(t.lines()[0].find("WARNING: texture not found"), std::string::npos) << t.lines()[0];
            // There is no texture to look at, so the checks below are skipped.
            continue;
        }
        ASSERT_NE(texture, nullptr);
        EXPECT_TRUE(t.lines().empty());
        EXPECT_EQ(texture->width(), 8);
        // A pixel from the middle, held to 0.9 and not 1, leaves room for the JPEG's losses.
        const glm::vec4 pixel = texture->getPixel(4, 4);
        if (std::string(c.found) == "png") {
            EXPECT_GT(pixel.r, 0.9f);
        } else {
            EXPECT_GT(pixel.b, 0.9f);
        }
        // Cached by its path, whichever file it came from.
        EXPECT_EQ(t.world.resources().loadTexture("Textures/board"), texture);
    }
}

}  // namespace
