// Loading and memory: the whole game played from the boot to the victory
// screen (as --autoplay plays it) in headless or in the offscreen window,
// timing every frame by the wall clock. Reports the slowest frame after the
// first main menu is up, beside the 60 Hz budget, and the process's peak
// resident memory, beside the goal for its kind of run.
//
//   build-release/bench/load_bench headless|window    (bench/run-load runs both)

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/Autoplay.h"
#include "app/Driver.h"
#include "app/GameProbe.h"
#include "measure.h"
#include "menus/clMenuManager.h"
#include "platform/Log.h"
#include "platform/Texture.h"

int main(int argc, char** argv) {
    const bool window = argc > 1 && std::strcmp(argv[1], "window") == 0;
    if (window) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    const std::filesystem::path save =
        std::filesystem::temp_directory_path() / ("trijump-load-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(save);

    tj::Options o;
    o.headless = !window;
    o.saveDir = save.string();
    o.seed = 1;
    o.dtGiven = true;
    // The build's assets sit beside the executable's folder.
    o.dataDir = (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "assets").string();

    int result = 0;
    {
        tj::Driver driver(o);
        driver.world().log().setEcho(false);
        const double t0 = bench::wallSeconds();
        if (!driver.start()) return 1;
        tj::Autoplay player(tj::Autoplay::Goal::Win);
        std::vector<tj::InputEvent> events;
        int menuFrame = -1;  // the frame the first main menu came up in
        double menuAt = 0.0, slowest = 0.0, slowestBoot = 0.0;
        int slowestFrame = -1;
        std::vector<std::pair<double, int>> after;  // each frame after the menu
        uint64_t waitedAtMenu = 0;
        while (!player.finished() && !player.failed() && driver.framesRun() < tj::Autoplay::kFrameBudget) {
            events.clear();
            player.beforeFrame(driver.world(), events);
            const double start = bench::wallSeconds();
            if (!driver.step(events)) break;
            const double seconds = bench::wallSeconds() - start;
            if (menuFrame < 0) {
                slowestBoot = std::max(slowestBoot, seconds);
                if (tj::probe::screenOnShow(clMenuManager::SUB_IDX_MAIN_MENU)) {
                    menuFrame = static_cast<int>(driver.framesRun());
                    menuAt = bench::wallSeconds() - t0;
                    waitedAtMenu = tj::Texture::decodesWaitedFor();
                }
            } else {
                after.emplace_back(seconds, static_cast<int>(driver.framesRun()));
                if (seconds > slowest) {
                    slowest = seconds;
                    slowestFrame = static_cast<int>(driver.framesRun());
                }
            }
            player.afterFrame(driver.world());
        }
        // The next slowest too: one slow frame may be the machine's doing.
        std::sort(after.begin(), after.end(), std::greater<>());
        std::string next;
        for (size_t i = 1; i < std::min<size_t>(after.size(), 4); ++i)
            next += " " + std::to_string(after[i].first * 1e3).substr(0, 5) + "@" + std::to_string(after[i].second);
        if (!player.finished()) {
            std::fprintf(stderr, "load_bench: %s\n", player.unfinished(driver.framesRun()).c_str());
            result = 1;
        } else {
            std::printf(
                "%-8s menu_up_frame=%d menu_up_ms=%.0f slowest_boot_frame_ms=%.1f  "
                "slowest_frame_after_menu_ms=%.2f (frame %d of %d; budget 16.7; next:%s)  decodes=%llu "
                "waited_for_after_menu=%llu\n",
                window ? "window" : "headless", menuFrame, menuAt * 1e3, slowestBoot * 1e3, slowest * 1e3,
                slowestFrame, static_cast<int>(driver.framesRun()), next.c_str(),
                static_cast<unsigned long long>(tj::Texture::picturesDecoded()),
                static_cast<unsigned long long>(tj::Texture::decodesWaitedFor() - waitedAtMenu));
        }
    }
    std::filesystem::remove_all(save);
    std::printf("%-8s peak_resident_MiB=%.1f (goal %s)\n", window ? "window" : "headless",
                static_cast<double>(bench::residentKiB()) / 1024.0, window ? "<= 60" : "<= 40");
    return result;
}
