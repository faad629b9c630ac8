#pragma once
// The frame-loop driver: sets up a World for a run (screen, device, seed,
// folders, URL opener), loads the start scene and runs frames until the
// asked-for count or until the game quits.
//
//   each frame: pollEvents -> World::frame -> present -> frameDone
//
// There is only the headless backend for now.

#include <memory>

#include "app/CommandLine.h"
#include "backends/headless/HeadlessBackend.h"
#include "platform/World.h"

namespace tj {

// Exit codes.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // could not start (no start scene)
inline constexpr int kExitUsage = 2;   // bad command line

class Driver {
public:
    explicit Driver(Options options);

    // Runs the game; answers the exit code.
    int run();

    World& world() { return *world_; }
    HeadlessBackend& backend() { return *backend_; }
    int64_t framesRun() const { return framesRun_; }

private:
    void setUp();

    Options options_;
    std::unique_ptr<HeadlessBackend> backend_;
    std::unique_ptr<World> world_;
    int64_t framesRun_ = 0;
};

// Runs one game with these options; answers the exit code.
int runGame(const Options& options);

// main(): parses the command line, reports a bad one in one line on
// standard error (exit 2), prints the usage for --help (exit 0), else runs.
int runCommandLine(int argc, const char* const* argv);

// The folders a run uses, without a trailing '/'.
// --save-dir, else $XDG_DATA_HOME/trijump (when absolute), else
// ~/.local/share/trijump.
std::string defaultSaveDir();
// <folder of the running executable>/assets.
std::string defaultDataDir();

}  // namespace tj
