#pragma once
// --autoplay: plays the whole game through the real input path, as a player
// would, from the boot: it waits for the main screen and presses Play, passes
// the tutorial with Go when it shows, plays the board (the solver's line for
// a win, a hopeless jump for a loss) by clicking or touching the holes at
// their screen positions through the main camera, waits for the end screen
// and keeps the text it shows. Buttons are pressed at their screen positions
// through the menu camera once their screen has come to rest. The events
// join the backend's own before each frame.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "app/GameProbe.h"
#include "platform/Input.h"

class clEngine;

namespace tj {

class World;

class Autoplay {
public:
    enum class Goal { Win, Lose };

    explicit Autoplay(Goal goal) : goal_(goal) {}

    // Before World::frame: appends this frame's presses to `events`.
    void beforeFrame(World& world, std::vector<InputEvent>& events);
    // After the frame: follows the screens and notices the end.
    void afterFrame(World& world);

    // The jump to play on `board` (bit id set for a peg) towards the goal:
    // the solver's line for a win, a jump after which the board is lost for
    // a loss. Answers the source and sets `to`; -1 when no jump is left.
    static int pickMove(uint32_t board, Goal goal, int& to);

    bool finished() const { return step_ == Step::Done; }
    bool failed() const { return step_ == Step::Failed; }
    // The end screen's text once finished; what went wrong once failed.
    const std::string& result() const { return result_; }
    // Why a run stopped after `frames` frames before it finished: what it
    // was still waiting for.
    std::string unfinished(int64_t frames) const;

    // Frames any one expected screen (or the end of the board) may take to
    // appear before the run counts as failed.
    static constexpr int64_t kStepBudget = 1800;
    static constexpr int64_t kFrameBudget = 6 * kStepBudget;

private:
    enum class Step { MainMenu, AfterPlay, Tutorial, Board, EndScreen, Done, Failed };
    enum class Turn { WaitSource, WaitTarget, WaitJump };

    void enter(Step step);
    // The step ran out of frames.
    void fail();
    bool pressButton(World& world, const char* notification, std::vector<InputEvent>& events);
    void pressAt(World& world, glm::vec2 screen, std::vector<InputEvent>& events);
    void playBoard(World& world, clEngine& engine, std::vector<InputEvent>& events);
    void clickHole(World& world, int hole, std::vector<InputEvent>& events);
    bool screenAtRest(World& world, int index);

    Goal goal_;
    Step step_ = Step::MainMenu;
    int64_t stepFrames_ = 0;
    Turn turn_ = Turn::WaitSource;
    int from_ = -1;
    int to_ = -1;
    int wait_ = 0;  // frames to let pass before the next press
    bool releasePending_ = false;
    glm::vec2 releaseAt_{0.0f};
    probe::StillButton button_;
    int restFrames_ = 0;  // frames the end screen has been on show
    std::string result_;
};

}  // namespace tj
