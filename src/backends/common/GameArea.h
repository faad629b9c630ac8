#pragma once
// The part of a window the game draws in. The game is laid out for screens
// held upright, from a tall phone to the 3:4 design screen: a window of
// another shape keeps the nearest of those shapes, as large as fits and
// centred, with bars beside (or above and below) it.

#include <glm/glm.hpp>

namespace tj {

struct GameArea {
    glm::ivec2 origin{0};  // from the output's top-left, pixels
    glm::ivec2 size{1};
};
inline constexpr float kWidestGameAspect = 0.75f;  // width / height
inline constexpr float kNarrowestGameAspect = 9.0f / 21.0f;
// The bars beside the game area, a dark wood (bytes, opaque).
inline constexpr unsigned char kBarColor[3] = {22, 14, 9};

// What a screen keeps clear of the game at each edge (a notch, a home bar,
// rounded corners), pixels.
struct SafeInsets {
    int top = 0, right = 0, bottom = 0, left = 0;
    bool operator==(const SafeInsets&) const = default;
};

GameArea gameArea(glm::ivec2 outputSize);
// The game area inside what the insets leave of the output: the game's
// screen is that part, so its shape is what the cameras fit. Insets that
// leave nothing are ignored.
GameArea gameArea(glm::ivec2 outputSize, const SafeInsets& insets);
// A point of the output (pixels, bottom-left origin) in the game area's
// pixels (bottom-left origin); points on the bars fall outside it.
glm::vec2 toGameArea(glm::vec2 outputPixel, glm::ivec2 outputSize, const GameArea& area);

}  // namespace tj
