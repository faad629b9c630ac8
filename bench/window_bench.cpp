// The window backend's cost per frame, beside bench/bare_sdl.cpp (the
// floor), with SDL's offscreen software renderer at 540 x 720:
//
//   sprites  300 moving sprites and 20 text labels, a synthetic load;
//   menu     the main menu at rest;
//   board    the board while it is played (as --autoplay plays it).
//
// For each: the frames timed, the process's CPU time per frame, and the heap
// allocations per frame (operator new and malloc apart); then the peak
// resident memory. Only the frames are timed: the clock is read around each
// step, never across the start or the teardown.
//
// Given a folder, each scene's SDL calls are recorded into NAME.trace there
// (bench/sdl_record.h) for bare_sdl to make again; the resident memory then
// includes the recordings and is not printed.
//
//   SDL_VIDEODRIVER=offscreen build-release/bench/window_bench [frames] [trace-folder]
//   (bench/run-window runs both programs and prints them side by side)

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/Driver.h"
#include "board_in_play.h"
#include "counting_new.h"
#include "measure.h"
#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/Script.h"
#include "platform/Texture.h"
#include "platform/World.h"
#include "sdl_record.h"

namespace {

namespace fs = std::filesystem;

// A 64 x 64 soft disc.
tj::TextureRef disc() {
    auto t = std::make_shared<tj::Texture>(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float d = std::hypot(static_cast<float>(x) - 31.5f, static_cast<float>(y) - 31.5f) / 32.0f;
            t->setPixel(x, y, {1.0f, 1.0f, 1.0f, d >= 1.0f ? 0.0f : 1.0f - d * d});
        }
    t->apply();
    return t;
}

// Moves every sprite a pixel a frame, wrapping across the window.
class Mover : public tj::Script {
public:
    std::vector<tj::Transform*> sprites;
    int frame = 0;
    void onUpdate() override {
        ++frame;
        for (size_t i = 0; i < sprites.size(); ++i) {
            const int n = static_cast<int>(i);
            const float px = 20.0f + static_cast<float>((n * 37 + frame) % 500);
            const float py = 20.0f + static_cast<float>((n * 53) % 680);
            sprites[i]->localPosition = {(px - 270.0f) / 100.0f, (360.0f - py) / 100.0f, 0.0f};
        }
    }
};

void buildSprites(tj::World& w) {
    auto& cam = w.createObject("MainCamera");
    cam.tag = "MainCamera";
    cam.transform().localPosition = {0, 0, -10};
    auto& camera = cam.addComponent<tj::Camera>();
    camera.orthographicSize = 3.6f;  // 100 pixels a unit in a 720-pixel window
    camera.backgroundColor = {46 / 255.0f, 28 / 255.0f, 15 / 255.0f, 1.0f};
    auto& mover = w.createObject("Mover").addComponent<Mover>();
    const tj::TextureRef tex = disc();
    for (int i = 0; i < 300; ++i) {
        auto& o = w.createObject("Sprite");
        auto& s = o.addComponent<tj::SpriteRenderer>();
        s.texture = tex;
        s.size = {0.48f, 0.48f};
        s.color = {static_cast<float>(100 + i % 155) / 255.0f, 180 / 255.0f, static_cast<float>(255 - i % 155) / 255.0f,
                   1.0f};
        mover.sprites.push_back(&o.transform());
    }
    for (int i = 0; i < 20; ++i) {
        auto& o = w.createObject("Label");
        o.transform().localPosition = {-1.5f + static_cast<float>(i % 4), 3.0f - static_cast<float>(i / 4) * 1.2f, -1};
        auto& l = o.addComponent<tj::TextLabel>();
        l.text = "Label " + std::to_string(i);
        l.characterSize = 0.3f;
    }
}

struct Figures {
    int frames = 0;
    double cpuSeconds = 0.0;
    bench::AllocationCount allocations;
};

struct Scene {
    const char* name;
    bool sprites;      // the synthetic scene instead of the game's boot
    bool autoplay;     // a player presses Play and plays the board
    int64_t lastFrame;  // the run stops here at the latest
    // Whether the frame about to run is timed.
    std::function<bool(int64_t frame)> timed;
};

// One run of a scene in its own offscreen window; the frames `timed` picks
// are timed (and marked in the recording, when there is one).
bool run(const Scene& scene, const fs::path& saveDir, const std::string& tracePath, Figures& f) {
    tj::Options o;
    o.saveDir = (saveDir / scene.name).string();
    // The build's assets sit beside the executable's folder.
    o.dataDir = (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "assets").string();
    o.dtGiven = true;
    o.seed = 1;
    if (!tracePath.empty()) bench::trace::startRecording();
    tj::Driver driver(o);
    driver.world().log().setEcho(false);
    if (scene.sprites) driver.world().resources().registerScene("Start", buildSprites);
    if (!driver.start()) return false;
    std::unique_ptr<tj::Autoplay> player;
    if (scene.autoplay) player = std::make_unique<tj::Autoplay>(tj::Autoplay::Goal::Win);
    std::vector<tj::InputEvent> events;
    events.reserve(16);
    bool measuring = false;
    while (driver.framesRun() < scene.lastFrame) {
        events.clear();
        if (player) player->beforeFrame(driver.world(), events);
        const bool timed = scene.timed(driver.framesRun());
        if (timed != measuring) bench::trace::markMeasure(measuring = timed);
        const double cpu = bench::cpuSeconds();
        const bench::AllocationCount allocations = bench::allocationsNow();
        if (!driver.step(events)) break;
        if (timed) {
            f.cpuSeconds += bench::cpuSeconds() - cpu;
            f.allocations += bench::allocationsNow() - allocations;
            ++f.frames;
        }
        if (player) {
            player->afterFrame(driver.world());
            if (player->finished() || player->failed()) break;
        }
    }
    if (measuring) bench::trace::markMeasure(false);
    if (!bench::trace::stopRecording(tracePath)) {
        std::fprintf(stderr, "window_bench: cannot write %s\n", tracePath.c_str());
        return false;
    }
    return f.frames > 0;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    const std::string traceDir = argc > 2 ? argv[2] : "";

    // The main menu is up and at rest by frame 170 of the boot.
    constexpr int64_t kMenuAtRest = 170;
    const Scene scenes[] = {
        {"sprites", true, false, 2 + frames, [](int64_t f) { return f >= 2; }},
        {"menu", false, false, kMenuAtRest + frames, [](int64_t f) { return f >= kMenuAtRest; }},
        {"board", false, true, tj::Autoplay::kFrameBudget, [](int64_t) { return bench::boardInPlay(); }},
    };

    char folder[] = "/tmp/trijump-window-bench-XXXXXX";
    if (!mkdtemp(folder)) {
        std::perror("window_bench: mkdtemp");
        return 1;
    }
    int status = 0;
    for (const Scene& scene : scenes) {
        Figures f;
        const std::string trace = traceDir.empty() ? "" : (fs::path(traceDir) / (std::string(scene.name) + ".trace")).string();
        if (!run(scene, folder, trace, f)) {
            std::fprintf(stderr, "window_bench: the %s scene did not run\n", scene.name);
            status = 1;
            break;
        }
        std::printf("trijump  %-8s frames=%d  cpu_per_frame_us=%.1f  news_per_frame=%.2f  mallocs_per_frame=%.2f\n",
                    scene.name, f.frames, f.cpuSeconds * 1e6 / f.frames,
                    static_cast<double>(f.allocations.news) / f.frames,
                    static_cast<double>(f.allocations.mallocs) / f.frames);
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
    if (status == 0 && traceDir.empty())
        std::printf("trijump  resident_MiB=%.1f\n", static_cast<double>(bench::residentKiB()) / 1024.0);
    return status;
}
