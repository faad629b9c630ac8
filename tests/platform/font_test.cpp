/*
 * Lays out short strings with one shared font and checks the resulting quads, sizes and atlases,
 * both through Font directly and through the builders that turn labels and GUI text into quads.
 * Expected values come from the font's own measure calls or from pixel size and line count, so the
 * tests hold relations between results, not stored glyph metrics. The shared font keeps its atlas
 * cache from test to test, so no test may count on an empty cache. Tolerances of about a pixel
 * allow for glyph boxes that snap to whole atlas pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/Font.h"
#include "platform/TextMesh.h"
#include "support/TempDir.h"

namespace {

using tj::Font;
using tj::TextAlignment;
using tj::TextLayout;

const std::string kFontPath = std::string(TRIJUMP_ASSETS) + "/fonts/DejaVuSans.ttf";

// Loaded on the first call and shared by all later ones. The check is an EXPECT because gtest's
// ASSERT macros return without a value and do not compile in a function that returns one.
Font& dejaVu() {
    static std::shared_ptr<Font> font = [] {
        std::string error;
        auto f = Font::load(kFontPath, error);
        EXPECT_TRUE(f) << error;
        return f;
    }();
    return *font;
}

// Inverts height = pixelSize + (lines - 1) * lineHeight, since only the lines after the first add
// a full line height. At 20 px with a line height of 30, a height of 50 gives (50 - 20) / 30 + 1 =
// 2.
int lineCount(const TextLayout& l) {
    return static_cast<int>(std::lround((l.size.y - l.pixelSize) / l.lineHeight)) + 1;
}

struct Bounds {
    // The box starts inside out, so the first point added sets both corners. For floats the low
    // end must be lowest(), as min() is the smallest positive value. With no points added, size()
    // and centre() mean nothing.
    glm::vec2 lo{std::numeric_limits<float>::max()};
    glm::vec2 hi{std::numeric_limits<float>::lowest()};
    void add(glm::vec2 p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    glm::vec2 centre() const { return (lo + hi) * 0.5f; }
    glm::vec2 size() const { return hi - lo; }
};

// Takes in all four corners and drops z, so it holds for quads turned about the z axis too, where
// the lowest corner is no longer a fixed index.
Bounds boundsOf(const std::vector<tj::TextQuad>& quads) {
    Bounds b;
    for (const auto& q : quads)
        for (const auto& c : q.corners) b.add(glm::vec2(c));
    return b;
}

TEST(FontLoad, LoadsTheShippedFontAndNamesThePathOfABadOne) {
    std::string error;
    EXPECT_TRUE(Font::load(kFontPath, error)) << error;

    const tjtest::TempDir tmp;
    const std::filesystem::path& dir = tmp.path();
    const std::string garbage = (dir / "garbage.ttf").string();
    std::ofstream(garbage) << std::string(4096, 'x');
    const std::string empty = (dir / "empty.ttf").string();
    // Opens and closes at once, leaving a file of zero bytes. The braces matter: with parentheses
    // this line would declare a second variable named empty.
    std::ofstream{empty};
    const std::string truncated = (dir / "truncated.ttf").string();
    std::filesystem::copy_file(kFontPath, truncated, std::filesystem::copy_options::overwrite_existing);
    // The first half keeps an intact header whose tables now point past the end, so looking at the
    // start of the file is not enough to refuse it.
    std::filesystem::resize_file(truncated, std::filesystem::file_size(truncated) / 2);

    for (const std::string& path : {(dir / "missing.ttf").string(), dir.string(), garbage, empty, truncated}) {
        // Needed because the directory's path is a prefix of the missing file's path just before
        // it: an old message left in place would satisfy the search for the directory.
        error.clear();
        EXPECT_FALSE(Font::load(path, error)) << path;
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
}

TEST(FontLayout, TwoLinesGrowWithThePixelSize) {
    Font& font = dejaVu();
    TextLayout l;
    float lastWidth = 0.0f;
    // 47.6 is the case that rounds: it must lay out as 48 px, with a line height of 48 and a block
    // height of 96.
    for (float px : {12.0f, 24.0f, 47.6f}) {
        font.layout("Hi\nthere", px, TextAlignment::Left, 1.0f, 0.0f, l);
        const float rounded = std::round(px);
        ASSERT_TRUE(l.atlas);
        EXPECT_EQ(l.quads.size(), 7u);  // no quads for blanks, one per glyph
        EXPECT_FLOAT_EQ(l.lineHeight, rounded);
        EXPECT_FLOAT_EQ(l.size.y, 2.0f * rounded);
        EXPECT_GT(l.size.x, lastWidth);
        lastWidth = l.size.x;
        // Exact equality, because the other tests take their expected positions from measure and
        // compare them with what layout produced.
        EXPECT_EQ(font.measure("Hi\nthere", px, 1.0f, 0.0f), l.size);
        // The second line's glyphs sit one line lower than the first's.
        EXPECT_NEAR(l.quads[2].max.y - l.quads[0].max.y, rounded, 1.0f);  // 't' below 'H'
    }
    // Spacing scales the step between lines but not the first line: 20 * 1.5 = 30 for the step,
    // and 20 + 30 = 50 for the block.
    font.layout("Hi\nthere", 20.0f, TextAlignment::Left, 1.5f, 0.0f, l);
    EXPECT_FLOAT_EQ(l.lineHeight, 30.0f);
    EXPECT_FLOAT_EQ(l.size.y, 50.0f);

    // Sizes are clamped to what an atlas can hold.
    font.layout("x", 1.0f, TextAlignment::Left, 1.0f, 0.0f, l);
    EXPECT_FLOAT_EQ(l.pixelSize, 4.0f);
    // A single line is as high as its pixel size, so the measured height shows the upper limit of
    // 512 directly.
    EXPECT_EQ(font.measure("x", 5000.0f, 1.0f, 0.0f).y, 512.0f);

    // The layout object still holds the quad and atlas of the "x" above, so this also checks that
    // empty text clears what an earlier call left.
    font.layout("", 20.0f, TextAlignment::Left, 1.0f, 0.0f, l);
    EXPECT_TRUE(l.quads.empty());
    EXPECT_EQ(l.atlas, nullptr);
    EXPECT_EQ(l.size, glm::vec2(0.0f));
}

TEST(FontLayout, AlignsEachLineWithinTheWidestLine) {
    Font& font = dejaVu();
    const float px = 32.0f;
    const float block = font.measure("Hi\nthere", px, 1.0f, 0.0f).x;
    const float first = font.measure("Hi", px, 1.0f, 0.0f).x;
    TextLayout l;
    font.layout("Hi\nthere", px, TextAlignment::Left, 1.0f, 0.0f, l);
    // The gap between the line's start and the ink of its 'H'. Subtracting it below leaves only
    // the shift that the alignment caused.
    const float bearing = l.quads[0].min.x;
    const float secondStart = l.quads[2].min.x;
    struct Case { TextAlignment align; float shift; };
    // Centring moves the short line by half the spare width and right alignment by all of it. With
    // a block of 80 px and a first line of 30, that is 25 and 50.
    for (const Case& c : {Case{TextAlignment::Center, (block - first) / 2}, Case{TextAlignment::Right, block - first}}) {
        font.layout("Hi\nthere", px, c.align, 1.0f, 0.0f, l);
        EXPECT_NEAR(l.quads[0].min.x - bearing, c.shift, 1.0f);
        EXPECT_NEAR(l.quads[2].min.x, secondStart, 1.0f);  // the widest line does not move
    }
}

TEST(FontLayout, WrapsAtSpacesAndBreaksLongWords) {
    Font& font = dejaVu();
    const float px = 20.0f;
    TextLayout l;
    const float twoWords = font.measure("one two", px, 1.0f, 0.0f).x;
    // One pixel of slack keeps rounding from pushing "two" down, while "three" is far too wide to
    // fit beside it.
    font.layout("one two three", px, TextAlignment::Left, 1.0f, twoWords + 1.0f, l);
    EXPECT_EQ(lineCount(l), 2);
    EXPECT_FLOAT_EQ(l.size.x, twoWords);  // the space at the break is not part of the line
    // 3 + 3 + 5 letters; neither the space that stays nor the one at the break makes a quad.
    EXPECT_EQ(l.quads.size(), 11u);

    const float fourLetters = font.measure("abcd", px, 1.0f, 0.0f).x;
    // A word with no spaces has to be cut between letters: ten letters at a width of about four
    // fill two lines and start a third.
    font.layout("abcdefghij", px, TextAlignment::Left, 1.0f, fourLetters + 0.5f, l);
    EXPECT_EQ(lineCount(l), 3);
    EXPECT_LE(l.size.x, fourLetters + 0.5f);
    EXPECT_EQ(l.quads.size(), 10u);  // nothing lost at the breaks

    // Even narrower than one glyph: one glyph per line, never an empty one.
    font.layout("abc", px, TextAlignment::Left, 1.0f, 1.0f, l);
    EXPECT_EQ(lineCount(l), 3);
    EXPECT_EQ(l.quads.size(), 3u);
}

TEST(FontLayout, DrawsUnknownCodePointsAndBadUtf8AsQuestionMarks) {
    Font& font = dejaVu();
    TextLayout expected, l;
    font.layout("a?b", 20.0f, TextAlignment::Left, 1.0f, 0.0f, expected);
    // The literals are split before the 'b' because a hex escape swallows every hex digit after
    // it, and 'b' is one. Each broken or unknown sequence must give a single question mark, even
    // the cut one of two bytes.
    for (const char* text : {"a\xE4\xB8\xAD" "b", "a\xFF" "b", "a\xE4\xB8" "b"}) {  // CJK, a stray byte, a cut sequence
        font.layout(text, 20.0f, TextAlignment::Left, 1.0f, 0.0f, l);
        ASSERT_EQ(l.quads.size(), expected.quads.size()) << text;
        for (size_t i = 0; i < l.quads.size(); ++i) {
            // Equal positions show that the replacement advances like a real '?', and equal uvs
            // that it is the same glyph in the atlas.
            EXPECT_EQ(l.quads[i].min, expected.quads[i].min);
            EXPECT_EQ(l.quads[i].uvMin, expected.quads[i].uvMin);
        }
    }
    // Characters of the atlas are not replaced.
    font.layout("\xC3\xA9\xE2\x80\xA6", 20.0f, TextAlignment::Left, 1.0f, 0.0f, l);  // é…
    // Laid out at the same size as the text above, so the uvs of both refer to the same atlas and
    // can be compared.
    font.layout("?", 20.0f, TextAlignment::Left, 1.0f, 0.0f, expected);
    ASSERT_EQ(l.quads.size(), 2u);
    EXPECT_NE(l.quads[0].uvMin, expected.quads[0].uvMin);
    EXPECT_NE(l.quads[1].uvMin, expected.quads[0].uvMin);
}

TEST(FontAtlas, HoldsCoveredGlyphsWithinTheImageAndIsCached) {
    Font& font = dejaVu();
    TextLayout l;
    font.layout("H \xC3\xA9\xC3\xBF\xE2\x80\x94 Zq", 18.0f, TextAlignment::Left, 1.0f, 0.0f, l);
    ASSERT_TRUE(l.atlas);
    for (const auto& q : l.quads) {
        EXPECT_TRUE(q.uvMin.x >= 0 && q.uvMin.y >= 0 && q.uvMax.x <= 1 && q.uvMax.y <= 1);
        EXPECT_LT(q.uvMin.x, q.uvMax.x);
        EXPECT_LT(q.uvMin.y, q.uvMax.y);
    }
    // The 'H' rectangle holds covered, white pixels.
    const tj::Texture& atlas = *l.atlas;
    const auto& h = l.quads[0];
    int covered = 0;
    // Uvs are fractions of the image, so multiplying by its size gives back the glyph's pixel
    // range, with the far edge left out.
    for (int y = int(h.uvMin.y * atlas.height()); y < int(h.uvMax.y * atlas.height()); ++y)
        for (int x = int(h.uvMin.x * atlas.width()); x < int(h.uvMax.x * atlas.width()); ++x) {
            const glm::vec4 p = atlas.getPixel(x, y);
            if (p.a > 0.9f) ++covered;
            // Holds for uncovered pixels as well: coverage lives in alpha alone and the colour
            // stays white throughout.
            EXPECT_EQ(glm::vec3(p), glm::vec3(1.0f));
        }
    EXPECT_GT(covered, 20);

    // And it is an upright H: stems at both sides, open above and below
    // the bar in the middle.
    TextLayout large;
    font.layout("H", 40.0f, TextAlignment::Left, 1.0f, 0.0f, large);
    const tj::Texture& big = *large.atlas;
    const auto alpha = [&](float fx, float fy) {  // fractions of the glyph's rect, fy up
        const auto& g = large.quads[0];
        const float u = g.uvMin.x + fx * (g.uvMax.x - g.uvMin.x), v = g.uvMin.y + fy * (g.uvMax.y - g.uvMin.y);
        return big.getPixel(int(u * big.width()), int(v * big.height())).a;
    };
    // Both heights lie clear of the crossbar, so the middle must be empty there while the two
    // stems are solid. An H lying on its side would fail.
    for (float fy : {0.1f, 0.9f}) {
        EXPECT_GT(alpha(0.1f, fy), 0.5f) << fy;
        EXPECT_GT(alpha(0.9f, fy), 0.5f) << fy;
        EXPECT_LT(alpha(0.5f, fy), 0.1f) << fy;
    }

    EXPECT_EQ(font.atlas(18), l.atlas);
    const uint64_t version = l.atlas->version();
    // Twenty other sizes pass through the cache. Asking for 18 after each one keeps it recently
    // used, so evictions fall on the others and its version stays the same, which shows it was not
    // rebuilt.
    for (int px = 30; px < 50; ++px) {
        font.atlas(px);
        font.atlas(18);  // kept by use
    }
    EXPECT_LE(font.cachedAtlasCount(), Font::kMaxCachedAtlases);
    EXPECT_EQ(font.atlas(18), l.atlas);
    EXPECT_EQ(l.atlas->version(), version);
    EXPECT_GT(font.atlas(30)->version(), version);  // rebuilt after eviction: a version never seen before
}

// Each build() refills the shared quads member, so a test that compares two builds has to copy the
// first result before making the second.
class TextMeshLabel : public ::testing::Test {
protected:
    tj::TextLabel label;
    std::vector<tj::TextQuad> quads;
    void SetUp() override {
        label.text = "H\nH";
        label.characterSize = 0.5f;
    }
    // 0.5 units at 64 px per unit: a 32 px atlas.
    Bounds build(const glm::mat4& model) {
        EXPECT_TRUE(tj::buildLabelQuads(dejaVu(), label, model, 64.0f, quads));
        EXPECT_EQ(quads.size(), 2u);
        return boundsOf(quads);
    }
};

TEST_F(TextMeshLabel, FollowsTheAnchor) {
    const glm::mat4 identity(1.0f);
    // Turns measured pixels into world units: 0.5 / 32 is 1/64 unit per pixel, so two lines of 32
    // px make a block 1 unit high.
    const glm::vec2 block = dejaVu().measure(label.text, 32.0f, 1.0f, 0.0f) * (0.5f / 32.0f);
    label.anchor = tj::TextAnchor::UpperLeft;
    // The anchor point sits at the origin. With the upper left corner there and y pointing up, all
    // ink lies at x >= 0 and y <= 0.
    const Bounds upperLeft = build(identity);
    EXPECT_GE(upperLeft.lo.x, 0.0f);
    EXPECT_LE(upperLeft.hi.y, 0.0f);
    EXPECT_GT(upperLeft.lo.y, -block.y);
    // The second H one line (characterSize) below the first.
    EXPECT_NEAR(quads[0].corners[0].y - quads[1].corners[0].y, 0.5f, 1e-4f);
    // Uvs run with the corners: bottom-left has the lowest of both.
    EXPECT_LT(quads[0].uv[0].y, quads[0].uv[3].y);
    // Corner 1 is to the right of corner 0 and corner 3 is above it, so the order runs round the
    // quad from the bottom left.
    EXPECT_LT(quads[0].uv[0].x, quads[0].uv[1].x);

    struct Case { tj::TextAnchor anchor; glm::vec2 shift; };  // from upper-left, in block sizes
    // Moving the anchor to a point in the block moves the ink the other way. For the lower right
    // corner that is one block width left and one block height, here 1 unit, up.
    for (const Case& c : {Case{tj::TextAnchor::MiddleCenter, {-0.5f, 0.5f}},
                          Case{tj::TextAnchor::LowerRight, {-1.0f, 1.0f}},
                          Case{tj::TextAnchor::UpperCenter, {-0.5f, 0.0f}}}) {
        label.anchor = c.anchor;
        const Bounds b = build(identity);
        EXPECT_NEAR(b.lo.x - upperLeft.lo.x, c.shift.x * block.x, 1e-4f) << int(c.anchor);
        EXPECT_NEAR(b.lo.y - upperLeft.lo.y, c.shift.y * block.y, 1e-4f) << int(c.anchor);
    }
    label.anchor = tj::TextAnchor::MiddleCenter;
    EXPECT_NEAR(build(identity).centre().x, 0.0f, 0.02f);  // 'H' is nearly symmetric
}

TEST_F(TextMeshLabel, HonoursScaleTranslationAndRotation) {
    label.anchor = tj::TextAnchor::MiddleCenter;
    const Bounds plain = build(glm::mat4(1.0f));
    // A copy, because the next build overwrites quads.
    const std::vector<tj::TextQuad> plainQuads = quads;

    // Twice the scale: a 64 px atlas, the same shape twice as large.
    const Bounds twice = build(glm::translate(glm::mat4(1.0f), glm::vec3(3, 4, 0)) *
                               glm::scale(glm::mat4(1.0f), glm::vec3(2, 2, 1)));
    // One pixel of the 32 px atlas seen at double scale: 2 * 0.5 / 32 = 1/32 unit. The two sizes
    // may round their boxes differently by about that much.
    const float pixel = 2.0f * 0.5f / 32.0f;  // glyph boxes are whole atlas pixels
    EXPECT_NEAR(twice.size().x, 2.0f * plain.size().x, 1.5f * pixel);
    EXPECT_NEAR(twice.size().y, 2.0f * plain.size().y, 1.5f * pixel);
    EXPECT_NEAR(quads[0].corners[0].y - quads[1].corners[0].y, 1.0f, 1e-4f);
    // With the translation taken off, the centre must be twice as far from the anchor as before,
    // so scaling happens about the anchor.
    EXPECT_NEAR(twice.centre().x - 3.0f, 2.0f * plain.centre().x, 0.02f);
    EXPECT_NEAR(twice.centre().y - 4.0f, 2.0f * plain.centre().y, 0.02f);

    // A quarter turn: the same pixel size, every corner rotated.
    build(glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0, 0, 1)));
    ASSERT_EQ(quads.size(), plainQuads.size());
    for (size_t i = 0; i < quads.size(); ++i)
        for (int k = 0; k < 4; ++k) {
            // A quarter turn takes (x, y) to (-y, x). Corner k stays corner k of the same glyph,
            // so no reordering is needed before comparing.
            EXPECT_NEAR(quads[i].corners[k].x, -plainQuads[i].corners[k].y, 1e-4f);
            EXPECT_NEAR(quads[i].corners[k].y, plainQuads[i].corners[k].x, 1e-4f);
            EXPECT_EQ(quads[i].uv[k], plainQuads[i].uv[k]);
        }

    // Nothing on screen, nothing to draw.
    EXPECT_EQ(tj::buildLabelQuads(dejaVu(), label, glm::scale(glm::mat4(1.0f), glm::vec3(1, 0, 1)), 64.0f, quads), nullptr);
    // The quads of the rotated build were still in the vector, so a null result must also empty
    // it.
    EXPECT_TRUE(quads.empty());
}

TEST(TextMeshGui, PlacesTheBlockInTheRectByAlignment) {
    Font& font = dejaVu();
    const tj::Rect rect{100.0f, 50.0f, 300.0f, 80.0f};
    tj::GuiStyle style;
    style.fontSize = 20.0f;
    const glm::vec2 block = font.measure("Hello", 20.0f, 1.0f, 0.0f);
    std::vector<tj::TextQuad> quads;

    struct Case { uint8_t alignment; glm::vec2 blockTopLeft; };
    // Alignment counts row by row through a grid of three by three. 4 is the middle, with y = 50 +
    // (80 - 20) / 2 = 80; 8 is the lower right, where the block ends at x = 400 and y = 130.
    for (const Case& c : {Case{0, {100.0f, 50.0f}},
                          Case{4, {100.0f + (300.0f - block.x) / 2, 50.0f + 30.0f}},
                          Case{8, {400.0f - block.x, 130.0f - 20.0f}}}) {
        style.alignment = c.alignment;
        ASSERT_TRUE(tj::buildGuiLabelQuads(font, rect, "Hello", style, quads));
        const Bounds b = boundsOf(quads);
        // Ink lies inside the block, near its left edge and within its height.
        EXPECT_GE(b.lo.x, c.blockTopLeft.x - 1.0f) << int(c.alignment);
        // The 3 px leave room for the gap between the block's edge and the ink of the 'H'.
        EXPECT_LE(b.lo.x, c.blockTopLeft.x + 3.0f) << int(c.alignment);
        EXPECT_LE(b.hi.x, c.blockTopLeft.x + block.x + 1.0f) << int(c.alignment);
        EXPECT_GE(b.lo.y, c.blockTopLeft.y - 1.0f) << int(c.alignment);
        EXPECT_LE(b.hi.y, c.blockTopLeft.y + 20.0f + 1.0f) << int(c.alignment);
        EXPECT_EQ(quads[0].corners[0].z, 0.0f);
        EXPECT_GT(quads[0].corners[0].y, quads[0].corners[3].y);  // y down: bottom is the larger y
    }

    // Wrapped to the rect's width, centred line by line.
    style.alignment = 1;
    style.wordWrap = true;
    const std::string text = "a rather long sentence that cannot fit on one line of this box";
    ASSERT_TRUE(tj::buildGuiLabelQuads(font, rect, text, style, quads));
    const Bounds b = boundsOf(quads);
    EXPECT_GE(b.lo.x, rect.x);
    EXPECT_LE(b.hi.x, rect.x + rect.width);
    // One line of 20 px text cannot reach 30 px, so this proves that the text wrapped.
    EXPECT_GT(b.size().y, 30.0f);
}

}  // namespace
