#pragma once
// The menu screens' art: honey button plates (wide and round), walnut
// panels (regular and tall), the title plaque, the sound and music icons,
// the victory star and the tutorial's board patch, jump arc and arrow; the
// in-game bar with its restart and pause icons; the boot splash (its words
// in the game's own font, TRIJUMP_ART_FONT).
// Each image is listed with its size and a row renderer, for the
// generator's job list.

#include <functional>
#include <string_view>
#include <vector>

#include "art_canvas.h"

namespace tj::art {

struct ScreenArt {
    std::string_view name;  // the manifest's: file "<name>.png" under Textures/
    int width = 0;
    int height = 0;
    std::function<void(Canvas&, int, int)> drawRows;  // rows [y0, y1)
};

std::vector<ScreenArt> screenArt();

}  // namespace tj::art
