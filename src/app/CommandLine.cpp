/*
 * Turns the argument list into Options and an action, or into one error line. parseCommandLine
 * splits each argument into name and value, checks the name against kOptions and hands both to
 * apply, which converts and range-checks the value with the small parsers above it. The first
 * error ends the parse. Rules that span several options wait until the loop is over, because
 * options may come in any order; when an option is repeated, the later value replaces the earlier
 * one.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>

#include "app/ScriptedInput.h"
#include "platform/Compat.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace tj {

namespace {

// The first character must be a digit because from_chars would take a minus sign for a signed Int.
// The whole text must be used up and fit the type: "007" gives 7, while "12x" and an overflowing
// number fail. After "12x" `out` already holds 12, so a caller must not use it when the answer is
// false.
template <class Int>
bool parseUnsigned(std::string_view s, Int& out) {
    if (s.empty() || s.front() < '0' || s.front() > '9') return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && end == s.data() + s.size();
}

// Takes a number in (0, 1] with no sign in front. The isfinite test is needed for NaN, which would
// slip through both range comparisons, as each is false for it.
bool parseSeconds(std::string_view s, float& out) {
    if (s.empty() || s.front() == '+' || s.front() == '-') return false;
    double v = 0.0;
    const auto [end, ec] = compat::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(v) || v <= 0.0 || v > 1.0) return false;
    out = static_cast<float>(v);
    // A tiny double passes the range test yet can round to zero as a float: 1e-60 does, and is
    // refused here.
    return out > 0.0f;
}

// Splits at the first x: "768x1024" gives "768" and "1024". A second x stays in the height and
// fails there, and a missing side is an empty string, which parseUnsigned refuses. `out` is
// written only on success, so a refused size leaves the default in place.
bool parseScreen(std::string_view s, glm::ivec2& out) {
    const size_t x = s.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    int w = 0, h = 0;
    if (!parseUnsigned(s.substr(0, x), w) || !parseUnsigned(s.substr(x + 1), h)) return false;
    if (w < 1 || h < 1 || w > kMaxScreenSide || h > kMaxScreenSide) return false;
    out = {w, h};
    return true;
}

// The quotes keep an empty or blank value visible in an error line.
std::string quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

struct OptionSpec {
    std::string_view name;
    std::string_view valueName;  // empty: a flag
};

// A new option needs a row here and a branch in apply, which silently accepts a name it has no
// branch for. The exceptions are --autoplay, --solve, --help and -h, which parseCommandLine
// handles itself.
constexpr OptionSpec kOptions[] = {
    {"--headless", ""},    {"--frames", "N"},   {"--dt", "SECONDS"}, {"--screen", "WxH"},
    {"--window", "WxH"},   {"--device", "desktop|handheld"},         {"--save-dir", "DIR"},
    {"--seed", "N"},       {"--input", "FILE"}, {"--record", "FILE"},  {"--screenshot", "FILE"},
    {"--scene", "NAME"},   {"--solve", ""},     {"--autoplay", ""},  {"--help", ""},
    {"-h", ""},
};

// Matches the full name only, case included, so abbreviations count as unknown.
const OptionSpec* findOption(std::string_view name) {
    for (const auto& o : kOptions)
        if (o.name == name) return &o;
    return nullptr;
}

// The line quotes what the user typed (and --input's file names and
// words), so it goes out escaped: one line, whatever they held.
CommandLineResult failed(std::string error) {
    // Starts from a fresh result, so the options gathered before the error are dropped.
    CommandLineResult r;
    r.action = CommandLineResult::Action::Fail;
    r.error = escapeForLog(error);
    return r;
}

// Applies one option with its value; answers an error line or "".
std::string apply(std::string_view name, std::string_view value, Options& o) {
    if (name == "--headless") {
        o.headless = true;
    } else if (name == "--frames") {
        int64_t n = 0;
        // Zero is refused because Options uses 0 for a run without a frame limit.
        if (!parseUnsigned(value, n) || n < 1) return "--frames: expected a positive integer, got " + quoted(value);
        o.frames = n;
    } else if (name == "--dt") {
        if (!parseSeconds(value, o.dt))
            return "--dt: expected seconds, more than 0 and at most 1, got " + quoted(value);
        // Lets the window backend tell an explicit 1/60 from the default of the same value, which
        // the number alone cannot show.
        o.dtGiven = true;
    } else if (name == "--screen") {
        if (!parseScreen(value, o.screen))
            return "--screen: expected WxH, two positive integers up to " + std::to_string(kMaxScreenSide) +
                   " (e.g. 768x1024), got " + quoted(value);
    } else if (name == "--window") {
        if (!parseScreen(value, o.window))
            return "--window: expected WxH, two positive integers up to " + std::to_string(kMaxScreenSide) +
                   " (e.g. 540x720), got " + quoted(value);
        o.windowGiven = true;
    } else if (name == "--screenshot") {
        o.screenshotPath = std::string(value);
    } else if (name == "--scene") {
        if (value.empty()) return "--scene: expected a scene name";
        // The scenes must be registered before parsing, or even a correct name is refused here.
        if (!TemplateRegistry::global().findScene(value)) {
            std::string known;
            for (const std::string& scene : TemplateRegistry::global().sceneNames())
                known += (known.empty() ? "" : ", ") + scene;
            return "--scene: no scene named " + quoted(value) + "; the scenes are " + known;
        }
        o.scene = std::string(value);
    } else if (name == "--device") {
        if (value == "desktop") o.device = DeviceType::Desktop;
        else if (value == "handheld") o.device = DeviceType::Handheld;
        else return "--device: expected 'desktop' or 'handheld', got " + quoted(value);
    } else if (name == "--save-dir") {
        o.saveDir = std::string(value);
    } else if (name == "--seed") {
        uint64_t seed = 0;
        // Takes the full 64-bit range, and 0 is a seed like any other: having no seed is the empty
        // optional, not a special number.
        if (!parseUnsigned(value, seed)) return "--seed: expected an unsigned integer, got " + quoted(value);
        o.seed = seed;
    } else if (name == "--input") {
        // The script is loaded during the parse, so a bad one stops the run before any backend
        // starts.
        ScriptedInputResult script = loadScriptedInput(std::string(value));
        if (!script.ok) return "--input: " + script.error;
        o.inputPath = std::string(value);
        o.input = std::move(script.events);
    } else if (name == "--record") {
        o.recordPath = std::string(value);
    }
    // Empty means success.
    return {};
}

}  // namespace

CommandLineResult parseCommandLine(std::span<const std::string_view> args) {
    CommandLineResult result;
    bool solve = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Refuses bare words, an empty argument and a lone "-"; "-h" is just long enough to pass.
        if (arg.size() < 2 || arg[0] != '-') return failed("unexpected argument " + quoted(arg) + " (try --help)");

        std::string_view name = arg;
        std::string_view value;
        bool inlineValue = false;
        // Splits at the first '=' only, so "--save-dir=a=b" gives the value "a=b". Single-dash
        // names are not split: "-h=1" is looked up whole and is unknown.
        if (const size_t eq = arg.find('='); eq != std::string_view::npos && arg.starts_with("--")) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            inlineValue = true;
        }
        const OptionSpec* spec = findOption(name);
        if (!spec) return failed("unknown option " + quoted(name) + " (try --help)");

        // Handled before the general flag check, which would refuse its inline value. The value
        // works only after '=': in "--autoplay lose" the second word is left for the next round
        // and fails as an unexpected argument.
        if (name == "--autoplay") {
            // A flag with an optional "=win" or "=lose".
            if (!inlineValue || value == "win") result.options.autoplay = Options::Autoplay::Win;
            else if (value == "lose") result.options.autoplay = Options::Autoplay::Lose;
            else return failed("--autoplay: expected --autoplay, --autoplay=win or --autoplay=lose, got " + quoted(value));
            continue;
        }
        if (spec->valueName.empty()) {
            if (inlineValue) return failed(std::string(name) + " takes no value");
        } else if (!inlineValue) {
            // Only a double dash marks a missing value. "--frames -5" therefore takes "-5" and
            // leaves the complaint to apply, and "--save-dir -h" names a folder "-h".
            if (i + 1 >= args.size() || args[i + 1].starts_with("--"))
                return failed(std::string(name) + " needs a value (" + std::string(spec->valueName) + ")");
            value = args[++i];
        }
        // Catches "--seed=" and an empty separate argument, which the check above lets through.
        if (!spec->valueName.empty() && value.empty())
            return failed(std::string(name) + " needs a value (" + std::string(spec->valueName) + ")");

        // Returns at once, so "--help --bogus" shows the help, while "--bogus --help" fails on its
        // first argument.
        if (name == "--help" || name == "-h") {
            result.action = CommandLineResult::Action::Help;
            return result;
        }
        // Only noted here, so that the arguments after it are still checked.
        if (name == "--solve") {
            solve = true;
            continue;
        }
        if (std::string error = apply(name, value, result.options); !error.empty()) return failed(std::move(error));
    }
    // Comes before the conflict checks below, so combinations they refuse, such as --headless with
    // --window, are accepted together with --solve.
    if (solve) {
        result.action = CommandLineResult::Action::Solve;
        return result;
    }
    // Options of the window alone: a headless run would silently ignore them.
    const Options& o = result.options;
    if (o.headless && !o.screenshotPath.empty())
        return failed("--screenshot: headless runs draw nothing; run without --headless "
                      "(SDL_VIDEODRIVER=offscreen needs no display)");
    // Asks windowGiven because the window size has a default and cannot show whether it was typed.
    if (o.headless && o.windowGiven) return failed("--window: headless runs have no window; use --screen");
    // A headless run left to go on until the game quits keeps to the wall
    // clock rather than spinning a core; a counted one, or one playing
    // itself, runs as fast as it can.
    result.options.paced = o.headless && o.frames == 0 && o.autoplay == Options::Autoplay::Off;
    return result;
}

// Skips the program name. The views point into argv, which must stay alive during the call; the
// options keep copies of the text.
CommandLineResult parseCommandLine(int argc, const char* const* argv) {
    std::vector<std::string_view> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parseCommandLine(args);
}

// The defaults and limits are typed out by hand, so a change to a default in Options or to
// kMaxScreenSide must be repeated here, unlike in the error lines, which build the limit from the
// constant.
std::string usageText() {
    return "Usage: trijump [options]\n"
           "Trijump, the 15-hole triangle peg-jumping puzzle.\n"
           "\n"
           "Options:\n"
           "  --headless             run without a window, kept to the wall clock unless\n"
           "                         --frames or --autoplay is given\n"
           "  --frames N             stop after N frames (default: run until the game quits)\n"
           "  --dt SECONDS           fixed frame time, more than 0 and at most 1\n"
           "                         (default: 0.0166667, i.e. 1/60, headless; the window\n"
           "                         measures its frames unless --dt is given)\n"
           "  --screen WxH           headless screen size in pixels, each side at most 16384\n"
           "                         (default: 768x1024)\n"
           "  --window WxH           window size in points, each side at most 16384\n"
           "                         (default: 540x720; high-DPI displays draw more pixels)\n"
           "  --device desktop|handheld\n"
           "                         input path: mouse (desktop) or touch (handheld; in\n"
           "                         the window the mouse plays the finger)\n"
           "                         (default: desktop)\n"
           "  --save-dir DIR         save folder (default: $XDG_DATA_HOME/trijump,\n"
           "                         else ~/.local/share/trijump)\n"
           "  --seed N               random seed, an unsigned integer\n"
           "                         (default: 1 with --headless, else from the clock)\n"
           "  --input FILE           scripted input: frame-stamped mouse, touch and key\n"
           "                         events, one a line (see docs/scripted-input.md), a file\n"
           "                         or a pipe of at most 64 MiB (default: none)\n"
           "  --record FILE          write the session's input to FILE in the same format,\n"
           "                         frame by frame as it is played (a run that dies leaves\n"
           "                         what came before); its first lines give the command\n"
           "                         that replays it with --input: the same seed, screen,\n"
           "                         frame time and device end the same way (default: none)\n"
           "  --screenshot FILE      write a PNG of the last frame, window pixels\n"
           "                         (window only; with SDL_VIDEODRIVER=offscreen no display\n"
           "                         is needed) (default: none)\n"
           "  --scene NAME           start in another registered scene, for development:\n"
           "                         Dev shows drawing order, layers, GUI depth and text\n"
           "                         Menus shows a test screen whose buttons open popups\n"
           "                         (default: Start)\n"
           "  --autoplay[=win|lose]  play from the boot through the real input path (clicks,\n"
           "                         or touches with --device handheld): press Play, pass\n"
           "                         the tutorial if it shows, win (default) or lose the\n"
           "                         board, wait for the end screen and print its text;\n"
           "                         exit 0, or exit 1 naming the screen that did not\n"
           "                         appear in time\n"
           "  --solve                print the start position's counts of won and lost\n"
           "                         complete games and one winning line, and exit\n"
           "  -h, --help             print this help and exit\n"
           "\n"
           "Without --headless the game runs in a window. Keys: the arrows move a ring\n"
           "over the holes or the buttons (Tab and Shift+Tab too), Enter or Space\n"
           "presses what it is on; during a game Escape or P pauses and resumes (losing\n"
           "the focus pauses too); Escape closes a popup, leaves Options, the tutorial\n"
           "and the end screens for the main menu, and quits on the main menu; closing\n"
           "the window quits at any time.\n"
           "Values may also be given as --option=value.\n";
}

}  // namespace tj
