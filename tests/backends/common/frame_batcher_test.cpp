// A frame's draw list as a backend receives it: clips and fills per camera
// pass, triangles in the game area's pixels (top-left origin), one batch per
// run of a texture, text on the font's atlas, and the GUI over it all.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "backends/common/FrameBatcher.h"
#include "platform/Files.h"
#include "platform/Font.h"
#include "platform/Gui.h"
#include "support/TempDir.h"
#include "support/TestFont.h"

namespace {

using tj::PixelRect;
using tj::Rgba8;

struct Step {
    enum class Kind { Clip, NoClip, Fill, Triangles } kind = Kind::Clip;
    PixelRect rect;
    Rgba8 color;
    const tj::Texture* texture = nullptr;
    std::vector<tj::Vertex2D> vertices;
    std::vector<uint32_t> indices;
    bool quads = true;
};

struct Recorder final : tj::TriangleSink {
    std::vector<Step> steps;
    Step& add(Step::Kind kind) {
        steps.emplace_back();
        steps.back().kind = kind;
        return steps.back();
    }
    void setClip(const PixelRect* clip) override {
        if (clip)
            add(Step::Kind::Clip).rect = *clip;
        else
            add(Step::Kind::NoClip);
    }
    void fill(const PixelRect& rect, Rgba8 color) override {
        Step& s = add(Step::Kind::Fill);
        s.rect = rect;
        s.color = color;
    }
    void drawTriangles(const tj::TriangleBatch& b) override {
        Step& s = add(Step::Kind::Triangles);
        s.texture = b.texture;
        s.vertices.assign(b.vertices.begin(), b.vertices.end());
        s.indices.assign(b.indices.begin(), b.indices.end());
        s.quads = b.quads;
    }
};

// A quad over the whole of a pass whose view-projection is the identity.
tj::DrawItem fullQuad(const tj::Texture* texture, glm::vec4 color = glm::vec4(1.0f)) {
    tj::DrawItem item;
    item.texture = texture;
    item.color = color;
    const glm::vec3 corners[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k) {
        item.corners[k] = corners[k];
        item.uv[k] = uv[k];
    }
    return item;
}

std::vector<Step::Kind> kinds(const std::vector<Step>& steps) {
    std::vector<Step::Kind> out;
    for (const Step& s : steps) out.push_back(s.kind);
    return out;
}

using K = Step::Kind;

// Passes: each clips to its rect (turned to a top-left origin) and fills it
// when it clears; a run of one texture is one batch, a new texture or a new
// pass starts another; invisible quads and empty passes draw nothing.
TEST(FrameBatcher, PassesClipFillAndBatchPerTexture) {
    tj::Texture a(4, 4), b(4, 4);
    tj::RenderFrame frame;
    frame.screen = {200, 300};
    frame.items = {fullQuad(&a), fullQuad(&a), fullQuad(&a, glm::vec4(1, 1, 1, 0)), fullQuad(&b), fullQuad(nullptr),
                   fullQuad(&b), fullQuad(&b)};
    tj::CameraPass first;
    first.pixelRect = {10, 20, 100, 50};
    first.background = {1, 0, 0, 1};
    first.first = 0;
    first.count = 5;
    tj::CameraPass empty = first;
    empty.pixelRect = {10, 20, 0, 50};
    tj::CameraPass second = first;
    second.clear = false;
    second.first = 5;
    second.count = 99;  // past the end: the items there are
    frame.passes = {first, empty, second};

    Recorder rec;
    tj::FrameBatcher batcher;
    batcher.draw(frame, tjtest::gameFont(), 1.0f, rec);

    ASSERT_EQ(kinds(rec.steps), (std::vector<K>{K::Clip, K::Fill, K::Triangles, K::Triangles, K::Triangles, K::Clip,
                                                K::Triangles, K::NoClip}));
    const PixelRect clip{10, 300 - 70, 100, 50};
    EXPECT_EQ(rec.steps[0].rect, clip);
    EXPECT_EQ(rec.steps[1].rect, clip);
    EXPECT_EQ(rec.steps[1].color, (Rgba8{255, 0, 0, 255}));

    // Two of a's three quads (the third is transparent), then b, then flat colour.
    const Step& runA = rec.steps[2];
    EXPECT_EQ(runA.texture, &a);
    ASSERT_EQ(runA.vertices.size(), 8u);
    EXPECT_EQ(runA.indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    EXPECT_TRUE(runA.quads);
    // Bottom-left first, in pixels from the top-left, with its uv as the
    // toolkits take it: v from the top row.
    EXPECT_EQ(runA.vertices[0].position, glm::vec2(10, 280));
    EXPECT_EQ(runA.vertices[0].uv, glm::vec2(0, 1));
    EXPECT_EQ(runA.vertices[2].position, glm::vec2(110, 230));
    EXPECT_EQ(runA.vertices[2].uv, glm::vec2(1, 0));
    EXPECT_EQ(runA.vertices[0].color, (Rgba8{255, 255, 255, 255}));
    EXPECT_EQ(rec.steps[3].texture, &b);
    EXPECT_EQ(rec.steps[4].texture, nullptr);

    // The second pass keeps what is there and batches its two b quads anew.
    EXPECT_EQ(rec.steps[5].rect, clip);
    EXPECT_EQ(rec.steps[6].texture, &b);
    EXPECT_EQ(rec.steps[6].vertices.size(), 8u);

    // The same frame again gives the same steps: nothing is left over.
    Recorder again;
    batcher.draw(frame, tjtest::gameFont(), 1.0f, again);
    EXPECT_EQ(kinds(again.steps), kinds(rec.steps));
    EXPECT_EQ(again.steps[2].vertices.size(), 8u);
}

// The GUI: pictures fill their rect, a box is a rounded fan inside its rect
// (its rounding grows with the GUI scale) with its text over it on the
// atlas, in the text colour times the GUI colour; unloaded pictures and
// empty rects are left out.
TEST(FrameBatcher, GuiPicturesBoxesAndText) {
    auto picture = std::make_shared<tj::Texture>(4, 4);
    auto unloaded = std::make_shared<tj::Texture>(4, 4);
    unloaded->unload();
    std::vector<tj::GuiCommand> gui(4);
    gui[0].kind = tj::GuiCommand::Kind::Texture;
    gui[0].rect = {5, 6, 40, 30};
    gui[0].texture = picture;
    gui[1] = gui[0];
    gui[1].texture = unloaded;
    gui[2].kind = tj::GuiCommand::Kind::Box;
    gui[2].rect = {50, 60, 100, 40};
    gui[2].text = "Hi";
    gui[2].color = {1, 1, 1, 0.5f};
    gui[2].style.textColor = {1, 0, 0, 1};
    gui[3].kind = tj::GuiCommand::Kind::Label;
    gui[3].rect = {0, 0, 0, 10};
    gui[3].text = "empty rect";
    tj::RenderFrame frame;
    frame.screen = {200, 300};
    frame.gui = gui;

    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        Recorder rec;
        tj::FrameBatcher batcher;
        batcher.draw(frame, tjtest::gameFont(), scale, rec);
        ASSERT_EQ(kinds(rec.steps), (std::vector<K>{K::NoClip, K::Triangles, K::Triangles, K::Triangles}));

        const Step& pic = rec.steps[1];
        EXPECT_EQ(pic.texture, picture.get());
        ASSERT_EQ(pic.vertices.size(), 4u);
        EXPECT_EQ(pic.vertices[0].position, glm::vec2(5, 36));  // bottom-left
        EXPECT_EQ(pic.vertices[2].position, glm::vec2(45, 6));

        const Step& box = rec.steps[2];
        EXPECT_EQ(box.texture, nullptr);
        EXPECT_FALSE(box.quads);
        const int ring = 4 * (tj::FrameBatcher::kBoxCornerSegments + 1);
        ASSERT_EQ(box.vertices.size(), static_cast<size_t>(1 + ring));
        EXPECT_EQ(box.indices.size(), static_cast<size_t>(3 * ring));
        EXPECT_EQ(box.vertices[0].position, glm::vec2(100, 80));
        EXPECT_EQ(box.vertices[0].color, tj::toRgba8(tj::FrameBatcher::kBoxColor * glm::vec4(1, 1, 1, 0.5f)));
        // The arc that starts at the right edge sits the radius below the top.
        const float radius = tj::FrameBatcher::kBoxRadius * scale;
        EXPECT_NEAR(box.vertices[1].position.x, 150.0f, 1e-3f);
        EXPECT_NEAR(box.vertices[1].position.y, 100.0f - radius, 1e-3f);
        for (const tj::Vertex2D& v : box.vertices) {
            EXPECT_GE(v.position.x, 50.0f - 1e-3f);
            EXPECT_LE(v.position.x, 150.0f + 1e-3f);
            EXPECT_GE(v.position.y, 60.0f - 1e-3f);
            EXPECT_LE(v.position.y, 100.0f + 1e-3f);
        }

        const Step& text = rec.steps[3];
        ASSERT_NE(text.texture, nullptr);
        EXPECT_EQ(text.texture, tjtest::gameFont().atlas(static_cast<int>(gui[2].style.fontSize)));
        EXPECT_EQ(text.vertices.size(), 2u * 4u);  // two glyphs
        EXPECT_EQ(text.vertices[0].color, (Rgba8{255, 0, 0, 128}));
        for (const tj::Vertex2D& v : text.vertices) {
            EXPECT_GT(v.position.x, 50.0f);
            EXPECT_LT(v.position.x, 150.0f);
        }
    }
}

// An opaque GUI picture over the whole screen (a fade at its full strength)
// hides everything drawn before it: the passes and the GUI under it are
// left out, and a picture there is not even decoded. One colour, untinted,
// is a fill of the screen; tinted or with a pattern it stays a picture.
// Anything it does not hide is drawn as before.
TEST(FrameBatcher, AnOpaquePictureOverTheScreenHidesWhatIsUnderIt) {
    const tjtest::TempDir tmp;
    const tj::Texture pattern = [] {
        tj::Texture t(2, 2);
        t.fill({0.5f, 0.25f, 1.0f, 1.0f});
        t.setPixel(1, 1, {1, 1, 1, 1});
        return t;
    }();
    const std::string file = (tmp / "under.png").string();
    ASSERT_TRUE(tj::Files::writeAllBytes(file, pattern.encodeToPNG()));
    auto flat = [](glm::vec4 colour) {
        auto t = std::make_shared<tj::Texture>(8, 8);
        t->fill(colour);
        return t;
    };
    const auto black = flat({0, 0, 0, 1});
    const auto seeThrough = flat({0, 0, 0, 0.99f});
    const auto patterned = std::make_shared<tj::Texture>(pattern);
    const auto top = flat({1, 1, 1, 1});
    const tj::Rect whole{0, 0, 200, 300};
    struct Case {
        const char* name;
        std::shared_ptr<tj::Texture> cover;
        tj::Rect rect;
        glm::vec4 color;
        bool hides;
        bool fill;
    };
    const Case cases[] = {
        {"black", black, whole, glm::vec4(1), true, true},
        {"past the edges", black, {-5, -5, 210, 310}, glm::vec4(1), true, true},
        {"tinted", black, whole, {0.5f, 1, 1, 1}, true, false},
        {"patterned", patterned, whole, glm::vec4(1), true, false},
        {"faded", black, whole, {1, 1, 1, 0.99f}, false, false},
        {"see-through pixels", seeThrough, whole, glm::vec4(1), false, false},
        {"short of an edge", black, {0, 0, 200, 299}, glm::vec4(1), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tj::TextureRef under = tj::Texture::fromPictureFile(file);
        ASSERT_NE(under, nullptr);
        std::vector<tj::GuiCommand> gui(3);
        gui[0].kind = tj::GuiCommand::Kind::Texture;
        gui[0].rect = {10, 10, 20, 20};
        gui[0].texture = under;
        gui[1] = gui[0];
        gui[1].rect = c.rect;
        gui[1].texture = c.cover;
        gui[1].color = c.color;
        gui[2] = gui[0];  // over the cover: always drawn
        gui[2].texture = top;
        tj::RenderFrame frame;
        frame.screen = {200, 300};
        frame.items = {fullQuad(under.get())};
        tj::CameraPass pass;
        pass.pixelRect = {0, 0, 200, 300};
        pass.count = 1;
        frame.passes = {pass};
        frame.gui = gui;

        const uint64_t decoded = tj::Texture::picturesDecoded();
        Recorder rec;
        tj::FrameBatcher batcher;
        batcher.draw(frame, tjtest::gameFont(), 1.0f, rec);
        std::vector<const tj::Texture*> drawn;
        for (const Step& s : rec.steps)
            if (s.kind == K::Triangles) drawn.push_back(s.texture);
        const std::vector<const tj::Texture*> over =
            c.fill ? std::vector<const tj::Texture*>{top.get()}
                   : std::vector<const tj::Texture*>{c.cover.get(), top.get()};
        if (c.hides) {
            EXPECT_EQ(drawn, over);
            EXPECT_EQ(tj::Texture::picturesDecoded(), decoded) << "the hidden picture is not decoded";
        } else {
            EXPECT_EQ(drawn.size(), 4u);
            EXPECT_EQ(drawn.front(), under.get());
        }
        const bool filled = std::any_of(rec.steps.begin(), rec.steps.end(), [](const Step& s) {
            return s.kind == K::Fill && s.rect == PixelRect{0, 0, 200, 300} && s.color == Rgba8{0, 0, 0, 255};
        });
        EXPECT_EQ(filled, c.fill);
    }
}

// A label in a camera pass is drawn on the atlas of its size on screen, its
// quads where the camera puts them.
TEST(FrameBatcher, WorldTextUsesTheAtlasOfItsSizeOnScreen) {
    tj::TextLabel label;
    label.text = "ab";
    label.characterSize = 1.0f;
    tj::Camera camera;
    camera.orthographicSize = 5.0f;  // 10 units over the pass's 200 pixels
    tj::DrawItem item;
    item.kind = tj::DrawItem::Kind::Text;
    item.text = &label;
    tj::CameraPass pass;
    pass.camera = &camera;
    pass.pixelRect = {0, 0, 100, 200};
    pass.viewProjection = glm::mat4(0.1f, 0, 0, 0, 0, 0.2f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    pass.count = 1;
    tj::RenderFrame frame;
    frame.screen = {100, 200};
    frame.items = {item};
    frame.passes = {pass};

    Recorder rec;
    tj::FrameBatcher batcher;
    batcher.draw(frame, tjtest::gameFont(), 1.0f, rec);
    ASSERT_EQ(kinds(rec.steps), (std::vector<K>{K::Clip, K::Fill, K::Triangles, K::NoClip}));
    const Step& text = rec.steps[2];
    EXPECT_EQ(text.texture, tjtest::gameFont().atlas(20));  // one unit is 20 pixels
    ASSERT_EQ(text.vertices.size(), 8u);
    // Centred on the origin, the pass's middle, and one line (20 px) high.
    float lo = 1e9f, hi = -1e9f, left = 1e9f, right = -1e9f;
    for (const tj::Vertex2D& v : text.vertices) {
        lo = std::min(lo, v.position.y);
        hi = std::max(hi, v.position.y);
        left = std::min(left, v.position.x);
        right = std::max(right, v.position.x);
    }
    EXPECT_NEAR((left + right) * 0.5f, 50.0f, 1.0f);
    EXPECT_NEAR((lo + hi) * 0.5f, 100.0f, 2.0f);
    EXPECT_LE(hi - lo, 20.5f);
}

}  // namespace

namespace {

// The atlas's coverage under a glyph's texel rectangle (top-left origin).
std::vector<uint8_t> glyphBitmap(const tj::Texture& atlas, float u0, float v0, float u1, float v1) {
    const int w = atlas.width(), h = atlas.height();
    const int x0 = static_cast<int>(std::lround(std::min(u0, u1) * static_cast<float>(w)));
    const int x1 = static_cast<int>(std::lround(std::max(u0, u1) * static_cast<float>(w)));
    const int y0 = static_cast<int>(std::lround(std::min(v0, v1) * static_cast<float>(h)));
    const int y1 = static_cast<int>(std::lround(std::max(v0, v1) * static_cast<float>(h)));
    std::vector<uint8_t> out{static_cast<uint8_t>(x1 - x0), static_cast<uint8_t>(y1 - y0)};
    const auto px = atlas.rgba();
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) out.push_back(px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 + 3]);
    return out;
}

// What each text quad shows, read from its atlas as the sink receives it.
struct GlyphRecorder final : tj::TriangleSink {
    std::vector<std::vector<uint8_t>> glyphs;
    void setClip(const PixelRect*) override {}
    void fill(const PixelRect&, Rgba8) override {}
    void drawTriangles(const tj::TriangleBatch& b) override {
        for (size_t i = 0; i + 4 <= b.vertices.size(); i += 4)
            glyphs.push_back(glyphBitmap(*b.texture, b.vertices[i].uv.x, b.vertices[i].uv.y, b.vertices[i + 2].uv.x,
                                         b.vertices[i + 2].uv.y));
    }
};

}  // namespace

// Labels of one size whose glyphs the atlas does not hold yet make it grow
// mid-frame: every glyph is still drawn as the font renders it alone.
TEST(FrameBatcher, TextOfOneSizeDrawsItsOwnGlyphsWhileTheAtlasGrows) {
    const std::string path = std::string(TRIJUMP_ASSETS) + "/fonts/DejaVuSans.ttf";
    std::string error;
    const auto font = tj::Font::load(path, error);
    ASSERT_TRUE(font) << error;
    const std::vector<std::string> texts = {"ab", "xyz", "ba", "Q\xC3\xA9!", "ab"};
    for (const float size : {14.0f, 40.0f}) {  // with and without oversampling
        SCOPED_TRACE(size);
        tj::RenderFrame frame;
        frame.screen = {400, 400};
        std::vector<tj::GuiCommand> gui;
        std::vector<std::vector<uint8_t>> want;
        for (size_t i = 0; i < texts.size(); ++i) {
            tj::GuiCommand c;
            c.kind = tj::GuiCommand::Kind::Label;
            c.rect = {0, 50.0f * static_cast<float>(i), 400, 50};
            c.text = texts[i];
            c.style.fontSize = size;
            gui.push_back(c);
            // The same text on an atlas of its own.
            const auto alone = tj::Font::load(path, error);
            ASSERT_TRUE(alone) << error;
            tj::TextLayout l;
            alone->layout(texts[i], size, tj::TextAlignment::Left, 1.0f, 0.0f, l);
            ASSERT_TRUE(l.atlas);
            for (const tj::GlyphQuad& q : l.quads)
                want.push_back(glyphBitmap(*l.atlas, q.uvMin.x, 1.0f - q.uvMin.y, q.uvMax.x, 1.0f - q.uvMax.y));
        }
        frame.gui = gui;
        GlyphRecorder rec;
        tj::FrameBatcher batcher;
        batcher.draw(frame, *font, 1.0f, rec);
        ASSERT_EQ(rec.glyphs.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(rec.glyphs[i], want[i]) << "glyph " << i;
    }
}
