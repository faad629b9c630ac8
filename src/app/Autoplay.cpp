/*
 * Plays the game through made-up input events, from the main menu over an optional tutorial to the
 * board and its end screen. Around each frame the caller runs beforeFrame, which adds presses and
 * releases to the event list, and then afterFrame, which reads the game's state. Both move the
 * shared step_ on: presses of menu buttons in the first, what the game shows in the second. A step
 * that outlasts kStepBudget frames ends the run with a message; otherwise the end screen's text
 * becomes the result.
 */
#include "app/Autoplay.h"

#include "app/GameProbe.h"

#include <cmath>

#include "core/clEngine.h"
#include "core/clGameRefs.h"
#include "flow/clGameManager.h"
#include "menus/clMenuManager.h"
#include "menus/clSubMenu.h"
#include "platform/World.h"
#include "util/clSolver.h"

namespace tj {

namespace {

// A few frames between clicks, as a quick player would leave.
constexpr int kPause = 4;

const char* screenName(int index) {
    switch (index) {
        case clMenuManager::SUB_IDX_MAIN_MENU: return "the main menu";
        case clMenuManager::SUB_IDX_TUTORIAL: return "the tutorial screen";
        case clMenuManager::SUB_IDX_VICTORY: return "the victory screen";
        case clMenuManager::SUB_IDX_GAME_OVER: return "the game-over screen";
        default: return "the screen";
    }
}

// Takes off every break at the end, not just one. The empty check stops it on text that is nothing
// but breaks.
std::string withoutFinalBreak(std::string text) {
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

}  // namespace

std::string Autoplay::unfinished(int64_t frames) const {
    // A failed run keeps its first message, whatever frame count is asked about later.
    if (failed()) return result_;
    const std::string within = " within " + std::to_string(frames) + " frames";
    switch (step_) {
        case Step::MainMenu: return std::string(screenName(clMenuManager::SUB_IDX_MAIN_MENU)) + " did not appear" + within;
        case Step::AfterPlay:
        case Step::Tutorial: return "the board did not appear" + within;
        case Step::EndScreen:
            return std::string(screenName(goal_ == Goal::Win ? clMenuManager::SUB_IDX_VICTORY
                                                             : clMenuManager::SUB_IDX_GAME_OVER)) +
                   " did not appear" + within;
        case Step::Board:
        case Step::Done:
        case Step::Failed: break;
    }
    return "the game did not end" + within;
}

void Autoplay::fail() {
    // The message depends on step_, so it has to be made before step_ is overwritten.
    result_ = unfinished(kStepBudget);
    step_ = Step::Failed;
}

// Starts the step's frame budget, rest count and button settling afresh. It leaves releasePending_
// alone, so a press made just before the change still gets its release.
void Autoplay::enter(Step step) {
    step_ = step;
    stepFrames_ = 0;
    restFrames_ = 0;
    button_.reset();
}

// Returns the hole to jump from and sets `to`, or returns -1 with `to` untouched when no jump is
// left. When no jump serves the goal, it takes the first legal one.
int Autoplay::pickMove(uint32_t board, Goal goal, int& to) {
    const std::vector<clSolver::stJump> moves = clSolver::mMoves(board);
    if (moves.empty()) return -1;
    if (goal == Goal::Win) {
        const std::vector<clSolver::stJump> line = clSolver::mWinningLine(board);
        if (!line.empty()) {
            to = line.front().pTo;
            return line.front().pFrom;
        }
    } else {
        // A jump after which the board can no longer be won.
        for (const auto& m : moves) {
            // One bit a hole, set while a peg is in it. From 0 over 1 to 3 turns 0b0011 into
            // 0b1000.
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

void Autoplay::pressAt(World& world, glm::vec2 screen, std::vector<InputEvent>& events) {
    InputEvent e;
    e.position = screen;
    if (world.input().deviceType == DeviceType::Handheld) {
        e.type = InputEvent::Type::TouchDown;
    } else {
        // The pointer is moved there first, so it is already in place when the button goes down.
        e.type = InputEvent::Type::MouseMove;
        events.push_back(e);
        e.type = InputEvent::Type::MouseDown;
    }
    events.push_back(e);
    releasePending_ = true;
    releaseAt_ = screen;
}

// A hole with no place on the screen sends nothing. playBoard then finds the engine's process
// unchanged and tries again.
void Autoplay::clickHole(World& world, int hole, std::vector<InputEvent>& events) {
    if (const auto at = probe::holeOnScreen(hole)) pressAt(world, *at, events);
}

// Presses the button of the screen on show that posts `notification` on its
// release, once it has stood still for a few frames.
bool Autoplay::pressButton(World& world, const char* notification, std::vector<InputEvent>& events) {
    const std::optional<glm::vec2> at = probe::buttonOnScreen(notification);
    if (!at) return false;
    if (!button_.settled(*at)) return false;
    pressAt(world, *at, events);
    return true;
}

void Autoplay::playBoard(World& world, clEngine& engine, std::vector<InputEvent>& events) {
    if (engine.pPrgCtrl != clEngine::enPrgCtrl::Process) return;
    using P = clEngine::enProcess;
    switch (turn_) {
        case Turn::WaitSource:
            if (engine.pProcess != P::GetSource) return;
            // Both ends of the jump are chosen now; to_ is kept for the second click.
            from_ = pickMove(probe::board(engine), goal_, to_);
            if (from_ < 0) return;
            clickHole(world, from_, events);
            turn_ = Turn::WaitTarget;
            // Counted only after the release has gone out: a press on frame N is let go on N + 1,
            // frames N + 2 to N + 5 pass, and the next action can come on N + 6.
            wait_ = kPause;
            break;
        case Turn::WaitTarget:
            if (engine.pProcess == P::GetSource) {
                // The press did not take (input was gated): try again.
                turn_ = Turn::WaitSource;
                return;
            }
            if (engine.pProcess != P::GetTarget) return;
            clickHole(world, to_, events);
            turn_ = Turn::WaitJump;
            wait_ = kPause;
            break;
        case Turn::WaitJump:
            if (engine.pProcess == P::GetTarget) {
                turn_ = Turn::WaitTarget;  // not taken yet: the target again
                return;
            }
            // Back at choosing a source, the jump is over. In any other process the player keeps
            // waiting, and afterFrame notices the end of the game.
            if (engine.pProcess == P::GetSource) turn_ = Turn::WaitSource;
            break;
    }
}

void Autoplay::beforeFrame(World& world, std::vector<InputEvent>& events) {
    if (finished() || failed()) return;
    // Comes before the pause and the steps, so no new press can start while one is still held.
    if (releasePending_) {
        // Let go where it pressed, one frame later.
        InputEvent e;
        e.position = releaseAt_;
        e.type = world.input().deviceType == DeviceType::Handheld ? InputEvent::Type::TouchUp
                                                                   : InputEvent::Type::MouseUp;
        events.push_back(e);
        releasePending_ = false;
        return;
    }
    if (wait_ > 0) {
        --wait_;
        return;
    }
    const clGameManager* game = clGameRefs::pGameManager.get();
    switch (step_) {
        case Step::MainMenu:
            if (!game || game->pMainMenu != clGameManager::enMenuCtrl::Idle) return;
            if (probe::screenOnShow(clMenuManager::SUB_IDX_MAIN_MENU) && pressButton(world, "NTF_BTN_PLAY", events))
                enter(Step::AfterPlay);
            break;
        case Step::Tutorial:
            if (probe::screenOnShow(clMenuManager::SUB_IDX_TUTORIAL) && pressButton(world, "NTF_GO_GAME_BTN", events))
                enter(Step::AfterPlay);
            break;
        case Step::Board:
            if (clEngine* engine = probe::engine()) playBoard(world, *engine, events);
            break;
        // Nothing to press in these steps; afterFrame alone moves them on.
        case Step::AfterPlay:
        case Step::EndScreen:
        case Step::Done:
        case Step::Failed: break;
    }
}

// Counts only frames with the screen on show, and says yes from the 60th. enter() clears the
// count.
bool Autoplay::screenAtRest(World& /*world*/, int index) {
    clSubMenu* screen = probe::screenOnShow(index);
    if (!screen) return false;
    // Let the screen spring in before reading it, as a player would.
    return ++restFrames_ >= 60;
}

void Autoplay::afterFrame(World& world) {
    if (finished() || failed()) return;
    ++stepFrames_;
    const clGameManager* game = clGameRefs::pGameManager.get();
    const clEngine* engine = probe::engine();
    switch (step_) {
        case Step::MainMenu:
            // The way forward from the menu is the press in beforeFrame, so only the budget is
            // checked here.
            if (stepFrames_ > kStepBudget) fail();
            return;
        case Step::AfterPlay:
        case Step::Tutorial:
            // Only from AfterPlay: entering Tutorial again on each frame would keep clearing its
            // budget and the button's settling. If the tutorial is still up after its button was
            // pressed, this leads back to press it again.
            if (clMenuManager* menus = clMenuManager::GetInstance();
                step_ == Step::AfterPlay && menus && menus->activeSubMenuIndex == clMenuManager::SUB_IDX_TUTORIAL) {
                enter(Step::Tutorial);
            } else if (engine && game && game->pPrgCtrl == clGameManager::enPrgCtrl::Game) {
                enter(Step::Board);
                // enter() does not reset the turn.
                turn_ = Turn::WaitSource;
            } else if (stepFrames_ > kStepBudget) {
                fail();
            }
            return;
        // One budget covers all the jumps together, since playBoard never calls enter().
        case Step::Board:
            // The engine reports the end and stops its turn driver.
            if (engine && engine->pPrgCtrl == clEngine::enPrgCtrl::Null &&
                engine->pProcess == clEngine::enProcess::EvaluateAction) {
                enter(Step::EndScreen);
            } else if (stepFrames_ > kStepBudget) {
                fail();
            }
            return;
        case Step::EndScreen: {
            // Only the goal's own screen counts. If the game ends the other way, the step runs out
            // its budget and fails.
            const int want = goal_ == Goal::Win ? clMenuManager::SUB_IDX_VICTORY : clMenuManager::SUB_IDX_GAME_OVER;
            if (screenAtRest(world, want)) {
                result_ = withoutFinalBreak(probe::endScreenText(want).value_or(std::string()));
                step_ = Step::Done;
            } else if (stepFrames_ > kStepBudget) {
                fail();
            }
            return;
        }
        case Step::Done:
        case Step::Failed: return;
    }
}

}  // namespace tj
