#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <vector>

#include <stb_image.h>
#include <stb_image_write.h>

#include "platform/Background.h"
#include "platform/Files.h"
#include "platform/Texture.h"
#include "support/TempDir.h"

namespace {

using tj::Texture;
using tj::TextureFormat;

TEST(TextureTest, ToByteClampsAndRoundsHalvesToEven) {
    struct Case {
        float in;
        int out;
    };
    const Case cases[] = {
        {0.0f, 0},
        {1.0f, 255},
        {-0.25f, 0},
        {1.75f, 255},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {-std::numeric_limits<float>::infinity(), 0},
        {std::numeric_limits<float>::infinity(), 255},
        // Exact halves after ×255 go to the even neighbour.
        {0.5f, 128},              // 127.5
        {0.5f / 255.0f, 0},       // 0.5
        {1.5f / 255.0f, 2},
        {2.5f / 255.0f, 2},
        {3.5f / 255.0f, 4},
        {254.5f / 255.0f, 254},
        // Just off a half: plain nearest.
        {std::nextafter(0.5f / 255.0f, 1.0f), 1},
        {std::nextafter(0.5f / 255.0f, 0.0f), 0},
        {100.0f / 255.0f, 100},
    };
    for (const Case& c : cases) EXPECT_EQ(Texture::toByte(c.in), c.out) << "input " << c.in;
}

// The game counts y from the bottom; the rows are stored top first, as the
// backends upload them.
TEST(TextureTest, PixelsCountFromTheBottomAndAreStoredTopRowFirst) {
    Texture t(2, 2);
    const std::vector<glm::vec4> colors = {
        {1, 0, 0, 1}, {0, 1, 0, 1},  // bottom row
        {0, 0, 1, 1}, {1, 1, 1, 0},  // top row
    };
    t.setPixels(colors);
    EXPECT_EQ(t.getPixel(0, 0), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(t.getPixel(1, 0), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(t.getPixel(0, 1), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(t.getPixel(1, 1), glm::vec4(1, 1, 1, 0));
    const auto raw = t.rgba();
    ASSERT_EQ(raw.size(), 16u);
    const uint8_t stored[16] = {0, 0, 255, 255, 255, 255, 255, 0,   // top row
                                255, 0, 0, 255, 0, 255, 0, 255};  // bottom row
    EXPECT_TRUE(std::equal(raw.begin(), raw.end(), stored));

    // Out of range writes are ignored, reads answer transparent black.
    t.setPixel(2, 0, glm::vec4(0.5f));
    t.setPixel(-1, 1, glm::vec4(0.5f));
    EXPECT_EQ(t.getPixel(5, 5), glm::vec4(0.0f));
    EXPECT_EQ(t.getPixel(1, 0), glm::vec4(0, 1, 0, 1));
}

TEST(TextureTest, FillConvertsEveryPixelTheSameWay) {
    Texture t(128, 128);
    const glm::vec4 c(0.2f, 0.5f, 1.5f, 0.5f / 255.0f);
    t.fill(c);
    const uint8_t expect[4] = {Texture::toByte(c.r), 128, 255, 0};
    EXPECT_EQ(expect[0], 51);
    const auto raw = t.rgba();
    ASSERT_EQ(raw.size(), 128u * 128u * 4u);
    for (size_t i = 0; i < raw.size(); ++i) ASSERT_EQ(raw[i], expect[i % 4]) << "byte " << i;
}

TEST(TextureTest, Rgb565KeepsFiveSixFiveBitsAndOpaqueAlpha) {
    Texture t(1, 1, TextureFormat::RGB565);
    EXPECT_EQ(t.getPixel(0, 0).a, 1.0f);  // a new 5-6-5 texture is opaque

    std::set<int> reds, greens, blues;
    for (int i = 0; i <= 255; ++i) {
        const float v = static_cast<float>(i) / 255.0f;
        t.setPixel(0, 0, glm::vec4(v, v, v, 0.0f));
        const auto raw = t.rgba();
        reds.insert(raw[0]);
        greens.insert(raw[1]);
        blues.insert(raw[2]);
        ASSERT_EQ(raw[3], 255);
    }
    EXPECT_EQ(reds.size(), 32u);
    EXPECT_EQ(greens.size(), 64u);
    EXPECT_EQ(blues.size(), 32u);
    EXPECT_EQ(*reds.begin(), 0);
    EXPECT_EQ(*reds.rbegin(), 255);
    EXPECT_EQ(*greens.rbegin(), 255);

    // 0.5 is level 15.5 of 31 (even: 16) and 31.5 of 63 (even: 32).
    t.setPixel(0, 0, glm::vec4(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(t.rgba()[0], 132);  // 16 * 255 / 31 = 131.6
    EXPECT_EQ(t.rgba()[1], 130);  // 32 * 255 / 63 = 129.5
    EXPECT_EQ(t.rgba()[3], 255);

    // The same colour in a 32-bit texture keeps full precision.
    Texture full(1, 1);
    full.setPixel(0, 0, glm::vec4(0.5f));
    EXPECT_EQ(full.rgba()[0], 128);
    EXPECT_EQ(full.rgba()[3], 128);
}

Texture patterned(int w, int h) {
    Texture t(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t.setPixel(x, y, glm::vec4(static_cast<float>(x) / 255.0f, static_cast<float>(y) / 255.0f, 0.5f,
                                       static_cast<float>(x + y + 1) / 255.0f));
    return t;
}

TEST(TextureTest, PngRoundTripKeepsPixelsAndWritesTopRowFirst) {
    const Texture source = patterned(5, 3);
    const std::vector<uint8_t> png = source.encodeToPNG();
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');

    // A PNG viewer sees the top row first.
    int w = 0, h = 0, n = 0;
    stbi_uc* decoded = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n, 4);
    ASSERT_NE(decoded, nullptr);
    ASSERT_EQ(w, 5);
    ASSERT_EQ(h, 3);
    EXPECT_EQ(decoded[1], 2);  // first pixel: green = y of the top row
    EXPECT_EQ(std::memcmp(decoded, source.rgba().data(), source.rgba().size()), 0);
    stbi_image_free(decoded);

    Texture loaded(1, 1, TextureFormat::RGB565);
    const uint64_t before = loaded.version();
    ASSERT_TRUE(loaded.loadImage(png));
    EXPECT_EQ(loaded.width(), 5);
    EXPECT_EQ(loaded.height(), 3);
    EXPECT_EQ(loaded.format(), TextureFormat::ARGB32);
    EXPECT_GT(loaded.version(), before);
    ASSERT_EQ(loaded.rgba().size(), source.rgba().size());
    EXPECT_TRUE(std::equal(loaded.rgba().begin(), loaded.rgba().end(), source.rgba().begin()));
}

void appendTo(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

TEST(TextureTest, LoadsJpeg) {
    std::vector<uint8_t> pixels(16 * 8 * 3);
    for (size_t i = 0; i < pixels.size(); i += 3) {
        pixels[i] = 200;
        pixels[i + 1] = 40;
        pixels[i + 2] = 90;
    }
    std::vector<uint8_t> jpg;
    ASSERT_TRUE(stbi_write_jpg_to_func(appendTo, &jpg, 16, 8, 3, pixels.data(), 95));

    Texture t(1, 1);
    ASSERT_TRUE(t.loadImage(jpg));
    EXPECT_EQ(t.width(), 16);
    EXPECT_EQ(t.height(), 8);
    const glm::vec4 c = t.getPixel(7, 3) * 255.0f;
    EXPECT_NEAR(c.r, 200, 4);
    EXPECT_NEAR(c.g, 40, 4);
    EXPECT_NEAR(c.b, 90, 4);
    EXPECT_EQ(c.a, 255);
}

TEST(TextureTest, RefusedImagesLeaveTheTextureAsItWas) {
    const std::vector<uint8_t> png = patterned(4, 4).encodeToPNG();
    std::vector<uint8_t> truncated(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
    std::vector<uint8_t> signatureOnly(png.begin(), png.begin() + 8);
    std::vector<uint8_t> garbage(300);
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(i * 37 + 11);
    std::vector<uint8_t> junkAfterJpegMarker = {0xFF, 0xD8, 0xFF, 0x00, 0x13, 0x37, 0x00, 0x00};
    std::vector<uint8_t> bmp;
    const uint8_t px[4 * 4 * 3] = {};
    ASSERT_TRUE(stbi_write_bmp_to_func(appendTo, &bmp, 4, 4, 3, px));
    // Decodable, but wider than any texture we accept.
    const std::vector<uint8_t> tooWide = Texture(4097, 1).encodeToPNG();

    const std::vector<uint8_t>* refused[] = {&truncated, &signatureOnly, &garbage, &junkAfterJpegMarker, &bmp,
                                              &tooWide};
    for (const auto* bytes : refused) {
        Texture t(2, 2);
        t.fill(glm::vec4(0.25f, 0.5f, 0.75f, 1.0f));
        const std::vector<uint8_t> before(t.rgba().begin(), t.rgba().end());
        const uint64_t version = t.version();
        EXPECT_FALSE(t.loadImage(*bytes)) << "input of " << bytes->size() << " bytes";
        EXPECT_EQ(t.width(), 2);
        EXPECT_EQ(t.height(), 2);
        EXPECT_EQ(t.version(), version);
        EXPECT_TRUE(std::equal(before.begin(), before.end(), t.rgba().begin()));
    }
    Texture t(1, 1);
    EXPECT_FALSE(t.loadImage({}));

    // The largest accepted side still loads.
    Texture big(1, 1);
    EXPECT_TRUE(big.loadImage(Texture(4096, 1).encodeToPNG()));
    EXPECT_EQ(big.width(), 4096);
}

TEST(TextureTest, UnloadReleasesPixels) {
    Texture t(8, 8);
    const uint64_t version = t.version();
    t.unload();
    EXPECT_TRUE(t.unloaded());
    EXPECT_EQ(t.width(), 0);
    EXPECT_EQ(t.height(), 0);
    EXPECT_TRUE(t.rgba().empty());
    EXPECT_GT(t.version(), version);
    EXPECT_TRUE(t.encodeToPNG().empty());
}


// A picture file's pixels are decoded only when read, read right, decoded
// ahead on a runner without the reader waiting, and handed back after an
// upload only when the file gives them again and no code has touched them.
TEST(TextureTest, PictureFilesDecodeWhenReadAndOnlyThen) {
    const tjtest::TempDir tmp;
    const Texture source = patterned(5, 3);
    const std::string path = (tmp / "picture.png").string();
    ASSERT_TRUE(tj::Files::writeAllBytes(path, source.encodeToPNG()));
    auto same = [&source](const Texture& t) {
        const auto pixels = t.rgba();
        return std::equal(pixels.begin(), pixels.end(), source.rgba().begin(), source.rgba().end());
    };

    const uint64_t decoded = Texture::picturesDecoded(), waited = Texture::decodesWaitedFor();
    const tj::TextureRef lazy = Texture::fromPictureFile(path);
    ASSERT_NE(lazy, nullptr);
    EXPECT_EQ(lazy->width(), 5);
    EXPECT_EQ(lazy->height(), 3);
    EXPECT_FALSE(lazy->pixelsInMemory());
    EXPECT_EQ(Texture::picturesDecoded(), decoded);
    EXPECT_TRUE(same(*lazy));
    EXPECT_EQ(Texture::picturesDecoded(), decoded + 1);
    EXPECT_EQ(Texture::decodesWaitedFor(), waited + 1);

    // Ahead: the read finds the pixels done.
    const tj::TextureRef ahead = Texture::fromPictureFile(path);
    ASSERT_NE(ahead, nullptr);
    const auto runner = tj::makeInlineRunner();
    ahead->decodeAhead(*runner);
    EXPECT_TRUE(ahead->pixelsReady());
    EXPECT_TRUE(same(*ahead));
    EXPECT_EQ(Texture::decodesWaitedFor(), waited + 1);

    // Handed back after an upload, and read again from the file.
    const uint64_t version = ahead->version();
    ahead->releaseAfterUpload();
    EXPECT_FALSE(ahead->pixelsInMemory());
    EXPECT_EQ(ahead->version(), version);
    EXPECT_TRUE(same(*ahead));
    // Read by code: kept from then on.
    EXPECT_EQ(ahead->getPixel(4, 2), source.getPixel(4, 2));
    ahead->releaseAfterUpload();
    EXPECT_TRUE(ahead->pixelsInMemory());
    // Made in memory: nothing to read them again from.
    const Texture made = patterned(2, 2);
    made.releaseAfterUpload();
    EXPECT_TRUE(made.pixelsInMemory());

    // Not a picture, or no file at all.
    ASSERT_TRUE(tj::Files::writeAllBytes((tmp / "text.png").string(), std::vector<uint8_t>{'h', 'i'}));
    EXPECT_EQ(Texture::fromPictureFile((tmp / "text.png").string()), nullptr);
    EXPECT_EQ(Texture::fromPictureFile((tmp / "missing.png").string()), nullptr);
}

// A glyph atlas's form: white pixels whose alpha is the coverage, made
// when read; handed back after an upload unless code has written them.
TEST(TextureTest, CoverageGivesWhitePixelsAgainAfterUploadUntilWritten) {
    Texture t(0, 0);
    const std::vector<uint8_t> coverage = {0, 10, 20, 30, 40, 255};
    const uint64_t before = t.version();
    t.setCoverage(3, 2, coverage);
    EXPECT_NE(t.version(), before);
    const auto expected = [&coverage](const Texture& tex) {
        const auto px = tex.rgba();
        if (px.size() != coverage.size() * 4) return false;
        for (size_t i = 0; i < coverage.size(); ++i)
            if (px[i * 4] != 255 || px[i * 4 + 1] != 255 || px[i * 4 + 2] != 255 || px[i * 4 + 3] != coverage[i])
                return false;
        return true;
    };
    EXPECT_TRUE(expected(t));
    EXPECT_TRUE(t.pixelsFromCoverage());
    for (int round = 0; round < 2; ++round) {
        t.releaseAfterUpload();
        EXPECT_TRUE(t.pixelsInMemory());  // made again without a decode
        EXPECT_TRUE(expected(t)) << round;
    }
    // The top row first: the bottom-left pixel is the second row's first.
    EXPECT_EQ(t.getPixel(0, 0), glm::vec4(1.0f, 1.0f, 1.0f, 30.0f / 255.0f));

    // Written by code: the writes stay, upload or not.
    t.setPixel(1, 1, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_FALSE(t.pixelsFromCoverage());
    t.releaseAfterUpload();
    EXPECT_EQ(t.getPixel(1, 1), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(t.getPixel(2, 0), glm::vec4(1.0f));

    // A short coverage leaves the rest clear; a picture loaded over it wins.
    Texture u(2, 2);
    u.setCoverage(2, 2, {255});
    EXPECT_EQ(u.getPixel(0, 1), glm::vec4(1.0f));
    EXPECT_EQ(u.getPixel(1, 0).a, 0.0f);
    const Texture picture = patterned(2, 2);
    const std::vector<uint8_t> png = picture.encodeToPNG();
    Texture v(2, 2);
    v.setCoverage(2, 2, {1, 2, 3, 4});
    ASSERT_TRUE(v.loadImage(png));
    EXPECT_FALSE(v.pixelsFromCoverage());
    v.releaseAfterUpload();
    EXPECT_TRUE(std::equal(v.rgba().begin(), v.rgba().end(), picture.rgba().begin(), picture.rgba().end()));
}

// A file that changes after its size was read draws blank at its size
// rather than taking the other picture.
TEST(TextureTest, APictureFileChangedBeforeItsDecodeDrawsBlank) {
    const tjtest::TempDir tmp;
    const std::string path = (tmp / "picture.png").string();
    ASSERT_TRUE(tj::Files::writeAllBytes(path, patterned(5, 3).encodeToPNG()));
    const tj::TextureRef lazy = Texture::fromPictureFile(path);
    ASSERT_NE(lazy, nullptr);
    ASSERT_TRUE(tj::Files::writeAllBytes(path, patterned(7, 2).encodeToPNG()));
    const auto pixels = lazy->rgba();
    ASSERT_EQ(pixels.size(), 5u * 3u * 4u);
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](uint8_t b) { return b == 0; }));
}

}  // namespace
