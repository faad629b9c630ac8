// The game area: the part of the window the game draws in, and the points
// of the window in its pixels.

#include <gtest/gtest.h>

#include <string>

#include "backends/common/GameArea.h"

namespace {

// The game area keeps an upright shape between a tall phone's and 3:4; a
// point of the window lands in it (or outside it, on a bar).
TEST(GameArea, KeepsAnUprightShapeCentred) {
    struct Case {
        glm::ivec2 output, origin, size;
        glm::vec2 point, inArea;
    };
    for (const Case& c : {
             Case{{540, 720}, {0, 0}, {540, 720}, {10, 20}, {10, 20}},
             Case{{310, 720}, {0, 0}, {310, 720}, {10, 20}, {10, 20}},     // a tall phone's shape: all game
             Case{{900, 500}, {262, 0}, {375, 500}, {450, 250}, {188, 250}},  // bars left and right
             Case{{900, 500}, {262, 0}, {375, 500}, {100, 10}, {-162, 10}},   // a point on the left bar
             Case{{200, 1000}, {0, 266}, {200, 467}, {100, 500}, {100, 233}},  // taller than 9:21: bars above and below
         }) {
        SCOPED_TRACE(std::to_string(c.output.x) + "x" + std::to_string(c.output.y));
        const tj::GameArea area = tj::gameArea(c.output);
        EXPECT_EQ(area.origin, c.origin);
        EXPECT_EQ(area.size, c.size);
        const glm::vec2 got = tj::toGameArea(c.point, c.output, area);
        EXPECT_NEAR(got.x, c.inArea.x, 0.5f);
        EXPECT_NEAR(got.y, c.inArea.y, 0.5f);
    }
}

}  // namespace
