#pragma once
// Text as quads ready to draw: world-space quads for a TextLabel and
// pixel-space quads for a GUI label, both on a Font's glyph atlas. The
// glyphs are rasterised for the size the text has on screen, so they stay
// sharp however the window or the label is scaled.
//
// Corners of each quad: bottom-left, bottom-right, top-right, top-left (as
// seen on screen), with the atlas uv of each. Both functions clear `out`
// (keeping its storage) and answer the atlas to draw with, or null when
// there is nothing to draw.

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Camera.h"
#include "platform/Font.h"
#include "platform/Gui.h"
#include "platform/Render.h"

namespace tj {

struct TextQuad {
    glm::vec3 corners[4];
    glm::vec2 uv[4];
};

// The label's block placed by its anchor around the object's origin (its
// line height `characterSize` local units), then transformed by `model`,
// the object's world matrix (rotation and scale honoured). `pixelsPerUnit`
// is the camera's screen pixels per world unit: the glyphs are rasterised
// at the label's on-screen line height (characterSize x |model's y scale| x
// pixelsPerUnit, rounded to whole pixels) and the quads scaled back to the
// exact size.
const Texture* buildLabelQuads(Font& font, const TextLabel& label, const glm::mat4& model, float pixelsPerUnit,
                               std::vector<TextQuad>& out);

// A GUI label in a pixel rect (top-left origin, y down): quads in that
// pixel space (z = 0), the block placed in the rect by style.alignment (as
// TextAnchor), lines aligned the same way horizontally, wrapped at the
// rect's width when style.wordWrap. style.fontSize is the line height in
// pixels. Text larger than the rect overflows it; clipping is the caller's.
const Texture* buildGuiLabelQuads(Font& font, const Rect& rect, std::string_view text, const GuiStyle& style,
                                  std::vector<TextQuad>& out);

}  // namespace tj
