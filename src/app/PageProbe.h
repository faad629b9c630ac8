#pragma once
// What the game shows, told to the page (?probe) so that a browser test can
// play it through the browser's own taps: the screen on show, its buttons
// once they stand still, the attempt number of the game in progress, whose
// turn it is on the board and the jump the solver would play next, the end
// screen's text. One JSON object; positions
// in the game area's pixels, bottom-left origin, as the cameras give them.

#include <cstdint>
#include <string>

#include "app/GameProbe.h"

namespace tj {

class World;

class PageProbe {
public:
    // After a frame: the report, or empty when nothing in it changed.
    std::string afterFrame(const World& world);

private:
    std::string last_;
    probe::StillButton play_, go_, continue_;
    uint32_t board_ = 0;  // the board the jump was chosen on
    int from_ = -1, to_ = -1;
};

}  // namespace tj
