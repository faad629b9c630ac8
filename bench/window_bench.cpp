// The window backend's cost, beside bench/bare_sdl.cpp (the floor): start-up
// to the first presented frame, CPU time per frame of the offscreen software
// renderer drawing 300 sprites and 20 text labels, and resident memory.
//
//   SDL_VIDEODRIVER=offscreen build-release/bench/window_bench [frames]
//   (bench/run-window runs both programs and prints them side by side)

#include <cmath>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/DesktopRunner.h"
#include "app/Driver.h"
#include "measure.h"
#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/Script.h"
#include "platform/Texture.h"
#include "platform/World.h"

namespace {


// The bare program's 64 x 64 soft disc.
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

// Moves the sprites as the bare program moves its quads, and takes the CPU
// clock once the first frames are behind.
class Mover : public tj::Script {
public:
    std::vector<tj::Transform*> sprites;
    int frame = 0;
    double cpuAtStart = 0.0;
    void onUpdate() override {
        ++frame;
        if (frame == 2) cpuAtStart = bench::cpuSeconds();
        for (size_t i = 0; i < sprites.size(); ++i) {
            const int n = static_cast<int>(i);
            const float px = 20.0f + static_cast<float>((n * 37 + frame) % 500);
            const float py = 20.0f + static_cast<float>((n * 53) % 680);
            sprites[i]->localPosition = {(px - 270.0f) / 100.0f, (360.0f - py) / 100.0f, 0.0f};
        }
    }
};

Mover* g_mover = nullptr;

void buildScene(tj::World& w) {
    auto& cam = w.createObject("MainCamera");
    cam.tag = "MainCamera";
    cam.transform().localPosition = {0, 0, -10};
    auto& camera = cam.addComponent<tj::Camera>();
    camera.orthographicSize = 3.6f;  // 100 pixels a unit in a 720-pixel window
    camera.backgroundColor = {46 / 255.0f, 28 / 255.0f, 15 / 255.0f, 1.0f};
    auto& mover = w.createObject("Mover").addComponent<Mover>();
    g_mover = &mover;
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

// A run of `frames` frames of the bench scene in the offscreen window.
bool runScene(int frames) {
    tj::Options o;
    o.frames = frames;
    o.saveDir = "/tmp/trijump-window-bench";
    // The build's assets sit beside the executable's folder.
    o.dataDir = (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "assets").string();
    o.dtGiven = true;
    tj::Driver driver(o);
    driver.world().log().setEcho(false);
    driver.world().resources().registerScene("Start", buildScene);
    return tj::runOnDesktop(driver) == tj::kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const int frames = argc > 1 ? std::atoi(argv[1]) : 300;

    // Start-up: SDL, the window, the font, the scene and one presented frame.
    const double t0 = bench::wallSeconds();
    if (!runScene(1)) return 1;
    const double startup = bench::wallSeconds() - t0;

    if (!runScene(frames)) return 1;
    const double perFrame = (bench::cpuSeconds() - g_mover->cpuAtStart) / (frames - 1);
    std::printf("trijump   startup_ms=%.1f  cpu_per_frame_us=%.1f  resident_MiB=%.1f\n", startup * 1e3, perFrame * 1e6,
                static_cast<double>(bench::residentKiB()) / 1024.0);
    return 0;
}
