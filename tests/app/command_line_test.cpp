// The command line: good argument lists give the options asked for, bad
// ones one line naming the option and exit code 2 without running.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Driver.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string_view>;

// The stream is a temporary, so it is flushed and closed at the end of its statement and the
// parser can read the whole text as soon as the path is returned.
std::string writeFile(const tjtest::TempDir& dir, const std::string& name, const std::string& text) {
    const std::string path = (dir / name).string();
    std::ofstream(path) << text;
    return path;
}

// An empty list must still give Run, with every field checked here at its default.
TEST(CommandLine, DefaultsWithoutArguments) {
    const auto r = tj::parseCommandLine(Args{});
    ASSERT_EQ(r.action, tj::CommandLineResult::Action::Run);
    const tj::Options& o = r.options;
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.frames, 0);
    EXPECT_FLOAT_EQ(o.dt, 1.0f / 60.0f);
    EXPECT_EQ(o.screen, glm::ivec2(768, 1024));
    EXPECT_EQ(o.device, tj::DeviceType::Desktop);
    EXPECT_TRUE(o.saveDir.empty());
    // The seed is an optional, so leaving it out stays distinct from giving --seed 0, which the
    // next test expects to hold the value 0.
    EXPECT_FALSE(o.seed.has_value());
    EXPECT_TRUE(o.input.empty());
    EXPECT_EQ(o.window, glm::ivec2(540, 720));
    EXPECT_TRUE(o.screenshotPath.empty());
}

// Each row parses on its own and checks just the options it is about. Several rows sit on a limit:
// 16384 for a screen side, 1 for --dt, and 18446744073709551615, the largest 64-bit value, for
// --seed. The 9000000000 frames do not fit in 32 bits.
TEST(CommandLine, GoodArgumentLists) {
    const tjtest::TempDir tmp;
    // Two events on frames 2 and 3, which is why the --input row expects two entries with frame 3
    // at index 1.
    const std::string script = writeFile(tmp, "good.txt", "2 mouse down 1 2\n3 mouse up 1 2\n");
    // Args holds string views, so a joined string needs a named owner that outlives the table.
    // Building it inside the row would leave the view dangling once the table is initialised.
    const std::string inputEq = "--input=" + script;
    struct Case {
        Args args;
        // The rows pass generic lambdas, whose auto& becomes a const Options& here. An ASSERT
        // inside one leaves just that lambda, not the test.
        std::function<void(const tj::Options&)> check;
    };
    // A value joined with = may itself start with dashes, as in --save-dir=--odd. Given as a
    // separate argument, an option name is not taken as the value: the table of bad lists expects
    // --frames --headless to fail for want of one.
    const Case cases[] = {
        {{"--headless", "--frames", "120"}, [](auto& o) { EXPECT_TRUE(o.headless); EXPECT_EQ(o.frames, 120); EXPECT_FALSE(o.paced); }},
        // Left to run until the game quits, headless keeps to the wall clock.
        {{"--headless"}, [](auto& o) { EXPECT_TRUE(o.paced); }},
        {{"--headless", "--autoplay"}, [](auto& o) { EXPECT_FALSE(o.paced); }},
        {{"--dt", "0.02"}, [](auto& o) { EXPECT_FALSE(o.paced); }},
        {{"--frames=1"}, [](auto& o) { EXPECT_EQ(o.frames, 1); EXPECT_FALSE(o.dtGiven); EXPECT_TRUE(o.recordPath.empty()); }},
        {{"--record", "run 1.txt"}, [](auto& o) { EXPECT_EQ(o.recordPath, "run 1.txt"); }},
        {{"--frames", "9000000000"}, [](auto& o) { EXPECT_EQ(o.frames, 9000000000LL); }},
        {{"--dt", "0.02"}, [](auto& o) { EXPECT_FLOAT_EQ(o.dt, 0.02f); EXPECT_TRUE(o.dtGiven); }},
        {{"--window", "300x400"}, [](auto& o) { EXPECT_EQ(o.window, glm::ivec2(300, 400)); }},
        {{"--screenshot", "a b.png", "--frames", "3"}, [](auto& o) { EXPECT_EQ(o.screenshotPath, "a b.png"); }},
        {{"--dt=1"}, [](auto& o) { EXPECT_FLOAT_EQ(o.dt, 1.0f); }},
        {{"--dt", "1e-3"}, [](auto& o) { EXPECT_FLOAT_EQ(o.dt, 0.001f); }},
        {{"--screen", "540x720"}, [](auto& o) { EXPECT_EQ(o.screen, glm::ivec2(540, 720)); }},
        {{"--screen=1x16384"}, [](auto& o) { EXPECT_EQ(o.screen, glm::ivec2(1, 16384)); }},
        {{"--device", "handheld"}, [](auto& o) { EXPECT_EQ(o.device, tj::DeviceType::Handheld); }},
        {{"--device=desktop"}, [](auto& o) { EXPECT_EQ(o.device, tj::DeviceType::Desktop); }},
        {{"--save-dir", "/tmp/a b"}, [](auto& o) { EXPECT_EQ(o.saveDir, "/tmp/a b"); }},
        {{"--save-dir=--odd"}, [](auto& o) { EXPECT_EQ(o.saveDir, "--odd"); }},
        {{"--seed", "0"}, [](auto& o) { EXPECT_EQ(o.seed, 0u); }},
        {{"--seed=18446744073709551615"}, [](auto& o) { EXPECT_EQ(o.seed, UINT64_MAX); }},
        {{"--input", script}, [&](auto& o) { EXPECT_EQ(o.inputPath, script); ASSERT_EQ(o.input.size(), 2u); EXPECT_EQ(o.input[1].frame, 3); }},
        {{inputEq}, [](auto& o) { EXPECT_EQ(o.input.size(), 2u); }},
        {{"--frames", "5", "--frames", "7"}, [](auto& o) { EXPECT_EQ(o.frames, 7); }},  // the last one counts
        {{"--scene", "Dev"}, [](auto& o) { EXPECT_EQ(o.scene, "Dev"); }},
        {{"--scene=Menus"}, [](auto& o) { EXPECT_EQ(o.scene, "Menus"); }},
    };
    for (const Case& c : cases) {
        // The rows share one loop body, so the trace is what tells which argument list a failure
        // belongs to.
        SCOPED_TRACE(testing::PrintToString(c.args));
        const auto r = tj::parseCommandLine(c.args);
        // The options mean something only after a successful parse, so a row that fails to parse
        // ends the test here and prints the parser's error.
        ASSERT_EQ(r.action, tj::CommandLineResult::Action::Run) << r.error;
        c.check(r.options);
    }
}

// In the last list the unknown --nonsense comes after --help and must not turn the result into a
// failure.
TEST(CommandLine, HelpWinsWhereverItIsReached) {
    for (const Args& args : {Args{"--help"}, Args{"-h"}, Args{"--headless", "--help", "--nonsense"}}) {
        SCOPED_TRACE(testing::PrintToString(args));
        EXPECT_EQ(tj::parseCommandLine(args).action, tj::CommandLineResult::Action::Help);
    }
}

// This looks for pieces of text, not whole lines, so the layout of the help can change freely
// while the option names and stated defaults cannot. The 0.0166667 is 1/60 rounded to six
// significant digits, and the sizes match those in the defaults test. A changed default has to be
// changed in both tests.
TEST(CommandLine, HelpListsEveryOptionWithItsDefault) {
    const std::string help = tj::usageText();
    for (const char* line : {"--headless", "--frames N", "default: run until the game quits", "--dt SECONDS",
                             "default: 0.0166667", "--screen WxH", "default: 768x1024",
                             "--device desktop|handheld", "default: desktop", "--save-dir DIR",
                             "~/.local/share/trijump", "--seed N", "default: 1 with --headless",
                             "--input FILE", "--record FILE", "--window WxH", "default: 540x720", "--screenshot FILE",
                             "--scene NAME", "--autoplay[=win|lose]", "--solve", "-h, --help"})
        EXPECT_NE(help.find(line), std::string::npos) << line;
}

// Without a value the goal is Win, the same as --autoplay=win, and without the option it is Off.
// The goal is joined with =, so a bare --autoplay can be followed by another option.
TEST(CommandLine, AutoplayTakesAnOptionalGoal) {
    using A = tj::Options::Autoplay;
    EXPECT_EQ(tj::parseCommandLine(Args{}).options.autoplay, A::Off);
    EXPECT_EQ(tj::parseCommandLine(Args{"--autoplay"}).options.autoplay, A::Win);
    EXPECT_EQ(tj::parseCommandLine(Args{"--autoplay=win"}).options.autoplay, A::Win);
    EXPECT_EQ(tj::parseCommandLine(Args{"--autoplay=lose", "--headless"}).options.autoplay, A::Lose);
    const auto bad = tj::parseCommandLine(Args{"--autoplay=maybe"});
    EXPECT_EQ(bad.action, tj::CommandLineResult::Action::Fail);
    // The goal must be one of the known words. For an unknown one the test asks only that the
    // error names the option, leaving the wording free.
    EXPECT_NE(bad.error.find("--autoplay"), std::string::npos) << bad.error;
}

// Each row goes through two doors: the parser, which must return the exact message, and
// runCommandLine, which must print it with the program's name in front and return 2.
TEST(CommandLine, BadArgumentListsFailWithOneLineNamingTheOption) {
    const tjtest::TempDir tmp;
    const std::string badScript = writeFile(tmp, "bad.txt", "1 mouse down 1 2\n\n# x\n4 mouse up 1\n");
    // This path and neverMade are only names. Nothing creates them, and the checks below depend on
    // that.
    const std::string missing = (tmp / "missing.txt").string();
    const std::string neverMade = (tmp / "never-made").string();
    // The device word holds an escape sequence as raw control bytes. The matching row expects them
    // back as the visible text \x1b and \x07.
    const std::string controlScript = writeFile(tmp, "control.txt", "1 \x1b]0;x\x07 down 1 2\n");
    // Named for the same reason as inputEq above: the row keeps a view of it.
    const std::string missingWithLineFeed = missing + "\n";
    struct Case {
        Args args;
        std::string error;
    };
    // Numbers are tried just past their limits. 18446744073709551616 is one more than 64 bits
    // hold, and 1e-60 is above 0 but smaller than the smallest positive float. As a screen size,
    // 0x10 means width 0 and height 10, so it fails on the width, and as a seed it is not read as
    // hexadecimal. In the --device row the literal is split after \x9b because the 0 that follows
    // would otherwise be read as part of the hex escape.
    const Case cases[] = {
        {{"--nonsense"}, "unknown option '--nonsense' (try --help)"},
        {{"-x"}, "unknown option '-x' (try --help)"},
        {{"--nonsense=3"}, "unknown option '--nonsense' (try --help)"},
        {{"stray"}, "unexpected argument 'stray' (try --help)"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--help=me"}, "--help takes no value"},
        {{"--frames"}, "--frames needs a value (N)"},
        {{"--frames="}, "--frames needs a value (N)"},
        {{"--frames", "--headless"}, "--frames needs a value (N)"},
        {{"--frames", "x"}, "--frames: expected a positive integer, got 'x'"},
        {{"--frames", "0"}, "--frames: expected a positive integer, got '0'"},
        {{"--frames", "-3"}, "--frames: expected a positive integer, got '-3'"},
        {{"--frames", "12x"}, "--frames: expected a positive integer, got '12x'"},
        {{"--frames", "99999999999999999999"}, "--frames: expected a positive integer, got '99999999999999999999'"},
        {{"--dt", "0"}, "--dt: expected seconds, more than 0 and at most 1, got '0'"},
        {{"--dt", "1.5"}, "--dt: expected seconds, more than 0 and at most 1, got '1.5'"},
        {{"--dt", "-0.1"}, "--dt: expected seconds, more than 0 and at most 1, got '-0.1'"},
        {{"--dt", "nan"}, "--dt: expected seconds, more than 0 and at most 1, got 'nan'"},
        {{"--dt", "1e-60"}, "--dt: expected seconds, more than 0 and at most 1, got '1e-60'"},
        {{"--dt", "fast"}, "--dt: expected seconds, more than 0 and at most 1, got 'fast'"},
        {{"--screen", "768"}, "--screen: expected WxH, two positive integers up to 16384 (e.g. 768x1024), got '768'"},
        {{"--screen", "0x10"}, "--screen: expected WxH, two positive integers up to 16384 (e.g. 768x1024), got '0x10'"},
        {{"--screen", "10x-1"}, "--screen: expected WxH, two positive integers up to 16384 (e.g. 768x1024), got '10x-1'"},
        {{"--screen", "20000x10"}, "--screen: expected WxH, two positive integers up to 16384 (e.g. 768x1024), got '20000x10'"},
        {{"--screen=10x10x10"}, "--screen: expected WxH, two positive integers up to 16384 (e.g. 768x1024), got '10x10x10'"},
        {{"--window", "540"}, "--window: expected WxH, two positive integers up to 16384 (e.g. 540x720), got '540'"},
        {{"--screenshot"}, "--screenshot needs a value (FILE)"},
        {{"--record"}, "--record needs a value (FILE)"},
        {{"--record="}, "--record needs a value (FILE)"},
        // Window options on a headless run would do nothing.
        {{"--headless", "--screenshot", "x.png"},
         "--screenshot: headless runs draw nothing; run without --headless (SDL_VIDEODRIVER=offscreen needs no display)"},
        {{"--window=300x400", "--headless"}, "--window: headless runs have no window; use --screen"},
        {{"--device", "phone"}, "--device: expected 'desktop' or 'handheld', got 'phone'"},
        {{"--device"}, "--device needs a value (desktop|handheld)"},
        {{"--save-dir", ""}, "--save-dir needs a value (DIR)"},
        {{"--seed", "-1"}, "--seed: expected an unsigned integer, got '-1'"},
        {{"--seed", "18446744073709551616"}, "--seed: expected an unsigned integer, got '18446744073709551616'"},
        {{"--seed", "0x10"}, "--seed: expected an unsigned integer, got '0x10'"},
        {{"--input", badScript}, "--input: " + badScript + ":4: expected x and y"},
        {{"--input", missing}, "--input: " + missing + ": cannot read the file"},
        // Scene names are exact; the line names every scene there is.
        {{"--scene", "Nope"}, "--scene: no scene named 'Nope'; the scenes are Dev, Menus, Start"},
        {{"--scene=start"}, "--scene: no scene named 'start'; the scenes are Dev, Menus, Start"},
        {{"--input", "/dev/zero"}, "--input: /dev/zero: larger than the limit of 64 MiB"},
        // What the user typed, and what --input's file holds, is quoted
        // escaped: the error stays one line and drives no terminal.
        {{"--frames", "1\nWARNING: not ours"}, "--frames: expected a positive integer, got '1\\nWARNING: not ours'"},
        {{"stray\x1b[2J"}, "unexpected argument 'stray\\x1b[2J' (try --help)"},
        {{"--device", "\xc2\x9b" "0m\xff"}, "--device: expected 'desktop' or 'handheld', got '\\u009b0m\\xff'"},
        {{"--input", controlScript}, "--input: " + controlScript + ":1: expected 'mouse', 'touch', 'key' or 'focus', got '\\x1b]0;x\\x07'"},
        {{"--input", missingWithLineFeed}, "--input: " + missing + "\\n: cannot read the file"},
        // Nothing runs: the save folder is not even made.
        {{"--headless", "--save-dir", neverMade, "--frames", "x"}, "--frames: expected a positive integer, got 'x'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const auto r = tj::parseCommandLine(c.args);
        // These are EXPECTs, so one wrong row does not hide the rows after it.
        EXPECT_EQ(r.action, tj::CommandLineResult::Action::Fail);
        EXPECT_EQ(r.error, c.error);

        // The first entry stands for the program's own name, as in a real argv, and the arguments
        // under test start at index 1.
        std::vector<const char*> argv{"trijump"};
        // A string view need not end in a null character, but argv entries must. The copies supply
        // it, and they are complete before any pointer is taken, so no later growth of the vector
        // can move them.
        std::vector<std::string> owned(c.args.begin(), c.args.end());
        for (const auto& a : owned) argv.push_back(a.c_str());
        // The capture covers just this call and has to be collected before the checks, so that a
        // failure report of the test itself does not end up in the captured text.
        testing::internal::CaptureStderr();
        const int code = tj::runCommandLine(static_cast<int>(argv.size()), argv.data());
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 2);
        // Comparing the whole output proves that there is one line and nothing else. For the value
        // 1, line feed, WARNING, the line feed is printed as a backslash and an n, so the rest
        // cannot pass for a line of its own.
        EXPECT_EQ(err, "trijump: " + c.error + "\n");
    }
    // One row gives this folder with --save-dir ahead of a bad --frames. Its absence shows that a
    // valid option is not acted on before the whole list has been accepted.
    EXPECT_FALSE(fs::exists(neverMade));
}

}  // namespace
