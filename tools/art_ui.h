#pragma once
// The popups' art: the cream panel (regular and tall) with its soft shadow
// margin, the amber and tan button plates (wide and narrow), the badge
// star, the waiting wheel and its dark puck, and the veil that darkens what
// lies behind a popup; and the keyboard's focus ring, round and wide. Sizes follow the popup templates' world sizes at
// twice the design resolution, so nothing is stretched out of shape.

#include <vector>

#include "art_screens.h"

namespace tj::art {

// Same record as the screens' art: name, size, row renderer.
std::vector<ScreenArt> popupArt();

}  // namespace tj::art
