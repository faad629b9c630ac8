#pragma once
// The frame-loop driver: sets up a World for a run (screen, device, seed,
// folders, URL opener, web client), starts the backend the options name
// from the table (app/Backends.h), loads the start scene, and then runs one
// frame per step(). Whoever owns the loop calls step(): the desktop runner
// (app/DesktopRunner.h) in a paced loop, a browser from its frame callback.
//
//   each step: pollEvents (+ the caller's events) -> World::frame -> present
//              (when it changed) -> frameDone
//
// With --record, each step's events (the backend's and the caller's, as the
// World gets them) go to the record before the frame runs.

#include <memory>
#include <span>
#include <vector>

#include "app/CommandLine.h"
#include "app/InputRecorder.h"
#include "platform/Backend.h"
#include "platform/Background.h"
#include "platform/Texture.h"
#include "platform/World.h"

namespace tj {

// Exit codes.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // could not start (no start scene, no
                                       // window), or the screenshot failed
inline constexpr int kExitUsage = 2;   // bad command line

class Driver {
public:
    explicit Driver(Options options);
    // Detaches the audio first: the device thread must stop pulling from the
    // World's mixer before the World goes. Closes the record.
    ~Driver();
    // What a run leaves behind outside the process, done now: the record's
    // closing line. For a process that ends without taking the driver apart.
    void finishOutputs();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Sets up and loads the start scene; false, with the reason logged,
    // when it cannot (a record that cannot be written is checked first).
    bool start();
    // Runs one frame with the backend's events followed by `extra`; answers
    // false once the game quits or the backend closes.
    bool step(std::span<const InputEvent> extra = {});

    // A still screen: a frame that draws what is already shown is not
    // presented. Once kStillFrames frames in a row drew nothing new, and
    // the World needs no frame yet, idleDue() answers how long the loop may
    // wait for input before its next step (at most kMaxIdleSeconds, so
    // that a wait nobody reported is late by no more); 0: step now.
    static constexpr int kStillFrames = 6;
    static constexpr double kMaxIdleSeconds = 0.5;
    double idleDue() const;
    // After such a wait: the time gone runs as one frame without input, so
    // that the clocks, timers and sound keep to the wall clock.
    void wake();
    // Both, on the backend's own wait (the desktop); answers whether it
    // waited.
    bool idle();
    // Frames in a row that drew what was already shown.
    int stillFrames() const { return stillFrames_; }
    int64_t framesPresented() const { return framesPresented_; }

    const Options& options() const { return options_; }
    World& world() { return *world_; }
    // The backend of the run, started by start(); null before it, or when
    // it could not start. What only some backends do is reached through
    // it (screenCapture()); tests that need more look its type up.
    Backend* backend() { return backend_.get(); }
    int64_t framesRun() const { return framesRun_; }
    // The random seed the run was given or drew; valid after start().
    uint64_t seed() const { return seed_; }

    // Where the window backend finds its font, under the data folder.
    static constexpr const char* kFontFile = "fonts/DejaVuSans.ttf";

private:
    bool setUp();
    bool startBackend();
    void writeRecordHeader();
    void present();
    void uploadAhead();

    Options options_;
    // Declared before the World, so that the World (and the opener it
    // holds) goes first.
    std::unique_ptr<Backend> backend_;
    std::unique_ptr<World> world_;
    int64_t framesRun_ = 0;
    uint64_t seed_ = 0;
    int64_t framesPresented_ = 0;
    uint64_t shown_ = 0;  // fingerprint of the frame on screen
    int stillFrames_ = 0;
    std::vector<InputEvent> events_;
    InputRecorder recorder_;
    std::vector<TextureRef> decoded_;  // decoded ahead, for the backend
    // The World's background work, let go once the first frame is shown.
    std::shared_ptr<HeldBackgroundRunner> background_;
};

// Runs one game with these options on the desktop runner; answers the
// exit code.
int runGame(const Options& options);

// main(): parses the command line, reports a bad one in one line on
// standard error (exit 2), prints the usage for --help or the solved start
// position for --solve (exit 0), else runs.
int runCommandLine(int argc, const char* const* argv);
// The same for main(), but a game's process then ends without taking its
// World apart: the system frees its memory at once, and a picture still
// decoding on the worker is not waited for. Builds that check the teardown
// (the sanitizers) take it apart as before.
int runProcess(int argc, const char* const* argv);

// The folders a run uses, without a trailing '/'.
// --save-dir, else $XDG_DATA_HOME/trijump (when absolute), else
// ~/.local/share/trijump.
std::string defaultSaveDir();
// <folder of the running executable>/assets.
std::string defaultDataDir();

}  // namespace tj
