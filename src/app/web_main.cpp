// The browser's entry point: reads the options from the page address, loads
// the save folder from IndexedDB, then runs one frame per animation frame.
// With ?autoplay the run plays itself as --autoplay does and reports its end
// line on the console and in the page's #status element; with ?probe it
// tells the page what it shows, for a test to tap.

#include <emscripten.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/Driver.h"
#include "app/PageProbe.h"
#include "app/WebQuery.h"
#include "backends/web/WebServices.h"

namespace {

EM_JS(char*, tj_web_query, (), { return allocateUTF8(location.search || ""); });
EM_JS(int, tj_web_coarse_pointer, (), {
    return (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) ? 1 : 0;
});
// A still screen stops asking for animation frames: a timer wakes the loop
// when something is next due, and so does any input, resize or the page
// shown again (web::setOnWake).
EM_JS(void, tj_web_wake_after, (double ms), {
    if (Module.tjWakeTimer) clearTimeout(Module.tjWakeTimer);
    Module.tjWakeTimer = setTimeout(function() { Module.tjWakeTimer = 0; _tj_web_wake(); }, ms);
});
EM_JS(void, tj_web_cancel_wake, (), {
    if (Module.tjWakeTimer) clearTimeout(Module.tjWakeTimer);
    Module.tjWakeTimer = 0;
});
EM_JS(void, tj_web_status, (const char* text), {
    var line = UTF8ToString(text);
    console.log(line);
    var status = document.getElementById('status');
    if (status) status.textContent = line;
});

// For measurements (bench/, the browser tests): when the first frame was
// drawn after the page started loading, the slowest frame's work since, the
// first frames over 50 ms as [frame, ms], and all frames' work in all; each
// frame's work too when the page made window.trijumpStats.samples an array.
EM_JS(void, tj_web_frame_stats, (double started, double ms, int frame), {
    var stats = window.trijumpStats || (window.trijumpStats = {frames: 0, slowestFrameMs: 0, longFrames: []});
    if (Array.isArray(stats.samples)) stats.samples.push(ms);
    if (frame === 1) stats.firstFrameMs = started + ms;
    else stats.slowestFrameMs = Math.max(stats.slowestFrameMs, ms);
    if (frame > 1 && ms > 50 && stats.longFrames.length < 20) stats.longFrames.push([frame, Math.round(ms)]);
    stats.workMs = (stats.workMs || 0) + ms;
    stats.frames = frame;
});

// With ?probe: what the game shows (app/PageProbe.h) as window.trijumpProbe,
// its points turned into the page's CSS pixels through the game area the
// backend published.
EM_JS(void, tj_web_probe, (const char* json), {
    var report = JSON.parse(UTF8ToString(json));
    var area = window.trijumpArea;
    function page(value) {
        if (Array.isArray(value) && value.length === 2 && typeof value[0] === 'number') {
            if (!area) return null;
            return [area.x + value[0] * area.width / area.pixels[0],
                    area.y + (area.pixels[1] - value[1]) * area.height / area.pixels[1]];
        }
        if (value && typeof value === 'object') {
            for (var key in value) value[key] = page(value[key]);
        }
        return value;
    }
    window.trijumpProbe = page(report);
});

constexpr const char* kSaveFolder = "/save";
constexpr const char* kDataFolder = "/assets";

struct Run {
    std::unique_ptr<tj::Driver> driver;
    std::optional<tj::Autoplay> autoplay;
    std::optional<tj::PageProbe> probe;
    std::vector<tj::InputEvent> played;
    bool reported = false;
    bool waiting = false;  // no animation frames asked for
};
Run* g_run = nullptr;

void wake() {
    Run* run = g_run;
    if (!run || !run->waiting) return;
    run->waiting = false;
    tj_web_cancel_wake();
    run->driver->wake();
    emscripten_resume_main_loop();
}

void report(const std::string& line) {
    tj_web_status(line.c_str());
    g_run->reported = true;
}

void frame() {
    Run& run = *g_run;
    run.played.clear();
    tj::World& w = run.driver->world();
    if (run.autoplay && !run.reported) {
        if (run.driver->framesRun() >= tj::Autoplay::kFrameBudget) {
            report("trijump: --autoplay: " + run.autoplay->unfinished(run.driver->framesRun()));
        } else {
            run.autoplay->beforeFrame(w, run.played);
        }
    }
    const double started = emscripten_get_now();
    const bool going = run.driver->step(run.played);
    tj_web_frame_stats(started, emscripten_get_now() - started, static_cast<int>(run.driver->framesRun()));
    if (!going) {
        emscripten_cancel_main_loop();
        w.quit();
        return;
    }
    if (run.probe) {
        const std::string report = run.probe->afterFrame(w);
        if (!report.empty()) tj_web_probe(report.c_str());
    }
    if (run.autoplay) {
        if (!run.reported) {
            run.autoplay->afterFrame(w);
            if (run.autoplay->finished()) report(run.autoplay->result());
            else if (run.autoplay->failed()) report("trijump: --autoplay: " + run.autoplay->unfinished(run.driver->framesRun()));
        }
        return;
    }
    if (const double due = run.driver->idleDue(); due > 0.0) {
        run.waiting = true;
        emscripten_pause_main_loop();
        tj_web_wake_after(due * 1000.0);
    }
}

}  // namespace

int main() {
    char* query = tj_web_query();
    std::vector<std::string> ignored;
    std::vector<std::string> args = tj::queryToArguments(query ? query : "", &ignored);
    const bool probe = tj::pageFlag(query ? query : "", "probe");
    free(query);
    for (const std::string& pair : ignored) std::cerr << "trijump: ignored in the address: " << pair << '\n';
    std::vector<std::string_view> views(args.begin(), args.end());
    tj::CommandLineResult parsed = tj::parseCommandLine(views);
    if (parsed.action != tj::CommandLineResult::Action::Run) {
        tj_web_status(("trijump: " + parsed.error).c_str());
        parsed = tj::parseCommandLine(std::span<const std::string_view>{});
    }
    tj::Options options = parsed.options;
    bool deviceGiven = false;
    for (const std::string& arg : args) deviceGiven = deviceGiven || arg.rfind("--device", 0) == 0;
    // A phone or tablet plays the touch path; a mouse the desktop's.
    if (!deviceGiven) options.device = tj_web_coarse_pointer() ? tj::DeviceType::Handheld : tj::DeviceType::Desktop;
    options.saveDir = kSaveFolder;
    options.dataDir = kDataFolder;

    tj::web::mountSaveFolder(kSaveFolder, [options, probe] {
        g_run = new Run;
        g_run->driver = std::make_unique<tj::Driver>(options);
        if (!g_run->driver->start()) {
            tj_web_status("trijump: the game could not start (see the console)");
            return;
        }
        if (options.autoplay != tj::Options::Autoplay::Off)
            g_run->autoplay.emplace(options.autoplay == tj::Options::Autoplay::Win ? tj::Autoplay::Goal::Win
                                                                                  : tj::Autoplay::Goal::Lose);
        if (probe) g_run->probe.emplace();
        // The browser's animation frames pace the loop.
        tj::web::setOnWake(wake);
        emscripten_set_main_loop(frame, 0, false);
    });
    return 0;
}
