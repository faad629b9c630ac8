#pragma once
// An input event stamped with the frame it arrives in (frames from 0): what
// scripted input is made of, for any backend that replays it.

#include <cstdint>

#include "platform/Input.h"

namespace tj {

struct TimedInputEvent {
    int64_t frame = 0;
    InputEvent event;
};

}  // namespace tj
