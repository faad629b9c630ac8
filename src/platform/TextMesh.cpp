#include "platform/TextMesh.h"

#include <algorithm>
#include <cmath>

namespace tj {

namespace {

// Reused so that a steady scene lays out its text without allocating.
thread_local TextLayout scratch;

// Column and row of an anchor (0..8 as TextAnchor): 0 left/upper, 1
// centre/middle, 2 right/lower. Out-of-range values count as the centre.
glm::ivec2 anchorCell(int anchor) {
    if (anchor < 0 || anchor > 8) anchor = 4;
    return {anchor % 3, anchor / 3};
}

TextAlignment alignmentOfColumn(int column) {
    return column == 0 ? TextAlignment::Left : column == 1 ? TextAlignment::Center : TextAlignment::Right;
}

}  // namespace

namespace {

// One quad a glyph; `place` maps a layout point (pixels, y down) to the
// quad's space. Corners run bottom-left, bottom-right, top-right, top-left
// as seen on screen.
template <class Place>
void appendQuads(const TextLayout& layout, const Place& place, std::vector<TextQuad>& out) {
    out.reserve(layout.quads.size());
    for (const GlyphQuad& g : layout.quads) {
        TextQuad q;
        q.corners[0] = place(g.min.x, g.max.y);
        q.corners[1] = place(g.max.x, g.max.y);
        q.corners[2] = place(g.max.x, g.min.y);
        q.corners[3] = place(g.min.x, g.min.y);
        q.uv[0] = g.uvMin;
        q.uv[1] = {g.uvMax.x, g.uvMin.y};
        q.uv[2] = g.uvMax;
        q.uv[3] = {g.uvMin.x, g.uvMax.y};
        out.push_back(q);
    }
}

}  // namespace

const Texture* buildLabelQuads(Font& font, const TextLabel& label, const glm::mat4& model, float pixelsPerUnit,
                               std::vector<TextQuad>& out) {
    out.clear();
    const float onScreen = label.characterSize * glm::length(glm::vec3(model[1])) * pixelsPerUnit;
    if (label.text.empty() || !(onScreen > 0.0f) || !std::isfinite(onScreen)) return nullptr;

    // The wrap width in layout pixels of the size the glyphs are drawn at.
    const float wrap = label.wrapWidth > 0.0f
                           ? label.wrapWidth * static_cast<float>(Font::roundPixelSize(onScreen)) / label.characterSize
                           : 0.0f;
    font.layout(label.text, onScreen, label.alignment, label.lineSpacing, wrap, scratch);
    if (!scratch.atlas) return nullptr;

    // Local units per layout pixel: the rounded atlas size maps back to the
    // exact line height.
    const float unit = label.characterSize / scratch.pixelSize;
    const glm::ivec2 cell = anchorCell(static_cast<int>(label.anchor));
    const glm::vec2 origin = scratch.size * glm::vec2(cell) * 0.5f;  // anchor point in layout pixels
    const auto place = [&](float x, float y) {
        return glm::vec3(model * glm::vec4((x - origin.x) * unit, (origin.y - y) * unit, 0.0f, 1.0f));
    };
    appendQuads(scratch, place, out);
    return scratch.atlas;
}

const Texture* buildGuiLabelQuads(Font& font, const Rect& rect, std::string_view text, const GuiStyle& style,
                                  std::vector<TextQuad>& out) {
    out.clear();
    if (text.empty() || !(style.fontSize > 0.0f)) return nullptr;
    const glm::ivec2 cell = anchorCell(style.alignment);
    const float wrap = style.wordWrap ? std::max(rect.width, 1.0f) : 0.0f;
    font.layout(text, style.fontSize, alignmentOfColumn(cell.x), 1.0f, wrap, scratch);
    if (!scratch.atlas) return nullptr;

    // Whole-pixel offsets: GUI pixels are screen pixels.
    const glm::vec2 free = glm::vec2(rect.width, rect.height) - scratch.size;
    const glm::vec2 offset = glm::round(glm::vec2(rect.x, rect.y) + free * glm::vec2(cell) * 0.5f);
    appendQuads(scratch, [&](float x, float y) { return glm::vec3(x + offset.x, y + offset.y, 0.0f); }, out);
    return scratch.atlas;
}

}  // namespace tj
