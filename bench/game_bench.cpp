// The whole game in headless, played through the real input path from the
// boot to the victory screen (as --autoplay plays it): frames, time per
// frame and heap allocations per frame, for the board while it is played
// and for the whole run; then the victory screen with the keyboard's focus
// ring up, at rest. Only the frame itself is measured, not the player.
//
//   build-release/bench/game_bench        (bench/run runs it)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/Autoplay.h"
#include "app/Driver.h"
#include "board_in_play.h"
#include "counting_new.h"
#include "platform/Log.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Figures {
    int frames = 0;
    int framesAllocating = 0;
    bench::AllocationCount allocations;
    double seconds = 0.0;
    std::vector<double> each;
    void add(double frameSeconds, bench::AllocationCount frameAllocations) {
        ++frames;
        each.push_back(frameSeconds);
        seconds += frameSeconds;
        allocations += frameAllocations;
        framesAllocating += frameAllocations.total() != 0;
    }
    // The mean hides the few frames that build a screen or load the audio;
    // the median is the frame a player sits through.
    void print(const char* what) {
        std::sort(each.begin(), each.end());
        std::printf(
            "%-11s frames=%d  us_per_frame=%.2f  median_us=%.2f  max_us=%.0f  news_per_frame=%.2f  "
            "mallocs_per_frame=%.2f  frames_allocating=%d\n",
            what, frames, seconds * 1e6 / frames, each[each.size() / 2] * 1e6, each.back() * 1e6,
            static_cast<double>(allocations.news) / frames, static_cast<double>(allocations.mallocs) / frames,
            framesAllocating);
    }
};

}  // namespace

int main() {
    const std::filesystem::path save = "/tmp/trijump-game-bench";
    std::filesystem::remove_all(save);
    tj::Options o;
    o.headless = true;
    o.saveDir = save.string();
    // The build's assets sit beside the executable's folder.
    o.dataDir = (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "assets").string();

    tj::Driver driver(o);
    driver.world().log().setEcho(false);
    if (!driver.start()) return 1;
    tj::Autoplay player(tj::Autoplay::Goal::Win);
    std::vector<tj::InputEvent> events;
    events.reserve(16);
    Figures board, whole;
    board.each.reserve(static_cast<size_t>(tj::Autoplay::kFrameBudget));
    whole.each.reserve(static_cast<size_t>(tj::Autoplay::kFrameBudget));
    while (!player.finished() && !player.failed() && driver.framesRun() < tj::Autoplay::kFrameBudget) {
        events.clear();
        player.beforeFrame(driver.world(), events);
        const bool inPlay = bench::boardInPlay();
        const bench::AllocationCount before = bench::allocationsNow();
        const Clock::time_point start = Clock::now();
        if (!driver.step(events)) break;
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const bench::AllocationCount allocations = bench::allocationsNow() - before;
        whole.add(seconds, allocations);
        if (inPlay) board.add(seconds, allocations);
        player.afterFrame(driver.world());
    }
    if (!player.finished()) {
        std::fprintf(stderr, "game_bench: %s\n", player.unfinished(driver.framesRun()).c_str());
        return 1;
    }
    board.print("board");
    whole.print("boot-to-end");

    // The ring on the victory screen's Retry: the buttons are looked up and
    // placed every frame while it is up.
    tj::InputEvent tab;
    tab.type = tj::InputEvent::Type::KeyDown;
    tab.key = tj::Key::Tab;
    events.assign(1, tab);
    driver.step(events);
    for (int i = 0; i < 60; ++i) driver.step({});
    Figures ring;
    ring.each.reserve(600);
    for (int i = 0; i < 600; ++i) {
        const bench::AllocationCount before = bench::allocationsNow();
        const Clock::time_point start = Clock::now();
        driver.step({});
        ring.add(std::chrono::duration<double>(Clock::now() - start).count(), bench::allocationsNow() - before);
    }
    ring.print("ring-menu");
    return 0;
}
