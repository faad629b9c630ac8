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

// Insets (a notch, a home bar) take their strip off the window first: the
// game keeps its shape inside what is left, and a point under the notch
// falls outside the game.
TEST(GameArea, StaysInsideTheSafeInsets) {
    struct Case {
        const char* name;
        glm::ivec2 output;
        tj::SafeInsets insets;
        glm::ivec2 origin, size;
    };
    for (const Case& c : {
             Case{"none", {1170, 2532}, {}, {0, 0}, {1170, 2532}},
             Case{"notch and home bar", {1170, 2532}, {141, 0, 102, 0}, {0, 141}, {1170, 2289}},
             Case{"sideways notch", {2532, 1170}, {0, 141, 63, 141}, {851, 0}, {830, 1107}},
             Case{"insets larger than the screen", {300, 600}, {400, 0, 400, 0}, {0, 0}, {300, 600}},
             Case{"negative insets count as none", {540, 720}, {-5, -5, -5, -5}, {0, 0}, {540, 720}},
         }) {
        SCOPED_TRACE(c.name);
        const tj::GameArea area = tj::gameArea(c.output, c.insets);
        EXPECT_EQ(area.origin, c.origin);
        EXPECT_EQ(area.size, c.size);
    }
    // A touch under the notch lies above the game area (bottom-left origin).
    const tj::GameArea notched = tj::gameArea({1170, 2532}, {141, 0, 102, 0});
    EXPECT_GT(tj::toGameArea({585, 2532 - 70}, {1170, 2532}, notched).y, 2289.0f);
}

}  // namespace
