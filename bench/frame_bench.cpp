// Cost of one headless frame with 200 live scripts and 200 sprites (update
// pass, draw-list build and sort, GUI pass), and the heap allocations a
// steady frame makes.
//
//   build/bench/trijump_bench            (or bench/run)

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/Script.h"
#include "platform/World.h"

#include "counting_new.h"

namespace {

// Moves its sprite a little every frame, as a peg's wobble would.
class Wobble : public tj::Script {
public:
    float phase = 0.0f;
    void onUpdate() override {
        phase += world().time().deltaTime;
        transform().localPosition.x = phase - static_cast<float>(static_cast<int>(phase));
    }
};

void buildScene(tj::World& world) {
    world.log().setEcho(false);
    auto& cam = world.createObject("MainCamera");
    cam.tag = "MainCamera";
    cam.addComponent<tj::Camera>().orthographicSize = 10.0f;
    cam.transform().localPosition = {0.0f, 0.0f, -10.0f};
    for (int i = 0; i < 200; ++i) {
        auto& o = world.createObject("Peg");
        auto& sprite = o.addComponent<tj::SpriteRenderer>();
        sprite.sortingOrder = i % 7;
        o.transform().localPosition = {static_cast<float>(i % 20), static_cast<float>(i / 20), static_cast<float>(i % 3)};
        o.addComponent<Wobble>().phase = static_cast<float>(i) * 0.01f;
    }
}

void BM_HeadlessFrame(benchmark::State& state) {
    tj::World world;
    buildScene(world);
    for (int i = 0; i < 10; ++i) world.frame(1.0f / 60.0f, {});  // reach the steady state
    const bench::AllocationCount before = bench::allocationsNow();
    long long frames = 0;
    for (auto _ : state) {
        world.frame(1.0f / 60.0f, {});
        ++frames;
    }
    const bench::AllocationCount allocations = bench::allocationsNow() - before;
    state.counters["news_per_frame"] = static_cast<double>(allocations.news) / static_cast<double>(frames);
    state.counters["mallocs_per_frame"] = static_cast<double>(allocations.mallocs) / static_cast<double>(frames);
    state.counters["draw_items"] = static_cast<double>(world.renderFrame().items.size());
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
