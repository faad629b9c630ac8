#pragma once
// --autoplay: plays the board through the real input path, as a player
// would: it looks at the engine's turn phase, picks the next jump (from the
// solver for a win, a hopeless one for a loss), and clicks (or touches) the
// holes at their screen positions through the main camera. The events join
// the backend's own before each frame.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Input.h"

class clEngine;

namespace tj {

class World;

class Autoplay {
public:
    enum class Goal { Win, Lose };

    explicit Autoplay(Goal goal) : goal_(goal) {}

    // Before World::frame: appends this frame's clicks to `events`.
    void beforeFrame(World& world, std::vector<InputEvent>& events);
    // After the frame: notices the end of the game.
    void afterFrame(World& world);

    bool finished() const { return !result_.empty(); }
    // "victory" or "game over" once finished.
    const std::string& result() const { return result_; }

    // Frames allowed before the run counts as failed.
    static constexpr int64_t kFrameBudget = 3600;

private:
    void click(World& world, int hole, std::vector<InputEvent>& events);
    int pickMove(const clEngine& engine, int& to) const;

    Goal goal_;
    enum class Step { WaitSource, WaitTarget, WaitJump } step_ = Step::WaitSource;
    int from_ = -1;
    int to_ = -1;
    int wait_ = 0;             // frames to let pass before the next click
    int releaseHole_ = -1;     // a press to release this frame
    std::string result_;
};

}  // namespace tj
