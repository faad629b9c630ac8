#pragma once
// Browser pointer events and canvas sizes as the game's input, without the
// browser: the web backend hands each DOM pointer event over as a
// PointerSample and draws into a canvas of canvasPixels(). Kept free of
// Emscripten so that the rules are tested natively.

#include <glm/glm.hpp>

#include "platform/Input.h"

namespace tj {

enum class PointerKind { Mouse, Touch, Pen };
enum class PointerPhase { Down, Move, Up, Cancel };

struct PointerSample {
    PointerKind kind = PointerKind::Mouse;
    PointerPhase phase = PointerPhase::Move;
    int pointerId = 0;
    glm::vec2 css{0.0f};  // from the canvas's top-left, CSS pixels
    int button = 0;       // DOM numbering: 0 left, 1 middle, 2 right
    int buttons = 0;      // DOM bit mask of the buttons held
};

// The largest canvas side we ask for: a huge zoomed-out page must not make
// a drawing buffer the browser refuses.
inline constexpr int kMaxCanvasSide = 8192;

// The canvas's drawing size for its CSS size at this pixel ratio: sharp on
// a phone (one pixel per device pixel), never below 1.
glm::ivec2 canvasPixels(glm::vec2 cssSize, double devicePixelRatio);

// A pointer event as the game's event in the canvas's pixels, bottom-left
// origin. Touches and pens are fingers (the pointer id as the finger); a
// mouse is the mouse, or the finger it plays (kWebMouseFingerId) on a
// handheld. False for what the game does not take (other buttons, a pen
// hovering).
inline constexpr int kWebMouseFingerId = -1;
bool mapPointer(const PointerSample& sample, glm::vec2 cssSize, glm::ivec2 canvas, DeviceType device,
                InputEvent& out);

}  // namespace tj
