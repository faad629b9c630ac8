// A full won game in headless, played by clicks at the holes: frames, time
// per frame and heap allocations per frame once the board is up.
//
//   build-release/bench/game_bench        (bench/run runs it)

#include <chrono>
#include <filesystem>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Driver.h"
#include "app/ScriptedInput.h"
#include "core/clEngine.h"
#include "core/clGameRefs.h"
#include "core/clSelector.h"
#include "counting_new.h"
#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Script.h"
#include "util/clSolver.h"

namespace {

using Clock = std::chrono::steady_clock;

// Watches the frames from the tenth on (the board is up and steady by then).
class Meter : public tj::Script {
public:
    int frame = 0;
    int measured = 0;
    int framesAllocating = 0;
    long long allocations = 0;
    long long lastCount = 0;
    Clock::time_point start;
    double seconds = 0.0;
    bool ended = false;
    void onLateUpdate() override {
        ++frame;
        const long long now = bench::allocations.load();
        if (frame == 10) {
            start = Clock::now();
        } else if (frame > 10 && !ended) {
            ++measured;
            allocations += now - lastCount;
            framesAllocating += now != lastCount;
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
            const clEngine* e = clGameRefs::pEngine ? clGameRefs::pEngine->pScript : nullptr;
            ended = e && e->pPrgCtrl == clEngine::enPrgCtrl::Null && e->pProcess == clEngine::enProcess::EvaluateAction;
        }
        lastCount = bench::allocations.load();
    }
};

}  // namespace

int main() {
    tj::Options o;
    o.headless = true;
    o.saveDir = "/tmp/trijump-game-bench";
    // The build's assets sit beside the executable's folder.
    o.dataDir = (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "assets").string();
    o.frames = 2;
    // Where the holes are on the screen.
    std::vector<glm::vec2> holes;
    {
        tj::Driver probe(o);
        probe.world().log().setEcho(false);
        if (probe.run() != tj::kExitOk || !clGameRefs::pEngine) return 1;
        for (clSelector* s : clGameRefs::pEngine->pScript->pSelectors)
            holes.push_back(glm::vec2(tj::Camera::main()->worldToScreenPoint(s->object().transform().position())));
    }
    // The solver's winning line as clicks: the peg, then its target.
    std::string script;
    int frame = 20;
    auto click = [&](int hole) {
        const std::string at = std::to_string(holes[static_cast<size_t>(hole)].x) + " " +
                               std::to_string(holes[static_cast<size_t>(hole)].y);
        script += std::to_string(frame) + " mouse move " + at + "\n" + std::to_string(frame) + " mouse down " + at +
                  "\n" + std::to_string(frame + 1) + " mouse up " + at + "\n";
    };
    for (const auto& jump : clSolver::mWinningLine(clSolver::cSTART_BOARD)) {
        click(jump.pFrom);
        frame += 6;
        click(jump.pTo);
        frame += 30;
    }
    o.frames = frame + 30;
    o.input = tj::parseScriptedInput(script, "bench").events;

    tj::Driver driver(o);
    driver.world().log().setEcho(false);
    auto& meterObject = driver.world().createObject("Meter");
    meterObject.keepAcrossScenes();
    Meter& meter = meterObject.addComponent<Meter>();
    if (driver.run() != tj::kExitOk) return 1;
    if (!meter.ended) {
        std::fprintf(stderr, "game_bench: the game did not end\n");
        return 1;
    }
    std::printf("won game  frames=%d  us_per_frame=%.2f  allocs_per_frame=%.2f  frames_allocating=%d\n", meter.measured,
                meter.seconds * 1e6 / meter.measured, static_cast<double>(meter.allocations) / meter.measured,
                meter.framesAllocating);
    return 0;
}
