// What a still screen costs: the game's CPU time over wall time while it
// shows the main menu, or a paused game, and nobody touches it, in percent
// of a core; beside the floor, a bare SDL program that draws once and
// waits for events.
//
//   idle_bench menu|paused [seconds]            the window (SDL_VIDEODRIVER
//                                               picks offscreen or x11)
//   idle_bench menu|paused [seconds] headless   headless, paced to the clock
//   idle_bench floor [seconds]                  the bare program
//   (bench/run-idle runs them all and prints them side by side)
//
// The game is brought to its screen through the real input path (autoplay's
// presses, then P), given a few seconds to settle (the menu long enough for
// Play's pulse to come to rest, as it does when nobody touches it), and then
// measured.

#include <SDL.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/Autoplay.h"
#include "app/Driver.h"
#include "app/GameProbe.h"
#include "flow/clGameManager.h"
#include "core/clGameRefs.h"
#include "measure.h"
#include "menus/clMenuManager.h"
#include "menus/components/clPulseRest.h"
#include "platform/Log.h"

namespace {

namespace fs = std::filesystem;

struct Figure {
    double percent = 0.0;
    int64_t steps = 0;
    int64_t presented = 0;
};

// Steps the game until `there` holds, then for `settle` more seconds.
template <class Predicate>
bool reach(tj::Driver& driver, tj::Autoplay* autoplay, Predicate there, double settle) {
    std::vector<tj::InputEvent> played;
    const double limit = bench::wallSeconds() + 60.0;
    std::optional<double> until;
    while (bench::wallSeconds() < limit) {
        played.clear();
        if (autoplay && !until) autoplay->beforeFrame(driver.world(), played);
        if (!driver.step(played)) return false;
        if (autoplay && !until) autoplay->afterFrame(driver.world());
        if (!until && there()) until = bench::wallSeconds() + settle;
        if (until && bench::wallSeconds() >= *until) return true;
        // Headless frames have no wall clock of their own: keep to 60 a second.
        if (driver.options().headless) std::this_thread::sleep_for(std::chrono::microseconds(16667));
        else driver.idle();
    }
    return false;
}

// The same loop as the desktop runner's: a step, then a wait through a still
// screen (the window) or to the next frame time (headless, paced).
Figure measure(tj::Driver& driver, double seconds) {
    const int64_t steps0 = driver.framesRun();
    const int64_t presented0 = driver.framesPresented();
    const double cpu0 = bench::cpuSeconds();
    const double wall0 = bench::wallSeconds();
    auto next = std::chrono::steady_clock::now();
    const auto frame = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(driver.options().dt));
    while (bench::wallSeconds() - wall0 < seconds) {
        if (driver.options().paced) {
            next += frame;
            std::this_thread::sleep_until(next);
        }
        if (!driver.step()) break;
        driver.idle();
    }
    Figure f;
    f.percent = 100.0 * (bench::cpuSeconds() - cpu0) / (bench::wallSeconds() - wall0);
    f.steps = driver.framesRun() - steps0;
    f.presented = driver.framesPresented() - presented0;
    return f;
}

int runGame(const std::string& screen, double seconds, bool headless) {
    char folder[] = "/tmp/trijump-idle-bench-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    tj::Options o;
    o.headless = headless;
    o.paced = headless;
    o.window = {540, 720};
    o.saveDir = folder;
    // The build's assets sit beside the executable's folder.
    o.dataDir = (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "assets").string();
    bool ok = false;
    Figure f;
    {
        tj::Driver driver(o);
        driver.world().log().setEcho(false);
        if (driver.start()) {
            if (screen == "menu") {
                ok = reach(driver, nullptr, [] {
                    const clGameManager* game = clGameRefs::pGameManager.get();
                    return game && game->pMainMenu == clGameManager::enMenuCtrl::Idle &&
                           tj::probe::screenOnShow(clMenuManager::SUB_IDX_MAIN_MENU);
                }, clPulseRest().restAfter + 3.0);  // left alone: Play's pulse has come to rest
            } else {
                tj::Autoplay autoplay(tj::Autoplay::Goal::Win);
                ok = reach(driver, &autoplay, [] {
                    const clGameManager* game = clGameRefs::pGameManager.get();
                    return tj::probe::engine() && game && game->pPrgCtrl == clGameManager::enPrgCtrl::Game;
                }, 1.0);
                tj::InputEvent p;
                p.type = tj::InputEvent::Type::KeyDown;
                p.key = tj::Key::P;
                const std::vector<tj::InputEvent> press{p};
                ok = ok && driver.step(press) &&
                     reach(driver, nullptr, [] { return tj::probe::screenOnShow(clMenuManager::SUB_IDX_PAUSE); }, 3.0);
            }
            if (ok) f = measure(driver, seconds);
        }
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
    if (!ok) {
        std::fprintf(stderr, "idle_bench: the %s did not appear\n", screen == "menu" ? "main menu" : "pause screen");
        return 1;
    }
    const char* driverName = headless ? "headless" : SDL_getenv("SDL_VIDEODRIVER");
    std::printf("trijump %-6s %-9s cpu=%6.2f%%  frames=%lld  presented=%lld  over %.0f s\n", screen.c_str(),
                driverName ? driverName : "window", f.percent, static_cast<long long>(f.steps),
                static_cast<long long>(f.presented), seconds);
    return 0;
}

// The floor: a window drawn once, then nothing but waiting for events.
int runFloor(double seconds) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "idle_bench: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 540, 720, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "idle_bench: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 46, 28, 15, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    const double cpu0 = bench::cpuSeconds();
    const double wall0 = bench::wallSeconds();
    while (bench::wallSeconds() - wall0 < seconds) {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, 100) && e.type == SDL_QUIT) break;
    }
    const double percent = 100.0 * (bench::cpuSeconds() - cpu0) / (bench::wallSeconds() - wall0);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    const char* driverName = SDL_getenv("SDL_VIDEODRIVER");
    std::printf("floor   still  %-9s cpu=%6.2f%%  (drawn once, waiting for events)\n", driverName ? driverName : "window",
                percent);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "menu";
    const double seconds = argc > 2 ? std::atof(argv[2]) : 10.0;
    const bool headless = argc > 3 && std::strcmp(argv[3], "headless") == 0;
    if (!(seconds > 0.0) || (what != "menu" && what != "paused" && what != "floor")) {
        std::fprintf(stderr, "usage: idle_bench menu|paused|floor [seconds] [headless]\n");
        return 2;
    }
    if (what == "floor") return runFloor(seconds);
    return runGame(what, seconds, headless);
}
