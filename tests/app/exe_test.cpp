// The real trijump executable, run as a user would: exit codes, and what it
// writes to standard output and standard error.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/Driver.h"
#include "platform/Files.h"
#include "platform/Texture.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

size_t lineCount(const std::string& s) {
    size_t n = 0;
    for (char c : s) n += c == '\n';
    return n + (!s.empty() && s.back() != '\n');
}

// `extraEnv` entries ("NAME=value") come before the test's own environment,
// so they win.
Outcome runExe(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {}) {
    const tjtest::TempDir dir("run");
    const std::string outPath = (dir / "stdout.txt").string();
    const std::string errPath = (dir / "stderr.txt").string();

    std::vector<std::string> all{TRIJUMP_EXE};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> envOwned(extraEnv);
    // A run without --save-dir saves here, never in the user's home.
    envOwned.push_back("XDG_DATA_HOME=" + (dir / "data").string());
    std::vector<char*> env;
    for (auto& e : envOwned) env.push_back(e.data());
    for (char** e = environ; *e; ++e) env.push_back(*e);
    env.push_back(nullptr);
    pid_t pid = 0;
    Outcome o;
    const int spawned = posix_spawn(&pid, all[0].c_str(), &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(spawned, 0) << "cannot start " << all[0];
    if (spawned != 0) return o;
    int status = 0;
    waitpid(pid, &status, 0);
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    o.out = readAll(outPath);
    o.err = readAll(errPath);
    return o;
}

TEST(TrijumpExe, RunsHeadlessForAGivenNumberOfFrames) {
    const tjtest::TempDir tmp;
    const fs::path save = tmp / "save";
    const Outcome o = runExe({"--headless", "--frames", "120", "--save-dir", save.string()});
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(o.err.find("ERROR: "), std::string::npos) << o.err;
    EXPECT_EQ(o.err.find("window backend"), std::string::npos) << o.err;
    EXPECT_TRUE(fs::is_directory(save));
}

#if TRIJUMP_WITH_SDL
// Never a real window here: SDL's offscreen driver renders into memory.
TEST(TrijumpExe, WithoutHeadlessRunsTheWindowAndWritesAScreenshot) {
    const tjtest::TempDir dir;
    const fs::path shot = dir / "shot.png";
    const Outcome o = runExe({"--frames", "3", "--window", "90x120", "--screenshot", shot.string(), "--save-dir",
                              (dir / "save").string()},
                             {"SDL_VIDEODRIVER=offscreen"});
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(o.err.find("ERROR: "), std::string::npos) << o.err;
    const std::string png = readAll(shot);
    tj::Texture image(1, 1);
    ASSERT_TRUE(image.loadImage({reinterpret_cast<const uint8_t*>(png.data()), png.size()})) << shot;
    EXPECT_EQ(image.width(), 90);
    EXPECT_EQ(image.height(), 120);
}

// The boot fades in from black: the very first frame shown is black, on a
// phone's shape and on the design's.
TEST(TrijumpExe, FirstFrameOfTheBootIsBlack) {
    for (const char* window : {"90x160", "90x120"}) {
        SCOPED_TRACE(window);
        const tjtest::TempDir dir;
        const fs::path shot = dir / "first.png";
        const Outcome o = runExe({"--frames", "1", "--dt", "0.0166667", "--window", window, "--screenshot",
                                  shot.string(), "--save-dir", (dir / "save").string()},
                                 {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
        ASSERT_EQ(o.exitCode, 0) << o.err;
        const std::string png = readAll(shot);
        tj::Texture image(1, 1);
        ASSERT_TRUE(image.loadImage({reinterpret_cast<const uint8_t*>(png.data()), png.size()})) << shot;
        const auto px = image.rgba();
        uint8_t brightest = 0;
        for (size_t i = 0; i < px.size(); i += 4) brightest = std::max({brightest, px[i], px[i + 1], px[i + 2]});
        EXPECT_EQ(static_cast<int>(brightest), 0);
    }
}
#endif

// The game's process ends without taking the game apart. What a run leaves
// behind (its saves, the record to its last line, the screenshot) is what a
// run that does take it apart leaves, and a start that asks nothing of the
// web loads no web library.
TEST(TrijumpExe, ARunLeavesWhatATakenApartRunLeavesAndLoadsNoWebLibrary) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool window;
    };
    std::vector<Case> cases = {{"headless", {"--headless", "--frames", "200"}, false}};
#if TRIJUMP_WITH_SDL
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    cases.push_back({"window", {"--frames", "200", "--window", "90x160", "--dt", "0.0166667", "--seed", "3"}, true});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tjtest::TempDir dir;
        const fs::path process = dir / "process", here = dir / "here";
        auto argsIn = [&c](const fs::path& where) {
            std::vector<std::string> a = c.args;
            a.insert(a.end(), {"--save-dir", (where / "save").string(), "--record", (where / "record.txt").string()});
            if (c.window) a.insert(a.end(), {"--screenshot", (where / "shot.png").string()});
            return a;
        };
        fs::create_directories(process);
        fs::create_directories(here);
        const Outcome o = runExe(argsIn(process), {"SDL_VIDEODRIVER=offscreen", "LD_DEBUG=files"});
        ASSERT_EQ(o.exitCode, 0) << o.err;
        EXPECT_NE(o.err.find("file=libc.so.6"), std::string::npos) << "the loader reports what it loads";
        EXPECT_EQ(o.err.find("libcurl"), std::string::npos);

        std::vector<std::string> args = argsIn(here);
        args.insert(args.begin(), "trijump");
        std::vector<const char*> argv;
        for (const std::string& a : args) argv.push_back(a.c_str());
        tj::CommandLineResult parsed = tj::parseCommandLine(static_cast<int>(argv.size()), argv.data());
        ASSERT_EQ(parsed.action, tj::CommandLineResult::Action::Run) << parsed.error;
        parsed.options.dataDir = TRIJUMP_ASSETS;
        ASSERT_EQ(tj::runGame(parsed.options), 0);

        std::vector<std::string> saves;
        for (const auto& entry : fs::directory_iterator(here / "save")) saves.push_back(entry.path().filename());
        ASSERT_FALSE(saves.empty());
        for (const std::string& name : saves) EXPECT_EQ(readAll(process / "save" / name), readAll(here / "save" / name)) << name;
        EXPECT_EQ(static_cast<size_t>(std::distance(fs::directory_iterator(process / "save"), fs::directory_iterator())),
                  saves.size());
        std::string record = readAll(process / "record.txt");
        EXPECT_TRUE(record.ends_with("# the end, after 200 frames\n")) << record;
        for (size_t at; (at = record.find(process.string())) != std::string::npos;)
            record.replace(at, process.string().size(), here.string());
        EXPECT_EQ(record, readAll(here / "record.txt"));
        if (c.window) {
            EXPECT_FALSE(readAll(process / "shot.png").empty());
            EXPECT_EQ(readAll(process / "shot.png"), readAll(here / "shot.png"));
        }
    }
}

TEST(TrijumpExe, WindowThatCannotStartFailsWithOneLine) {
    // A video driver that does not exist stands for a machine without a display.
    const Outcome o = runExe({"--frames", "3"}, {"SDL_VIDEODRIVER=no-such-driver"});
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_EQ(lineCount(o.err), 1u) << o.err;
    EXPECT_EQ(o.err.rfind("ERROR: cannot start the window: ", 0), 0u) << o.err;
}

TEST(TrijumpExe, BadCommandLineExitsWithCodeTwoAndOneLine) {
    struct Case {
        std::vector<std::string> args;
        std::string named;
    };
    for (const Case& c : {Case{{"--headless", "--frames", "x"}, "--frames"}, Case{{"--nonsense"}, "--nonsense"},
                          Case{{"--headless", "--screenshot", "x.png"}, "--screenshot"},
                          Case{{"--headless", "--scene", "Nope"}, "the scenes are Dev, Menus, Start"},
                          Case{{"--headless", "--input", "/dev/zero"}, "/dev/zero: larger than the limit of 64 MiB"},
                          Case{{"--frames", "1\n2"}, "got '1\\n2'"}}) {
        SCOPED_TRACE(c.named);
        const Outcome o = runExe(c.args);
        EXPECT_EQ(o.exitCode, 2);
        EXPECT_EQ(lineCount(o.err), 1u) << o.err;
        EXPECT_NE(o.err.find(c.named), std::string::npos) << o.err;
        EXPECT_TRUE(o.out.empty()) << o.out;
    }
}

TEST(TrijumpExe, HelpListsEveryOption) {
    const Outcome o = runExe({"--help"});
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_TRUE(o.err.empty()) << o.err;
    for (const char* option : {"--headless", "--frames", "--dt", "--screen", "--window", "--device", "--save-dir",
                               "--seed", "--input", "--screenshot", "--help"})
        EXPECT_NE(o.out.find(option), std::string::npos) << option;
}

}  // namespace

namespace {

// The whole game played from the boot through clicks (or touches): a new
// player's first game, a second run of the same player, and a lost game.
TEST(TrijumpExe, AutoplayPrintsWhatTheEndScreenShows) {
    const tjtest::TempDir tmp;
    const std::string save = (tmp / "save").string();
    struct Case {
        std::vector<std::string> args;
        std::string printed;
    };
    for (const Case& c : {Case{{"--autoplay"}, "You solved the triangle \nin 1 attempt!\n"},
                          Case{{"--autoplay=win", "--device", "handheld"}, "You solved the triangle \nin 2 attemps!\n"},
                          Case{{"--autoplay=lose"}, "No jump is left.\n"}}) {
        std::vector<std::string> args{"--headless", "--save-dir", save};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(c.args.front());
        const Outcome o = runExe(args);
        EXPECT_EQ(o.exitCode, 0) << o.err;
        EXPECT_EQ(o.out.substr(0, c.printed.size()), c.printed);
        if (c.printed.find("1 attempt") != std::string::npos) {
            const std::vector<uint8_t> first{0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00,
                                             0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
            EXPECT_EQ(tj::Files::readAllBytes(save + "/profiles.dat").value_or(std::vector<uint8_t>{}), first);
        }
    }
}

// A run that cannot reach its screen says which and fails.
TEST(TrijumpExe, AutoplayNamesTheScreenThatDidNotAppear) {
    const tjtest::TempDir tmp;
    const Outcome o = runExe({"--headless", "--frames", "50", "--autoplay", "--save-dir",
                              (tmp / "save").string()});
    EXPECT_EQ(o.exitCode, 1);
    const std::string last = "trijump: --autoplay: the main menu did not appear within 50 frames\n";
    ASSERT_GE(o.err.size(), last.size()) << o.err;
    EXPECT_EQ(o.err.substr(o.err.size() - last.size()), last);
    EXPECT_TRUE(o.out.empty()) << o.out;
}

}  // namespace

namespace {

// A headless run without --frames, left running, its output kept in `dir`.
class RunningExe {
public:
    RunningExe(const tjtest::TempDir& dir, const fs::path& save) {
        std::vector<std::string> args{TRIJUMP_EXE, "--headless", "--save-dir", save.string()};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const std::string errPath = (dir / "stderr.txt").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&pid_, args[0].c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~RunningExe() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    RunningExe(const RunningExe&) = delete;
    RunningExe& operator=(const RunningExe&) = delete;

    pid_t pid() const { return pid_; }
    // SIGSTOP, and true once it has stopped.
    bool stop() {
        int status = 0;
        if (::kill(pid_, SIGSTOP) != 0 || waitpid(pid_, &status, WUNTRACED) != pid_) return false;
        if (WIFSTOPPED(status)) return true;
        pid_ = -1;  // it ended instead, and is reaped
        return false;
    }
    // The wait status once it has ended, or nullopt after `seconds`.
    std::optional<int> endedWithin(double seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return status;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::nullopt;
    }

private:
    pid_t pid_ = -1;
};

// Polls for `file` to appear, for a run that has got as far as its boot.
bool appearsWithin(const fs::path& file, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (fs::exists(file)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// One Ctrl+C (or polite kill) ends the run through the game's own quit; a
// second one ends the process at once, by the signal, even when the run
// never gets back to look at the first. The run is stopped while both
// arrive, so that neither is seen before the other has come.
TEST(TrijumpExe, OneStopSignalQuitsTheGameASecondEndsTheProcess) {
    struct Case {
        const char* name;
        std::vector<int> signals;
        bool byTheSignal;
    };
    for (const Case& c : {Case{"one SIGINT", {SIGINT}, false}, Case{"one SIGTERM", {SIGTERM}, false},
                          Case{"SIGINT then SIGTERM", {SIGINT, SIGTERM}, true}}) {
        SCOPED_TRACE(c.name);
        const tjtest::TempDir dir;
        RunningExe run(dir, dir / "save");
        ASSERT_GT(run.pid(), 0);
        // The profile is written by the boot, inside the frame loop: the
        // handlers are in place by then.
        ASSERT_TRUE(appearsWithin(dir / "save" / "profiles.dat", 20.0));
        ASSERT_TRUE(run.stop());
        for (int sig : c.signals) ASSERT_EQ(::kill(run.pid(), sig), 0);
        ASSERT_EQ(::kill(run.pid(), SIGCONT), 0);
        const std::optional<int> status = run.endedWithin(20.0);
        ASSERT_TRUE(status) << "still running 20 s after the signals";
        if (c.byTheSignal) {
            ASSERT_TRUE(WIFSIGNALED(*status)) << "exited with " << WEXITSTATUS(*status);
            EXPECT_TRUE(WTERMSIG(*status) == SIGINT || WTERMSIG(*status) == SIGTERM) << WTERMSIG(*status);
        } else {
            ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
            EXPECT_EQ(WEXITSTATUS(*status), 0);
        }
    }
}

}  // namespace
