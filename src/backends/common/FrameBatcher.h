#pragma once
// A frame's draw list turned into what any drawing toolkit can take:
// batches of textured, vertex-coloured triangles in the game area's pixels
// (origin at the top-left, y down), with the clip and background fill of
// each camera pass between them. The backend's share is the toolkit: it
// receives the steps in order through a TriangleSink, uploads each batch's
// texture (keyed by the texture and its version, which changes with its
// pixels) and draws it.
//
// Items that follow each other on one texture go in one batch; a batch ends
// where the texture changes and at every pass. Text is drawn as glyph quads
// on the font's atlas, rasterised for its size on screen (TextMesh.h); the
// GUI box is a rounded, translucent panel.
//
// Contents: vertices and rects, the sink, the batcher.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Camera.h"
#include "platform/Render.h"
#include "platform/TextMesh.h"
#include "platform/Texture.h"

namespace tj {

class Font;

// A colour as the bytes the toolkits take (Texture::toByte per channel).
struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba8&) const = default;
};
Rgba8 toRgba8(const glm::vec4& color);

struct Vertex2D {
    glm::vec2 position{0.0f};  // game-area pixels, top-left origin
    Rgba8 color;
    // As the toolkits take it: (0, 0) the top-left of the texture's image,
    // its first stored row (the draw list's uv counts v from the bottom).
    glm::vec2 uv{0.0f};
};

// Whole pixels, top-left origin, y down.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};
// A camera pass's pixel rect (bottom-left origin) on a screen this high,
// edges rounded to the nearest pixel.
PixelRect toPixelRect(const Rect& rect, int screenHeight);

struct TriangleBatch {
    const Texture* texture = nullptr;  // null: the vertex colours alone
    std::span<const Vertex2D> vertices;
    std::span<const uint32_t> indices;  // three per triangle, into vertices
    // The vertices come in fours, each a quad (bottom-left, bottom-right,
    // top-right, top-left as seen) of two triangles: a toolkit without
    // sound triangles can draw them as turned rectangles instead.
    bool quads = true;
};

class TriangleSink {
public:
    virtual ~TriangleSink() = default;
    // What follows stays inside `clip`; null: the whole game area.
    virtual void setClip(const PixelRect* clip) = 0;
    // Replaces the pixels of `rect` with `color`, no blending.
    virtual void fill(const PixelRect& rect, Rgba8 color) = 0;
    // Blended over what is there, triangles in order.
    virtual void drawTriangles(const TriangleBatch& batch) = 0;
};

// Keeps its buffers from frame to frame. Batches reach the sink as they are
// completed, so a texture is drawn as it is when its batch ends.
class FrameBatcher {
public:
    // The GUI box: a dark translucent panel with corners this round (pixels
    // at 1x, times `guiScale`).
    static constexpr glm::vec4 kBoxColor{0.08f, 0.08f, 0.10f, 0.72f};
    static constexpr float kBoxRadius = 8.0f;
    static constexpr int kBoxCornerSegments = 4;

    // The camera passes, then the GUI over them unclipped. `guiScale` is
    // the screen's pixels per window point. What a GUI picture hides behind
    // it (opaque, over the whole screen: a fade at its full strength) is not
    // drawn, so a picture under it is neither decoded nor uploaded yet; one
    // of a single colour, untinted, is drawn as a fill of the screen.
    void draw(const RenderFrame& frame, Font& font, float guiScale, TriangleSink& sink);

    // Opaque pictures are known by looking at their pixels, when there are
    // few enough of them (a flat fill) and they are in memory.
    static constexpr size_t kMaxSeenThroughPixels = 256 * 256;

private:
    std::optional<size_t> coveringGui(const RenderFrame& frame);
    bool opaque(const Texture& texture);
    void drawPasses(const RenderFrame& frame, Font& font);
    void drawGui(const RenderFrame& frame, Font& font, float guiScale, std::optional<size_t> cover);
    void setTexture(const Texture* texture);
    // Before text is laid out: that may build its size's atlas again and
    // move the glyphs under quads still waiting on it, so those go first.
    void beforeText();
    void addQuad(const glm::vec2 corners[4], const glm::vec2 uv[4], const glm::vec4& color);
    void addBox(const Rect& rect, const glm::vec4& color, float guiScale);
    void flush();

    TriangleSink* sink_ = nullptr;
    const Texture* texture_ = nullptr;
    bool quads_ = true;
    bool onAtlas_ = false;  // the waiting quads are text, on a glyph atlas
    std::vector<Vertex2D> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<TextQuad> textQuads_;
    // The pixels last found opaque (versions are never reused), and their
    // one colour when they are all the same: a screen of it is a fill.
    struct Opaque {
        uint64_t version = 0;
        bool flat = false;
        Rgba8 color;
    };
    Opaque opaque_;
};

}  // namespace tj
