// The real trijump executable, run as a user would: exit codes, and what it
// writes to standard output and standard error.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Texture.h"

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
    // ctest runs tests in parallel processes: each gets its own files.
    const fs::path dir = fs::path(TRIJUMP_TEST_TMP) / "exe" /
                         (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                          std::to_string(getpid()));
    fs::create_directories(dir);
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
    const fs::path save = fs::path(TRIJUMP_TEST_TMP) / "exe" / "save-frames";
    fs::remove_all(save);
    const Outcome o = runExe({"--headless", "--frames", "120", "--save-dir", save.string()});
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(o.err.find("ERROR: "), std::string::npos) << o.err;
    EXPECT_EQ(o.err.find("window backend"), std::string::npos) << o.err;
    EXPECT_TRUE(fs::is_directory(save));
}

// Never a real window here: SDL's offscreen driver renders into memory.
TEST(TrijumpExe, WithoutHeadlessRunsTheWindowAndWritesAScreenshot) {
    const fs::path dir = fs::path(TRIJUMP_TEST_TMP) / "exe" / "window";
    fs::create_directories(dir);
    const fs::path shot = dir / "shot.png";
    fs::remove(shot);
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
                          Case{{"--headless", "--screenshot", "x.png"}, "--screenshot"}}) {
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
    const std::string save = (fs::path(TRIJUMP_TEST_TMP) / "exe" / "save-autoplay").string();
    fs::remove_all(save);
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
    const Outcome o = runExe({"--headless", "--frames", "50", "--autoplay", "--save-dir",
                              (fs::path(TRIJUMP_TEST_TMP) / "exe" / "save-autoplay-short").string()});
    EXPECT_EQ(o.exitCode, 1);
    const std::string last = "trijump: --autoplay: the main menu did not appear within 50 frames\n";
    ASSERT_GE(o.err.size(), last.size()) << o.err;
    EXPECT_EQ(o.err.substr(o.err.size() - last.size()), last);
    EXPECT_TRUE(o.out.empty()) << o.out;
}

}  // namespace
