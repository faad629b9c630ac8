// Whole-process start: the wall time from starting a program to its exit,
// for the bare SDL program (the floor: SDL video, a window, a software
// renderer, one frame) and for the game asked for one frame, in its window
// (offscreen) and headless, and asked only for its usage (the libraries
// loaded and nothing run). The median and the fastest of N runs, after one
// run that is not counted (it warms the file cache).
//
//   build-release/bench/start_bench [runs]        (bench/run-window runs it)

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "measure.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Seconds from spawn to exit; negative when the program failed.
double timeRun(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    const double start = bench::wallSeconds();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return -1.0;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1.0;
    const double seconds = bench::wallSeconds() - start;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1.0;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const fs::path benchDir = fs::read_symlink("/proc/self/exe").parent_path();
    const std::string game = (benchDir.parent_path() / "trijump").string();
    char folder[] = "/tmp/trijump-start-bench-XXXXXX";
    if (!mkdtemp(folder)) {
        std::perror("start_bench: mkdtemp");
        return 1;
    }
    const std::string save = std::string(folder) + "/save";
    struct Program {
        const char* name;
        std::vector<std::string> args;
    };
    const Program programs[] = {
        {"bare_sdl", {(benchDir / "bare_sdl").string()}},
        {"trijump --help", {game, "--help"}},
        {"trijump --frames 1", {game, "--frames", "1", "--save-dir", save}},
        {"trijump --headless --frames 1", {game, "--headless", "--frames", "1", "--save-dir", save}},
    };
    int status = 0;
    double bare = 0.0;
    for (const Program& p : programs) {
        std::vector<double> times;
        for (int i = 0; i <= runs && status == 0; ++i) {
            const double t = timeRun(p.args);
            if (t < 0.0) {
                std::fprintf(stderr, "start_bench: %s failed\n", p.name);
                status = 1;
            }
            if (i > 0) times.push_back(t);
        }
        if (status != 0) break;
        std::sort(times.begin(), times.end());
        const double median = times[times.size() / 2];
        if (bare == 0.0) bare = median;
        std::printf("start  %-30s median_ms=%.1f  fastest_ms=%.1f  times_bare=%.2f\n", p.name, median * 1e3,
                    times.front() * 1e3, median / bare);
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
    return status;
}
