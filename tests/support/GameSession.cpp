/*
 * Runs the whole game headless for a test and plays it as a player would, through input events. A
 * session owns a driver and a save folder; the constructor starts the driver, and boot() should
 * come before anything that needs the menu. Input helpers such as tap() and key() end in frame(),
 * which steps the driver once, while waiting helpers build on until(), which steps frames until a
 * condition holds or its budget runs out. They report failure by returning false, so the caller
 * has to check the result.
 */
#include "support/GameSession.h"

#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "app/GameProbe.h"
#include "app/ScriptedInput.h"
#include "backends/headless/HeadlessBackend.h"
#include "core/clEngine.h"
#include "core/clGameRefs.h"
#include "flow/clGameManager.h"
#include "menus/clMenuManager.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "support/DriverBackend.h"
#include "support/TempDir.h"

namespace tjtest {

namespace fs = std::filesystem;

namespace {

// Frames a screen must be on show before it counts as at rest.
constexpr int kRestFrames = tj::probe::StillButton::kRestFrames;

// Both levels must match: the engine is running, and it waits for the hole to jump from. During a
// jump or an evaluation a click would not count as the start of a move.
bool takesInput(const clEngine& engine) {
    return engine.pPrgCtrl == clEngine::enPrgCtrl::Process && engine.pProcess == clEngine::enProcess::GetSource;
}

}  // namespace

GameSession::GameSession(const std::string& name, tj::DeviceType device, bool keepSave, glm::ivec2 screen)
    : save_(saveDirFor(name)), device_(device) {
    // With keepSave the folder of an earlier session of the same name is reused, so a test can
    // check what survives a restart.
    if (!keepSave) fs::remove_all(save_);
    fs::create_directories(save_);
    tj::Options o;
    o.headless = true;
    o.device = device;
    o.screen = screen;
    o.saveDir = save_.string();
    o.dataDir = TRIJUMP_ASSETS;
    driver_ = std::make_unique<tj::Driver>(o);
    driver_->world().log().setEcho(false);
    started_ = driver_->start();
    EXPECT_TRUE(started_);
}

GameSession::GameSession(const std::string& name, const std::function<void(tj::Options&)>& configure)
    : save_(saveDirFor(name)), device_(tj::DeviceType::Desktop) {
    fs::remove_all(save_);
    fs::create_directories(save_);
    tj::Options o;
    o.headless = true;
    o.saveDir = save_.string();
    o.dataDir = TRIJUMP_ASSETS;
    // Called after the defaults so that it can override them; the device is read back afterwards
    // because at() and tap() depend on it. save_ does not follow a changed saveDir. Unlike the
    // other constructor, this one does not expect the start to succeed.
    configure(o);
    device_ = o.device;
    driver_ = std::make_unique<tj::Driver>(o);
    driver_->world().log().setEcho(false);
    started_ = driver_->start();
}

GameSession::~GameSession() { driver_->world().quit(); }

fs::path GameSession::saveDirFor(const std::string& name) {
    // Lives as long as the program: a test may run a second session on the
    // save of the first.
    static const TempDir root = TempDir::forProgram("sessions");
    // The test's name keeps tests apart, while two sessions of one test that use the same name
    // share a folder.
    return root / (TempDir::testName() + "." + name);
}

std::vector<uint8_t> GameSession::saved(const std::string& file) const {
    // A missing file and an empty one both come back as an empty vector.
    return tj::Files::readAllBytes((save_ / file).string()).value_or(std::vector<uint8_t>{});
}

void GameSession::frame(const std::vector<tj::InputEvent>& events) { driver_->step(events); }

void GameSession::resize(glm::ivec2 screen) { tjtest::backendAs<tj::HeadlessBackend>(*driver_).setScreenSize(screen); }

void GameSession::frames(int n) {
    for (int i = 0; i < n; ++i) frame();
}

// Steps before it checks, so a condition that already holds still costs one frame, and a budget of
// 0 returns false without stepping.
bool GameSession::until(const std::function<bool()>& done, int budget) {
    for (int i = 0; i < budget; ++i) {
        frame();
        if (done()) return true;
    }
    return false;
}

bool GameSession::atScreen(int index, int budget) {
    int still = 0;
    return until([&] { return tj::probe::screenOnShow(index) && ++still >= kRestFrames; }, budget);
}

bool GameSession::boot() {
    return until([] {
        const clGameManager* game = clGameRefs::pGameManager.get();
        return game && game->pMainMenu == clGameManager::enMenuCtrl::Idle;
    }) && atScreen(clMenuManager::SUB_IDX_MAIN_MENU);
}

tj::InputEvent GameSession::at(tj::InputEvent::Type mouse, tj::InputEvent::Type touch, glm::vec2 where) const {
    tj::InputEvent e;
    e.type = device_ == tj::DeviceType::Handheld ? touch : mouse;
    e.position = where;
    return e;
}

void GameSession::tap(glm::vec2 where) {
    using T = tj::InputEvent::Type;
    // Press and release go into separate frames so that the game sees the button held for one
    // frame. On the desktop the pointer is moved there first, in the same frame as the press.
    std::vector<tj::InputEvent> down;
    if (device_ == tj::DeviceType::Desktop) down.push_back(at(T::MouseMove, T::TouchMove, where));
    down.push_back(at(T::MouseDown, T::TouchDown, where));
    frame(down);
    frame({at(T::MouseUp, T::TouchUp, where)});
}

// Waits until the button has stopped moving, then taps where it was last seen. True means that the
// tap was sent, not that the game reacted to it.
bool GameSession::press(const char* notification, int budget) {
    tj::probe::StillButton button;
    glm::vec2 last(0.0f);
    const bool found = until(
        [&] {
            const auto where = tj::probe::buttonOnScreen(notification);
            if (where) last = *where;
            return where && button.settled(*where);
        },
        budget);
    if (found) tap(last);
    return found;
}

bool GameSession::clickHole(int hole) {
    const auto where = tj::probe::holeOnScreen(hole);
    if (where) tap(*where);
    return where.has_value();
}

void GameSession::key(tj::Key k) {
    tj::InputEvent e;
    e.type = tj::InputEvent::Type::KeyDown;
    e.key = k;
    frame({e});
}

bool GameSession::script(std::string_view text) {
    const tj::ScriptedInputResult parsed = tj::parseScriptedInput(text, "script");
    EXPECT_TRUE(parsed.ok) << parsed.error;
    if (!parsed.ok) return false;
    std::vector<tj::InputEvent> events;
    size_t next = 0;
    const int64_t last = parsed.events.empty() ? -1 : parsed.events.back().frame;
    // Frames count from 0 at the call. Events on frames 0, 0 and 3 give four frames: two events in
    // the first, none in the next two and one in the last. The events must be in frame order, as
    // the inner loop stops at the first one meant for another frame. An empty script steps nothing
    // and succeeds.
    for (int64_t f = 0; f <= last; ++f) {
        events.clear();
        for (; next < parsed.events.size() && parsed.events[next].frame == f; ++next)
            events.push_back(parsed.events[next].event);
        frame(events);
    }
    return true;
}

void GameSession::loseFocus() {
    tj::InputEvent e;
    e.type = tj::InputEvent::Type::FocusLost;
    frame({e});
}

bool GameSession::startGame() {
    if (!press("NTF_BTN_PLAY")) return false;
    // Play leads either to the tutorial or straight into a game, so both are accepted; with no
    // engine yet, the tutorial's button still has to be pressed.
    const bool shown = until([] {
        clMenuManager* menus = clMenuManager::GetInstance();
        const clEngine* engine = tj::probe::engine();
        return (menus && menus->activeSubMenuIndex == clMenuManager::SUB_IDX_TUTORIAL) ||
               (engine && takesInput(*engine));
    });
    if (!shown) return false;
    if (!tj::probe::engine() && !press("NTF_GO_GAME_BTN")) return false;
    return until([] {
        const clEngine* engine = tj::probe::engine();
        return engine && takesInput(*engine);
    });
}

// Makes one jump per pass and finds the end at the start of the next pass, so the limit allows one
// jump fewer than there are selectors. `win` only steers the choice of moves: true means that the
// game ended, and the caller must check how.
bool GameSession::playToEnd(bool win) {
    const tj::Autoplay::Goal goal = win ? tj::Autoplay::Goal::Win : tj::Autoplay::Goal::Lose;
    for (int jumps = 0; jumps < clEngine::cNUMBER_OF_SELECTORS; ++jumps) {
        clEngine* engine = tj::probe::engine();
        if (!engine) return false;
        if (engine->pPrgCtrl == clEngine::enPrgCtrl::Null) return true;  // the end was reported
        int to = -1;
        const int from = tj::Autoplay::pickMove(tj::probe::board(*engine), goal, to);
        if (from < 0) return false;
        if (!clickHole(from)) return false;
        if (!clickHole(to)) return false;
        // The jump lands, then the board is evaluated.
        if (!until([] {
                const clEngine* e = tj::probe::engine();
                return !e || takesInput(*e) || e->pPrgCtrl == clEngine::enPrgCtrl::Null;
            }))
            return false;
    }
    return false;
}

}  // namespace tjtest
