/*
 * Turns browser canvas sizes and pointer samples into the game's units. mapPointer clears the
 * output, places the position with toCanvas, then passes the sample to mapFinger or mapMouse,
 * which set the event type and answer whether the game takes it. Nothing is kept between calls.
 * After a false answer the output may be partly filled in and carries no event.
 */
#include "backends/common/PointerInput.h"

#include <algorithm>
#include <cmath>

namespace tj {

// Each side is rounded and clamped on its own: 390.5 at ratio 2 gives 781, 10000 at ratio 1 gives
// 8192, and a side that is not finite gives 1. The clamp runs on the double, because converting an
// out-of-range double to int is undefined.
glm::ivec2 canvasPixels(glm::vec2 cssSize, double devicePixelRatio) {
    const double ratio = std::isfinite(devicePixelRatio) && devicePixelRatio > 0.0 ? devicePixelRatio : 1.0;
    auto side = [ratio](float css) {
        const double pixels = std::isfinite(css) ? std::round(static_cast<double>(css) * ratio) : 1.0;
        return static_cast<int>(std::clamp(pixels, 1.0, static_cast<double>(kMaxCanvasSide)));
    };
    return {side(cssSize.x), side(cssSize.y)};
}

namespace {

// Scales each axis and flips y, as CSS counts down from the top: with a 100 x 200 CSS size on a
// 200 x 400 canvas, (10, 20) becomes (20, 360).
glm::vec2 toCanvas(glm::vec2 css, glm::vec2 cssSize, glm::ivec2 canvas) {
    const glm::vec2 pixels(canvas);
    const glm::vec2 scale(cssSize.x > 0.0f ? pixels.x / cssSize.x : 1.0f, cssSize.y > 0.0f ? pixels.y / cssSize.y : 1.0f);
    return {css.x * scale.x, pixels.y - css.y * scale.y};
}

bool mapMouse(const PointerSample& s, InputEvent& out) {
    out.type = InputEvent::Type::MouseMove;
    if (s.phase == PointerPhase::Move) return true;
    // The DOM's middle and right are the other way round from ours.
    static constexpr int kButtons[3] = {0, 2, 1};
    if (s.button < 0 || s.button > 2) return false;
    out.button = kButtons[s.button];
    out.type = s.phase == PointerPhase::Down ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
    return true;
}

bool mapFinger(const PointerSample& s, int fingerId, InputEvent& out) {
    out.fingerId = fingerId;
    switch (s.phase) {
        case PointerPhase::Down: out.type = InputEvent::Type::TouchDown; return true;
        case PointerPhase::Up: out.type = InputEvent::Type::TouchUp; return true;
        case PointerPhase::Cancel: out.type = InputEvent::Type::TouchCancel; return true;
        case PointerPhase::Move:
            // A pen (or the mouse playing a finger) moving with nothing pressed is hovering.
            out.type = InputEvent::Type::TouchMove;
            return s.kind == PointerKind::Touch || (s.buttons & 1) != 0;
    }
    return false;
}

}  // namespace

bool mapPointer(const PointerSample& sample, glm::vec2 cssSize, glm::ivec2 canvas, DeviceType device,
                InputEvent& out) {
    out = {};
    out.position = toCanvas(sample.css, cssSize, canvas);
    if (sample.kind != PointerKind::Mouse) return mapFinger(sample, sample.pointerId, out);
    if (device == DeviceType::Handheld) {
        // Moves skip the button test, since a DOM pointermove names no changed button; mapFinger
        // looks at the held-button mask instead.
        if (sample.phase != PointerPhase::Move && sample.button != 0) return false;
        return mapFinger(sample, kWebMouseFingerId, out);
    }
    if (sample.phase == PointerPhase::Cancel) {
        // A cancelled mouse press lets go of what it held.
        PointerSample up = sample;
        up.phase = PointerPhase::Up;
        return mapMouse(up, out);
    }
    return mapMouse(sample, out);
}

}  // namespace tj
