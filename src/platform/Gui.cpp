#include "platform/Gui.h"

#include <algorithm>

namespace tj {

GuiCommand& Gui::push(GuiCommand::Kind kind, const Rect& rect) {
    if (used_ == commands_.size()) commands_.emplace_back();
    GuiCommand& c = commands_[used_++];
    c.kind = kind;
    c.depth = depth;
    c.sequence = sequence_++;
    c.rect = rect;
    c.color = color;
    return c;
}

void Gui::drawTexture(const Rect& rect, const TextureRef& texture) {
    GuiCommand& c = push(GuiCommand::Kind::Texture, rect);
    c.texture = texture;
    c.text.clear();
}

void Gui::label(const Rect& rect, std::string_view text) { label(rect, text, labelStyle); }

void Gui::label(const Rect& rect, std::string_view text, const GuiStyle& style) {
    GuiCommand& c = push(GuiCommand::Kind::Label, rect);
    c.texture.reset();
    c.text.assign(text);  // reuses the slot's capacity
    c.style = style;
}

void Gui::box(const Rect& rect, std::string_view text) {
    GuiCommand& c = push(GuiCommand::Kind::Box, rect);
    c.texture.reset();
    c.text.assign(text);
    c.style = boxStyle;
}

void Gui::begin() {
    // Last frame's commands must not keep their textures alive.
    for (size_t i = 0; i < used_; ++i) commands_[i].texture.reset();
    used_ = 0;
    sequence_ = 0;
    depth = 0;
    color = glm::vec4(1.0f);
}

void Gui::end() {
    // Sequence breaks ties, so this plain sort keeps equal depths in the
    // order they were drawn, without the buffer std::stable_sort allocates.
    std::sort(commands_.begin(), commands_.begin() + static_cast<std::ptrdiff_t>(used_),
              [](const GuiCommand& a, const GuiCommand& b) {
                  if (a.depth != b.depth) return a.depth > b.depth;
                  return a.sequence < b.sequence;
              });
}

}  // namespace tj
