#include "app/DesktopRunner.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <iostream>
#include <optional>
#include <thread>
#include <vector>

#include "app/Autoplay.h"
#include "platform/Log.h"

namespace tj {

namespace {

// Ctrl+C or a polite kill ends the run through the game's own quit, so
// scripts see onApplicationQuit. A second one ends the process at once, as
// the signal would by default: a run stuck inside a frame never gets to
// look at the flag.
std::atomic<bool> g_stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the stop flag is set from a signal handler");
extern "C" void onStopSignal(int aSignal) {
    if (g_stopRequested.exchange(true)) {
        // Both are async-signal-safe; dying by the signal tells the parent why.
        std::signal(aSignal, SIG_DFL);
        std::raise(aSignal);
    }
}

}  // namespace

int runOnDesktop(Driver& driver) {
    if (!driver.start()) return kExitFailed;
    const Options& options = driver.options();
    World& w = driver.world();
    g_stopRequested.store(false);
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);
    std::vector<InputEvent> played;
    played.reserve(16);
    // Paced runs keep to the frame time on the wall clock instead of
    // spinning a core.
    const auto frameTime = std::chrono::duration<double>(options.dt);
    auto nextFrame = std::chrono::steady_clock::now();
    std::optional<Autoplay> autoplay;
    if (options.autoplay != Options::Autoplay::Off)
        autoplay.emplace(options.autoplay == Options::Autoplay::Win ? Autoplay::Goal::Win : Autoplay::Goal::Lose);
    while (options.frames == 0 || driver.framesRun() < options.frames) {
        if (g_stopRequested.load()) break;
        if (autoplay && driver.framesRun() >= Autoplay::kFrameBudget) break;
        if (options.paced) {
            nextFrame += std::chrono::duration_cast<std::chrono::steady_clock::duration>(frameTime);
            std::this_thread::sleep_until(nextFrame);
        }
        played.clear();
        if (autoplay) autoplay->beforeFrame(w, played);
        if (!driver.step(played)) break;
        if (autoplay) {
            autoplay->afterFrame(w);
            if (autoplay->finished() || autoplay->failed()) break;
        } else if (driver.idle()) {
            // The wait was the frame time.
            nextFrame = std::chrono::steady_clock::now();
        }
    }
    w.quit();
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    // Only a backend that draws can take one; the command line refuses
    // --screenshot for the others.
    if (ScreenCapture* capture = driver.backend()->screenCapture(); capture && !options.screenshotPath.empty()) {
        std::string error;
        if (!capture->writeScreenshot(options.screenshotPath, error)) {
            w.log().write("ERROR: cannot write the screenshot: " + error);
            return kExitFailed;
        }
    }
    if (autoplay) {
        if (!autoplay->finished()) {
            std::cerr << "trijump: --autoplay: " << autoplay->unfinished(driver.framesRun()) << '\n';
            return kExitFailed;
        }
        std::cout << autoplay->result() << '\n' << std::flush;
    }
    return kExitOk;
}

}  // namespace tj
