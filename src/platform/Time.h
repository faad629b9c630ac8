#pragma once
// Frame time. The World advances it once per frame (step 2 of the loop):
// deltaTime is the frame time scaled by timeScale; time accumulates scaled
// time (game time), realtimeSinceStartup accumulates unscaled time.

#include <cstdint>
#include <limits>

namespace tj {

// When nothing is due: the screen may stand still until the next input.
inline constexpr double kNeverDue = std::numeric_limits<double>::infinity();

struct Time {
    float deltaTime = 0.0f;           // scaled: 0 while timeScale is 0
    float unscaledDeltaTime = 0.0f;   // the frame's real duration
    double time = 0.0;                // game time since start-up, seconds
    double realtimeSinceStartup = 0.0;
    float timeScale = 1.0f;           // 0 stops game time, 1 is normal
    int targetFrameRate = -1;         // requested frames per second; -1: backend default
    uint64_t frameCount = 0;          // frames begun so far

    // Real seconds until `gameSeconds` of game time have passed: never
    // while game time stands still.
    double realSecondsFor(double gameSeconds) const {
        if (!(timeScale > 0.0f)) return kNeverDue;
        return gameSeconds > 0.0 ? gameSeconds / timeScale : 0.0;
    }
};

}  // namespace tj
