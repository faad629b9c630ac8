#pragma once
// TrueType fonts for text on screen: a font file rasterised into glyph
// atlases, one per on-screen pixel size, so that text is sharp at any
// window size, and text laid out into glyph quads on those atlases.
// Backends draw the quads; nothing here depends on a backend.
//
// Pixel space of a layout: the text block's top-left is (0, 0), y grows
// down. A pixel size is a line height (the font's ascent minus descent),
// rounded to whole pixels and clamped to [4, 512].
//
// An atlas is a Texture: RGB white, alpha = glyph coverage. Each atlas is
// built on first use with the glyphs its text needs, and built again with
// more when later text needs them (the same Texture, a new version, its
// glyphs moved: quads laid out before then are stale); it is kept in a
// small cache; when the cache is full the
// least recently used one goes, so a layout's atlas pointer stays valid
// until a dozen other sizes have been used. A rebuilt atlas may get an
// evicted one's address but never its version (Texture versions are unique
// in the process), so backends key their GPU copies by both.
//
// Not thread-safe: one font is used by one thread (the one that draws).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Render.h"
#include "platform/Texture.h"

namespace tj {

// One glyph: its rectangle in layout pixels (min = top-left, max =
// bottom-right, y down) and its rectangle in the atlas, uv (0, 0) being the
// bottom-left of the atlas image, as for every texture.
// So uvMin belongs to the glyph's bottom-left corner (min.x, max.y) and
// uvMax to its top-right corner (max.x, min.y).
struct GlyphQuad {
    glm::vec2 min, max;
    glm::vec2 uvMin, uvMax;
};

struct TextLayout {
    const Texture* atlas = nullptr;   // null when there is nothing to draw
    std::vector<GlyphQuad> quads;     // storage reused from call to call
    glm::vec2 size{0.0f};             // the block's width and height in pixels
    float lineHeight = 0.0f;          // pixels from one baseline to the next
    float pixelSize = 0.0f;           // the atlas size used (after rounding)
};

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Reads a TrueType file. On failure answers null and sets `error` to
    // one line naming the path and the reason (without a severity prefix;
    // the caller logs it as it sees fit).
    static std::shared_ptr<Font> load(const std::string& path, std::string& error);

    // Lays out UTF-8 text: lines split at '\n' ('\r' is ignored); each line
    // aligned within the block, whose width is the widest line's; wrapWidth
    // > 0 wraps lines at spaces, breaking a word longer than the width.
    // Code points the atlas lacks, and malformed UTF-8, are drawn as '?'.
    // Horizontal kerning from the font is applied.
    void layout(std::string_view utf8, float pixelSize, TextAlignment align, float lineSpacing,
                float wrapWidth, TextLayout& out);
    // The block size layout() would give, without building an atlas.
    glm::vec2 measure(std::string_view utf8, float pixelSize, float lineSpacing, float wrapWidth);

    // The atlas for a pixel size (rounded and clamped as above) with every
    // glyph: printable ASCII, Latin-1 and a few common marks (ellipsis,
    // dashes, curly quotes, narrow no-break space). Null only when it could
    // not be built (logged).
    const Texture* atlas(int pixelSize);
    size_t cachedAtlasCount() const;

    const std::string& path() const { return path_; }

    static int roundPixelSize(float pixelSize);

    static constexpr int kMinPixelSize = 4;
    static constexpr int kMaxPixelSize = 512;
    static constexpr size_t kMaxCachedAtlases = 12;

private:
    struct Impl;
    struct Atlas;
    struct Line {
        uint32_t begin, end;  // bytes of the text
        float width;
    };
    Font();
    // The size's atlas holding at least the glyph slots `need` (ascending).
    Atlas* findOrBuild(int pixelSize, const std::vector<int>& need);
    bool rasterise(Atlas& atlas, const std::vector<int>& slots);
    // Splits the text into lines; answers the widest line's width.
    float breakLines(std::string_view utf8, float scale, float wrapWidth);

    std::string path_;
    std::unique_ptr<Impl> impl_;
    std::vector<Line> lines_;  // reused from call to call
    std::vector<int> need_;    // the glyph slots of a text, reused
};

}  // namespace tj
