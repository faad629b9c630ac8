/*
 * Fits the largest centred area of an allowed shape into an output, optionally within insets, and
 * maps output points into it.
 */
#include "backends/common/GameArea.h"

#include <algorithm>
#include <cmath>

namespace tj {

GameArea gameArea(glm::ivec2 outputSize) {
    const glm::ivec2 out = glm::max(outputSize, glm::ivec2(1));
    const float aspect = static_cast<float>(out.x) / static_cast<float>(out.y);
    GameArea area;
    area.size = out;
    // At most one side shrinks: 1920 x 1080 is too wide, so the width becomes 810 and the origin x
    // 555.
    if (aspect > kWidestGameAspect)
        area.size.x = std::max(1, static_cast<int>(std::lround(static_cast<float>(out.y) * kWidestGameAspect)));
    else if (aspect < kNarrowestGameAspect)
        area.size.y = std::max(1, static_cast<int>(std::lround(static_cast<float>(out.x) / kNarrowestGameAspect)));
    area.origin = (out - area.size) / 2;
    return area;
}

GameArea gameArea(glm::ivec2 outputSize, const SafeInsets& insets) {
    // Negative insets count as zero, so the area can't grow past the output.
    const glm::ivec2 low{std::max(0, insets.left), std::max(0, insets.top)};
    const glm::ivec2 high{std::max(0, insets.right), std::max(0, insets.bottom)};
    const glm::ivec2 inner = outputSize - low - high;
    if (inner.x < 1 || inner.y < 1) return gameArea(outputSize);
    GameArea area = gameArea(inner);
    area.origin += low;
    return area;
}

glm::vec2 toGameArea(glm::vec2 outputPixel, glm::ivec2 outputSize, const GameArea& area) {
    // The origin counts from the top, the point from the bottom, so the height of the bar below is
    // subtracted.
    const float bottom = static_cast<float>(outputSize.y - area.origin.y - area.size.y);
    return {outputPixel.x - static_cast<float>(area.origin.x), outputPixel.y - bottom};
}

}  // namespace tj
