#pragma once
// The immediate-mode GUI: scripts draw in their onGui moment; commands are
// recorded with the current depth and colour and, at the end of the pass,
// put in drawing order: higher depth first, so that lower depth is drawn
// over higher; equal depths keep the order they were drawn in.
//
// GUI rectangles are in screen pixels with the origin at the top-left.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Camera.h"
#include "platform/Texture.h"

namespace tj {

struct GuiStyle {
    float fontSize = 16.0f;  // pixels
    glm::vec4 textColor{1.0f};
    uint8_t alignment = 4;   // as TextAnchor: 0 upper-left .. 8 lower-right
    bool wordWrap = false;
};

struct GuiCommand {
    enum class Kind : uint8_t { Texture, Label, Box };
    Kind kind = Kind::Texture;
    int depth = 0;
    uint32_t sequence = 0;
    Rect rect;               // pixels, top-left origin
    glm::vec4 color{1.0f};   // the GUI colour when drawn
    TextureRef texture;      // Texture
    std::string text;        // Label, Box
    GuiStyle style;
};

class Gui {
public:
    int depth = 0;
    glm::vec4 color{1.0f};
    GuiStyle labelStyle;
    GuiStyle boxStyle{16.0f, glm::vec4(1.0f), 1, false};

    void drawTexture(const Rect& rect, const TextureRef& texture);
    void label(const Rect& rect, std::string_view text);
    void label(const Rect& rect, std::string_view text, const GuiStyle& style);
    void box(const Rect& rect, std::string_view text = {});

    // Frame loop: begin clears the commands (keeping their storage) and
    // resets depth and colour; end sorts them into drawing order.
    void begin();
    void end();
    std::span<const GuiCommand> commands() const { return {commands_.data(), used_}; }

private:
    GuiCommand& push(GuiCommand::Kind kind, const Rect& rect);
    std::vector<GuiCommand> commands_;
    size_t used_ = 0;
    uint32_t sequence_ = 0;
};

}  // namespace tj
