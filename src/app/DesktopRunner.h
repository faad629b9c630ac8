#pragma once
// The desktop's own loop around Driver::start/step: frames until the
// asked-for count, the game quits, or Ctrl+C / SIGTERM; wall-clock pacing
// (--paced); autoplay's presses and its exit; the screenshot at the end.
// A platform that owns its loop (a browser) calls step() itself instead.

#include "app/Driver.h"

namespace tj {

// Starts the driver and runs it to the end; answers the exit code.
int runOnDesktop(Driver& driver);

}  // namespace tj
