#include "app/Autoplay.h"

#include <cmath>

#include "core/clEngine.h"
#include "core/clGameDefs.h"
#include "core/clGameRefs.h"
#include "core/clSelector.h"
#include "flow/clGameManager.h"
#include "flow/clMenuCamera.h"
#include "menus/clMenuManager.h"
#include "menus/clSubGameOver.h"
#include "menus/clSubMenu.h"
#include "menus/clSubVictory.h"
#include "menus/components/clMenuTouchComponent.h"
#include "platform/Camera.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "util/clSolver.h"

namespace tj {

namespace {

// A few frames between clicks, as a quick player would leave.
constexpr int kPause = 4;
// Frames a button must stand still before it is pressed: its screen has
// finished springing in.
constexpr int kRestFrames = 6;

clEngine* findEngine() {
    return clGameRefs::pEngine && clGameRefs::pEngine->pScript ? clGameRefs::pEngine->pScript : nullptr;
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

// Where a hole is on the screen, through the main camera.
bool holeOnScreen(int hole, glm::vec2& out) {
    clEngine* engine = findEngine();
    Camera* camera = Camera::main();
    if (!engine || !camera || hole < 0 || hole >= clEngine::cNUMBER_OF_SELECTORS) return false;
    const clSelector* selector = engine->pSelectors[static_cast<size_t>(hole)];
    if (!selector) return false;
    out = glm::vec2(camera->worldToScreenPoint(selector->object().transform().position()));
    return true;
}

// The screen on show, when it is the one asked for and the menus are idle.
clSubMenu* screenOnShow(int index) {
    clMenuManager* menus = clMenuManager::GetInstance();
    if (!menus || menus->activeSubMenuIndex != index || !menus->IsMenuIdle()) return nullptr;
    return menus->pSubMenu.get();
}

const char* screenName(int index) {
    switch (index) {
        case clMenuManager::SUB_IDX_MAIN_MENU: return "the main menu";
        case clMenuManager::SUB_IDX_TUTORIAL: return "the tutorial screen";
        case clMenuManager::SUB_IDX_VICTORY: return "the victory screen";
        case clMenuManager::SUB_IDX_GAME_OVER: return "the game-over screen";
        default: return "the screen";
    }
}

std::string withoutFinalBreak(std::string text) {
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

}  // namespace

void Autoplay::enter(Step step) {
    step_ = step;
    stepFrames_ = 0;
    restFrames_ = 0;
    lastButton_ = glm::vec2(-1.0f);
}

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

void Autoplay::pressAt(World& world, glm::vec2 screen, std::vector<InputEvent>& events) {
    InputEvent e;
    e.position = screen;
    if (world.input().deviceType == DeviceType::Handheld) {
        e.type = InputEvent::Type::TouchDown;
    } else {
        e.type = InputEvent::Type::MouseMove;
        events.push_back(e);
        e.type = InputEvent::Type::MouseDown;
    }
    events.push_back(e);
    releasePending_ = true;
    releaseAt_ = screen;
}

void Autoplay::clickHole(World& world, int hole, std::vector<InputEvent>& events) {
    glm::vec2 at;
    if (holeOnScreen(hole, at)) pressAt(world, at, events);
}

// Presses the button of the screen on show that posts `notification` on its
// release, once it has stood still for a few frames.
bool Autoplay::pressButton(World& world, const char* notification, std::vector<InputEvent>& events) {
    clMenuManager* menus = clMenuManager::GetInstance();
    clSubMenu* screen = menus ? menus->pSubMenu.get() : nullptr;
    const Camera* camera = menus ? menus->pMenuCameraObject.get() : nullptr;
    if (!screen || !camera) return false;
    std::vector<clMenuTouchComponent*> buttons;
    screen->object().getComponentsInChildren(buttons);
    for (clMenuTouchComponent* button : buttons) {
        if (button->touchUpNotification != notification) continue;
        const glm::vec2 at(camera->worldToScreenPoint(button->object().transform().position()));
        if (glm::all(glm::lessThan(glm::abs(at - lastButton_), glm::vec2(0.01f)))) {
            ++restFrames_;
        } else {
            restFrames_ = 0;
            lastButton_ = at;
        }
        if (restFrames_ < kRestFrames) return false;
        pressAt(world, at, events);
        return true;
    }
    return false;
}

void Autoplay::playBoard(World& world, clEngine& engine, std::vector<InputEvent>& events) {
    if (engine.pPrgCtrl != clEngine::enPrgCtrl::Process) return;
    using P = clEngine::enProcess;
    switch (turn_) {
        case Turn::WaitSource:
            if (engine.pProcess != P::GetSource) return;
            from_ = pickMove(engine, to_);
            if (from_ < 0) return;
            clickHole(world, from_, events);
            turn_ = Turn::WaitTarget;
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
            if (engine.pProcess == P::GetSource) turn_ = Turn::WaitSource;
            break;
    }
}

void Autoplay::beforeFrame(World& world, std::vector<InputEvent>& events) {
    if (finished() || failed()) return;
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
            if (screenOnShow(clMenuManager::SUB_IDX_MAIN_MENU) && pressButton(world, "NTF_BTN_PLAY", events))
                enter(Step::AfterPlay);
            break;
        case Step::Tutorial:
            if (screenOnShow(clMenuManager::SUB_IDX_TUTORIAL) && pressButton(world, "NTF_GO_GAME_BTN", events))
                enter(Step::AfterPlay);
            break;
        case Step::Board:
            if (clEngine* engine = findEngine()) playBoard(world, *engine, events);
            break;
        case Step::AfterPlay:
        case Step::EndScreen:
        case Step::Done:
        case Step::Failed: break;
    }
}

bool Autoplay::screenAtRest(World& /*world*/, int index) {
    clSubMenu* screen = screenOnShow(index);
    if (!screen) return false;
    // Let the screen spring in before reading it, as a player would.
    return ++restFrames_ >= 60;
}

void Autoplay::afterFrame(World& world) {
    if (finished() || failed()) return;
    ++stepFrames_;
    const clGameManager* game = clGameRefs::pGameManager.get();
    const clEngine* engine = findEngine();
    switch (step_) {
        case Step::MainMenu:
            if (stepFrames_ > kStepBudget) {
                result_ = std::string(screenName(clMenuManager::SUB_IDX_MAIN_MENU)) + " did not appear within " +
                          std::to_string(kStepBudget) + " frames";
                step_ = Step::Failed;
            }
            return;
        case Step::AfterPlay:
        case Step::Tutorial:
            if (clMenuManager* menus = clMenuManager::GetInstance();
                step_ == Step::AfterPlay && menus && menus->activeSubMenuIndex == clMenuManager::SUB_IDX_TUTORIAL) {
                enter(Step::Tutorial);
            } else if (engine && game && game->pPrgCtrl == clGameManager::enPrgCtrl::Game) {
                enter(Step::Board);
                turn_ = Turn::WaitSource;
            } else if (stepFrames_ > kStepBudget) {
                result_ = "the board did not appear within " + std::to_string(kStepBudget) + " frames";
                step_ = Step::Failed;
            }
            return;
        case Step::Board:
            // The engine reports the end and stops its turn driver.
            if (engine && engine->pPrgCtrl == clEngine::enPrgCtrl::Null &&
                engine->pProcess == clEngine::enProcess::EvaluateAction) {
                enter(Step::EndScreen);
            } else if (stepFrames_ > kStepBudget) {
                result_ = "the game did not end within " + std::to_string(kStepBudget) + " frames";
                step_ = Step::Failed;
            }
            return;
        case Step::EndScreen: {
            const int want = goal_ == Goal::Win ? clMenuManager::SUB_IDX_VICTORY : clMenuManager::SUB_IDX_GAME_OVER;
            if (screenAtRest(world, want)) {
                clSubMenu* screen = screenOnShow(want);
                const TextLabel* label = nullptr;
                if (auto* victory = dynamic_cast<clSubVictory*>(screen)) label = victory->pAttempts;
                if (auto* over = dynamic_cast<clSubGameOver*>(screen)) label = over->txtMessage;
                result_ = label ? withoutFinalBreak(label->text) : std::string();
                step_ = Step::Done;
            } else if (stepFrames_ > kStepBudget) {
                result_ = std::string(screenName(want)) + " did not appear within " + std::to_string(kStepBudget) +
                          " frames";
                step_ = Step::Failed;
            }
            return;
        }
        case Step::Done:
        case Step::Failed: return;
    }
}

}  // namespace tj
