#pragma once
// SDL's mouse and touch events as the game's input events: screen pixels
// of the renderer's output (high-DPI windows have more pixels than window
// points), origin at the bottom-left.
//
// SDL makes up mouse events from touches and, if asked, touches from the
// mouse; both copies are dropped so that a finger or a click counts once.
// SDL has no cancelled-touch event: a finger always ends with FINGERUP.

#include <SDL.h>

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/Input.h"

namespace tj {

// Answers false for events the game does not see as input (other keys,
// key repeats but those of the arrows and Tab, window events but the loss
// of focus, the wheel, extra mouse buttons, synthetic copies). `windowSize`
// is in window points, `outputSize` in pixels.
//
// As a handheld (`device`), the mouse plays a finger, so that the touch path
// can be tried on a desktop: the left button's press puts finger
// kMouseFingerId down, moving with the button held drags it, the release
// lifts it; other buttons and moves without the button are nothing.
bool mapSdlEvent(const SDL_Event& event, glm::ivec2 windowSize, glm::ivec2 outputSize, InputEvent& out,
                 DeviceType device = DeviceType::Desktop);
// The finger the mouse plays: apart from the small ids of real fingers.
inline constexpr int kMouseFingerId = -1;

}  // namespace tj
