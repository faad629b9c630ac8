#include "app/Autoplay.h"

#include "core/clEngine.h"
#include "core/clGameDefs.h"
#include "core/clGameRefs.h"
#include "core/clSelector.h"
#include "platform/Camera.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "util/clSolver.h"

namespace tj {

namespace {

// A few frames between clicks, as a quick player would leave.
constexpr int kPause = 4;

clEngine* findEngine(World& world) {
    if (clGameRefs::pEngine && clGameRefs::pEngine->pScript && clGameRefs::pEngine->pObject &&
        world.get(clGameRefs::pEngine->pObject->id()))
        return clGameRefs::pEngine->pScript;
    SceneObject* o = world.find(clGameDefs::cPREFAB_ENGINE_NAME);
    return o ? o->getComponent<clEngine>() : nullptr;
}

// The board as the solver reads it: bit id set for a hole with a peg.
uint32_t boardOf(const clEngine& engine) {
    uint32_t board = 0;
    for (int id = 0; id < clEngine::cNUMBER_OF_SELECTORS; ++id) {
        const auto& cell = clEngine::cSEL_MATRIX[static_cast<size_t>(id)];
        if (engine.pGameBoard[static_cast<size_t>(cell.pLin)][static_cast<size_t>(cell.pCol)] == clEngine::cCELL_FULL)
            board |= 1u << id;
    }
    return board;
}

}  // namespace

int Autoplay::pickMove(const clEngine& engine, int& to) const {
    const uint32_t board = boardOf(engine);
    const std::vector<clSolver::stJump> moves = clSolver::mMoves(board);
    if (moves.empty()) return -1;
    if (goal_ == Goal::Win) {
        const std::vector<clSolver::stJump> line = clSolver::mWinningLine(board);
        if (!line.empty()) {
            to = line.front().pTo;
            return line.front().pFrom;
        }
    } else {
        // A jump after which the board can no longer be won.
        for (const auto& m : moves) {
            const uint32_t next = (board & ~(1u << m.pFrom) & ~(1u << m.pOver)) | (1u << m.pTo);
            if (!clSolver::mCanWin(next)) {
                to = m.pTo;
                return m.pFrom;
            }
        }
    }
    to = moves.front().pTo;
    return moves.front().pFrom;
}

// Where a hole is on the screen, through the main camera.
static bool holeOnScreen(World& world, int hole, glm::vec2& out) {
    clEngine* engine = findEngine(world);
    Camera* camera = Camera::main();
    if (!engine || !camera || hole < 0 || hole >= clEngine::cNUMBER_OF_SELECTORS) return false;
    const clSelector* selector = engine->pSelectors[static_cast<size_t>(hole)];
    if (!selector) return false;
    out = glm::vec2(camera->worldToScreenPoint(selector->object().transform().position()));
    return true;
}

void Autoplay::click(World& world, int hole, std::vector<InputEvent>& events) {
    InputEvent e;
    if (!holeOnScreen(world, hole, e.position)) return;
    if (world.input().deviceType == DeviceType::Handheld) {
        e.type = InputEvent::Type::TouchDown;
    } else {
        e.type = InputEvent::Type::MouseMove;
        events.push_back(e);
        e.type = InputEvent::Type::MouseDown;
    }
    events.push_back(e);
    releaseHole_ = hole;
}

void Autoplay::beforeFrame(World& world, std::vector<InputEvent>& events) {
    if (finished()) return;
    if (releaseHole_ >= 0) {
        // Let go where it pressed, one frame later.
        InputEvent e;
        if (holeOnScreen(world, releaseHole_, e.position)) {
            e.type = world.input().deviceType == DeviceType::Handheld ? InputEvent::Type::TouchUp
                                                                       : InputEvent::Type::MouseUp;
            events.push_back(e);
        }
        releaseHole_ = -1;
        return;
    }
    if (wait_ > 0) {
        --wait_;
        return;
    }
    clEngine* engine = findEngine(world);
    if (!engine || engine->pPrgCtrl != clEngine::enPrgCtrl::Process) return;
    using P = clEngine::enProcess;
    switch (step_) {
        case Step::WaitSource:
            if (engine->pProcess != P::GetSource) return;
            from_ = pickMove(*engine, to_);
            if (from_ < 0) return;
            click(world, from_, events);
            step_ = Step::WaitTarget;
            wait_ = kPause;
            break;
        case Step::WaitTarget:
            if (engine->pProcess == P::GetSource) {
                // The press did not take (input was gated): try again.
                step_ = Step::WaitSource;
                return;
            }
            if (engine->pProcess != P::GetTarget) return;
            click(world, to_, events);
            step_ = Step::WaitJump;
            wait_ = kPause;
            break;
        case Step::WaitJump:
            if (engine->pProcess == P::GetTarget) {
                step_ = Step::WaitTarget;  // not taken yet: the target again
                return;
            }
            if (engine->pProcess == P::GetSource) step_ = Step::WaitSource;
            break;
    }
}

void Autoplay::afterFrame(World& world) {
    if (finished()) return;
    clEngine* engine = findEngine(world);
    // The engine reports the end and stops its turn driver.
    if (!engine || engine->pPrgCtrl != clEngine::enPrgCtrl::Null ||
        engine->pProcess != clEngine::enProcess::EvaluateAction)
        return;
    result_ = engine->pBallCount == 1 ? "victory" : "game over";
}

}  // namespace tj
