#pragma once
// Moves a menu object out of a notch's way: on a notched screen the object
// steps once by its offset, in its own axes, before its first frame.

#include <glm/glm.hpp>

#include "platform/Script.h"

class clMenuOffsetComponent : public tj::Script {
public:
    glm::vec3 iPhoneX{0.0f};  // the step on notched screens (template)

    void onStart() override;
};
