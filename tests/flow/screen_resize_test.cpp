// A screen that changes size during a game (a window resized, a phone
// turned, a browser's address bar shown or hidden): the cameras, the board
// with its touch areas and the in-game display stand where a game started
// at the new size puts them, and the game goes on: the same board, the same
// attempt, playable to its end with clicks where the holes are shown.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/GameProbe.h"
#include "core/clEngine.h"
#include "core/clGameData.h"
#include "core/clGameRefs.h"
#include "core/clSelector.h"
#include "flow/clGameManager.h"
#include "flow/clHUD.h"
#include "flow/clMainCamera.h"
#include "flow/clMenuCamera.h"
#include "menus/clMenuManager.h"
#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "support/GameSession.h"

namespace {

using Engine = clEngine;

std::string nameOf(glm::ivec2 screen) { return std::to_string(screen.x) + "x" + std::to_string(screen.y); }

// Where the game has put everything that depends on the screen.
struct Placed {
    float gameSize = 0.0f, menuSize = 0.0f;
    bool notched = false;
    std::array<glm::vec3, Engine::cNUMBER_OF_SELECTORS> holes{};
    float gridScale = 0.0f;
    glm::vec3 bar{0.0f}, entry{0.0f}, restart{0.0f}, pause{0.0f};
};

Placed placed() {
    Placed p;
    p.gameSize = clGameRefs::pMainCamera->pScript->pCamera->orthographicSize;
    p.menuSize = clGameRefs::pMenuCamera->pScript->pCamera->orthographicSize;
    p.notched = clMenuCamera::isIphoneX;
    const Engine& e = *clGameRefs::pEngine->pScript;
    for (size_t id = 0; id < p.holes.size(); ++id) p.holes[id] = e.pSelectors[id]->object().transform().position();
    p.gridScale = e.pGrid->transform().localScale.x;
    const clHUD& hud = *clGameRefs::pHUD->pScript;
    p.bar = hud.pBar->transform().position();
    p.entry = hud.pScore.pTransform->position();
    p.restart = hud.pBtPause.pTransform->position();
    p.pause = hud.object().child("BtPause")->transform().position();
    return p;
}

void expectSame(const glm::vec3& got, const glm::vec3& fresh, const std::string& what) {
    EXPECT_FLOAT_EQ(got.x, fresh.x) << what;
    EXPECT_FLOAT_EQ(got.y, fresh.y) << what;
    EXPECT_FLOAT_EQ(got.z, fresh.z) << what;
}

void expectSame(const Placed& got, const Placed& fresh, const std::string& at) {
    EXPECT_FLOAT_EQ(got.gameSize, fresh.gameSize) << at;
    EXPECT_FLOAT_EQ(got.menuSize, fresh.menuSize) << at;
    EXPECT_EQ(got.notched, fresh.notched) << at;
    for (size_t id = 0; id < got.holes.size(); ++id)
        expectSame(got.holes[id], fresh.holes[id], at + " hole " + std::to_string(id));
    EXPECT_FLOAT_EQ(got.gridScale, fresh.gridScale) << at;
    expectSame(got.bar, fresh.bar, at + " bar");
    expectSame(got.entry, fresh.entry, at + " entry");
    expectSame(got.restart, fresh.restart, at + " restart");
    expectSame(got.pause, fresh.pause, at + " pause");
}

// The places of a game started at this size, in a run of its own.
Placed freshAt(glm::ivec2 screen) {
    clMenuCamera::isIphoneX = false;
    tjtest::GameSession s("fresh-" + nameOf(screen), tj::DeviceType::Desktop, false, screen);
    EXPECT_TRUE(s.boot());
    EXPECT_TRUE(s.startGame());
    return clGameRefs::pEngine && clGameRefs::pHUD ? placed() : Placed{};
}

// Every hole shown inside the screen, its touch area where it is shown.
void expectBoardOnScreen(tj::World& aWorld, const std::string& at) {
    const tj::Camera* camera = tj::Camera::main();
    ASSERT_TRUE(camera);
    const glm::vec2 screen(aWorld.screenSize());
    for (const clSelector* hole : clGameRefs::pEngine->pScript->pSelectors) {
        const glm::vec3 c = hole->object().transform().position();
        for (const float dx : {-0.43f, 0.43f}) {  // the edges of its look
            const glm::vec3 p = camera->worldToScreenPoint(c + glm::vec3(dx, 0.0f, 0.0f));
            EXPECT_GT(p.x, 0.0f) << at << " hole " << hole->pID;
            EXPECT_LT(p.x, screen.x) << at << " hole " << hole->pID;
        }
        const glm::vec3 shown = camera->worldToScreenPoint(c);
        const glm::vec3 touched = camera->screenToWorldPoint(shown);
        if (hole->pCollider->enabled) {
            EXPECT_EQ(aWorld.physics().overlapPoint(glm::vec2(touched)), hole->pCollider) << at << " hole " << hole->pID;
        }
    }
}

// The lines that log a screen's shape.
size_t shapeLines(const tj::Log& aLog) {
    size_t n = 0;
    for (const std::string& line : aLog.lines()) n += line.rfind("AR: ", 0) == 0 ? 1 : 0;
    return n;
}

struct ScreenResize : ::testing::Test {
    void TearDown() override { clMenuCamera::isIphoneX = false; }
};

TEST_F(ScreenResize, AGameInProgressTakesTheLayoutOfAFreshGameAndGoesOn) {
    // The window's first size, then a phone, a notched phone, a 20:9 phone
    // (the game camera keeps the scene's height there) and a tablet.
    const glm::ivec2 start{540, 720};
    const std::vector<glm::ivec2> sizes = {{360, 640}, {1125, 2436}, {1080, 2400}, {768, 1024}};
    std::vector<Placed> fresh;
    for (const glm::ivec2 size : sizes) fresh.push_back(freshAt(size));

    clMenuCamera::isIphoneX = false;
    tjtest::GameSession s("resized", tj::DeviceType::Desktop, false, start);
    ASSERT_TRUE(s.boot());
    ASSERT_TRUE(s.startGame());
    const Engine* engine = clGameRefs::pEngine->pScript;
    // One jump played: 11 over 7 into the empty middle hole.
    ASSERT_TRUE(s.clickHole(11));
    ASSERT_TRUE(s.clickHole(4));
    ASSERT_TRUE(s.until([&] { return engine->pBallCount == 13 && engine->pProcess == Engine::enProcess::GetSource; }));
    const int attempt = clGameData::pProperties.pScore;
    const std::vector<uint8_t> profile = s.saved("profiles.dat");
    const uint32_t board = tj::probe::board(*engine);
    const tj::Log& log = s.world().log();
    ASSERT_EQ(log.count("AR: 0.75"), 1u);

    for (size_t i = 0; i < sizes.size(); ++i) {
        const std::string at = nameOf(sizes[i]);
        const size_t shapesLogged = shapeLines(log);
        // The third change comes while the game is paused.
        if (i == 2) {
            s.key(tj::Key::P);
            ASSERT_TRUE(clGameData::pPaused);
        }
        s.resize(sizes[i]);
        s.frame();
        expectSame(placed(), fresh[i], at);
        expectBoardOnScreen(s.world(), at);
        s.frames(5);
        EXPECT_EQ(shapeLines(log), shapesLogged + 1)
            << at << ": one line for the new shape, none while it stays";
        if (i == 2) {
            s.key(tj::Key::P);
            ASSERT_FALSE(clGameData::pPaused);
        }
    }
    EXPECT_EQ(log.count("iPhone X detected"), 1u);
    EXPECT_FALSE(clMenuCamera::isIphoneX) << "the tablet has no notch";

    // Still the same game and the same attempt.
    ASSERT_TRUE(clGameRefs::pEngine);
    EXPECT_EQ(clGameRefs::pEngine->pScript, engine);
    EXPECT_EQ(tj::probe::board(*engine), board);
    EXPECT_EQ(clGameData::pProperties.pScore, attempt);
    EXPECT_EQ(s.saved("profiles.dat"), profile);
    EXPECT_EQ(clGameRefs::pHUD->pScript->pScore.pValue->text, std::to_string(attempt));
    // And it plays to its end where the holes are now shown.
    ASSERT_TRUE(s.playToEnd(true));
    ASSERT_TRUE(s.atScreen(clMenuManager::SUB_IDX_VICTORY));
    EXPECT_NE(tj::probe::endScreenText(clMenuManager::SUB_IDX_VICTORY).value_or("").find(
                  "in " + std::to_string(attempt) + " attempt"),
              std::string::npos);
}

// A jump in flight when the screen changes lands in its target hole, and
// the peg that left goes back under its own hole.
TEST_F(ScreenResize, AJumpInFlightLandsWhereTheHolesNowAre) {
    const glm::ivec2 phone{360, 640};
    const Placed fresh = freshAt(phone);

    clMenuCamera::isIphoneX = false;
    tjtest::GameSession s("resized-jump", tj::DeviceType::Desktop, false, {540, 720});
    ASSERT_TRUE(s.boot());
    ASSERT_TRUE(s.startGame());
    const Engine* engine = clGameRefs::pEngine->pScript;
    ASSERT_TRUE(s.clickHole(11));
    ASSERT_TRUE(s.clickHole(4));
    ASSERT_TRUE(s.until([&] { return engine->pMove.pCtrl == Engine::enMoveCtrl::Animation && engine->pMove.pTime > 0.1f; }));
    s.resize(phone);
    ASSERT_TRUE(s.until([&] { return engine->pBallCount == 13 && engine->pProcess == Engine::enProcess::GetSource; }));
    expectSame(placed(), fresh, "after the jump");
    for (const int id : {11, 4}) {
        const clSelector& hole = *engine->pSelectors[static_cast<size_t>(id)];
        const glm::vec3 peg = hole.mGetPiecePosition();
        const glm::vec3 own = hole.object().transform().position();
        EXPECT_FLOAT_EQ(peg.x, own.x) << "hole " << id;
        EXPECT_FLOAT_EQ(peg.y, own.y) << "hole " << id;
    }
    EXPECT_EQ(engine->pSelectors[4]->pState, clSelector::enSelectorState::Full);
    EXPECT_EQ(engine->pSelectors[11]->pState, clSelector::enSelectorState::Empty);
}

}  // namespace
