#pragma once
// One block (page, tile) of a swipe strip. It remembers its place in the
// strip and where the strip last laid it out under the strip's cursor; the
// strip does all the work, a block does nothing per frame.

#include <glm/glm.hpp>

#include "platform/Script.h"

class clSwipeControlBlock : public tj::Script {
public:
    bool showSceneViewGizmos = true;  // editor drawing only
    int index = 0;
    glm::vec2 blockSize{0.0f};
    glm::vec3 originalPosition{0.0f};  // local, under the cursor
};
