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

// Answers false for events the game does not see as input (other keys, key
// repeats, window events but the loss of focus, the wheel, extra mouse
// buttons, synthetic copies). `windowSize`
// is in window points, `outputSize` in pixels.
bool mapSdlEvent(const SDL_Event& event, glm::ivec2 windowSize, glm::ivec2 outputSize, InputEvent& out);

}  // namespace tj
