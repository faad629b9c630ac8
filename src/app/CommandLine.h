#pragma once
// The command line: what a run of trijump is asked to do. Parsing never
// prints; the caller reports the one-line error or the usage text.
//
// Every option takes its value as "--opt value" or "--opt=value". A value
// that starts with "--" in the separate form counts as missing, so that a
// forgotten value does not swallow the next option.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Input.h"
#include "platform/TimedInputEvent.h"

namespace tj {

struct Options {
    // --headless: no window.                               default: off
    bool headless = false;
    // --frames N: stop after N frames; 0 runs until the game quits.
    //                                                      default: 0
    int64_t frames = 0;
    // --dt SECONDS: fixed frame time, in (0, 1]. The window measures its
    // frames unless --dt is given.                         default: 1/60
    float dt = 1.0f / 60.0f;
    bool dtGiven = false;
    // --screen WxH: headless screen, pixels, each side 1..kMaxScreenSide.
    //                                                      default: 768x1024
    glm::ivec2 screen{768, 1024};
    // --window WxH: window size in points, each side 1..kMaxScreenSide.
    //                                                      default: 540x720
    glm::ivec2 window{540, 720};
    bool windowGiven = false;
    // --screenshot FILE: a PNG of the last frame (window only).
    //                                                      default: none
    std::string screenshotPath;
    // --device desktop|handheld: mouse or touch path.      default: desktop
    DeviceType device = DeviceType::Desktop;
    // --autoplay[=win|lose]: play the board by clicking.  default: off
    enum class Autoplay { Off, Win, Lose };
    Autoplay autoplay = Autoplay::Off;
    // --scene NAME: the scene to start in.                 default: Start
    std::string scene = "Start";
    // --save-dir DIR: save folder.       default: empty, the per-user folder
    std::string saveDir;
    // --seed N: random seed.   default: none, 1 headless, else the clock
    std::optional<uint64_t> seed;
    // --input FILE: scripted input, read and checked while parsing.
    //                                                      default: none
    std::string inputPath;
    std::vector<TimedInputEvent> input;
    // --record FILE: write the session's input as scripted input, for
    // --input to play again; checked when the run starts. default: none
    std::string recordPath;
    // Not on the command line: keep frames to the wall clock rather than
    // as fast as possible; set for a headless run without --frames or
    // --autoplay.                                         default: off
    bool paced = false;
    // Not on the command line: the assets folder. default: <exe dir>/assets
    std::string dataDir;
};

// Keeps screen buffers (w * h * 4 bytes) far from overflowing.
inline constexpr int kMaxScreenSide = 16384;

struct CommandLineResult {
    // Solve: print the start position's solution and exit, no window.
    enum class Action { Run, Help, Solve, Fail };
    Action action = Action::Run;
    Options options;
    // One line naming the option (or file:line), when Fail.
    std::string error;
};

// `args` without the program name.
CommandLineResult parseCommandLine(std::span<const std::string_view> args);
CommandLineResult parseCommandLine(int argc, const char* const* argv);

// The --help text: every option with its default.
std::string usageText();

}  // namespace tj
