// The engine through the real frame loop: clicks and touches at the holes'
// screen positions, the rules, the turn driver, the end reports and the
// layout.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/engine_fixture.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "resources/Cameras.h"

namespace {

using enginetest::Board;
using enginetest::Triangle;
using Cell = clEngine::stCell;
using Process = clEngine::enProcess;
using tj::DeviceType;

class EngineDevices : public ::testing::TestWithParam<DeviceType> {};
std::string deviceName(DeviceType d) { return d == DeviceType::Desktop ? "Mouse" : "Touch"; }
INSTANTIATE_TEST_SUITE_P(Both, EngineDevices, ::testing::Values(DeviceType::Desktop, DeviceType::Handheld),
                         [](const auto& p) { return deviceName(p.param); });

TEST_P(EngineDevices, StartsWithTwoMovablePegsAndTheirTargets) {
    Board b(GetParam());
    clEngine& e = *b.engine;
    EXPECT_EQ(e.pProcess, Process::GetSource);
    EXPECT_EQ(e.pBallCount, 14);
    EXPECT_EQ(b.pegs(), 14);
    EXPECT_EQ(b.hole(4).pState, clSelector::enSelectorState::Empty);
    EXPECT_EQ(e.pAvailableSources, (std::vector<Cell>{{4, 2}, {4, 6}}));
    EXPECT_TRUE(b.inputOn());
    // Only the two pegs that can move glow; no hole is a target yet.
    for (int id = 0; id < clEngine::cNUMBER_OF_SELECTORS; ++id) {
        EXPECT_EQ(b.glow(id, 0), id == 11 || id == 13) << id;
        EXPECT_FALSE(b.glow(id, 1)) << id;
    }

    struct Case {
        int id;
        Cell over;
    };
    for (const Case c : {Case{11, {3, 3}}, Case{13, {3, 5}}}) {
        b.click(c.id);
        EXPECT_EQ(e.pProcess, Process::GetTarget);
        EXPECT_EQ(e.pSource.pID, c.id);
        EXPECT_EQ(e.pSource.pTargets, (std::vector<Cell>{{2, 4}}));
        EXPECT_EQ(e.pSource.pJumpOver, (std::vector<Cell>{c.over}));
        EXPECT_TRUE(b.glow(4, 1));
        EXPECT_FALSE(b.glow(c.id, 0));
        EXPECT_TRUE(b.inputOn());
        b.click(c.id);  // cancel
        EXPECT_EQ(e.pProcess, Process::GetSource);
        EXPECT_EQ(e.pSource.pID, -1);
        EXPECT_FALSE(b.glow(4, 1));
        EXPECT_TRUE(b.glow(11, 0));
        EXPECT_TRUE(b.glow(13, 0));
    }
}

TEST_P(EngineDevices, RefusalsLeaveTheTurnAsItWasAndHoldInputForHalfASecond) {
    Board b(GetParam());
    clEngine& e = *b.engine;
    // While choosing a peg: an empty hole, then a peg that cannot jump.
    for (int id : {4, 0}) {
        b.press(b.screenOf(id));
        EXPECT_EQ(e.pProcess, Process::GetSource) << id;
        EXPECT_EQ(e.pSource.pID, -1) << id;
        EXPECT_TRUE(e.pSource.pTargets.empty()) << id;
        EXPECT_TRUE(b.inputOff()) << id;
        // A second touch inside the half second reaches nobody.
        b.release(b.screenOf(id));
        b.click(11);
        EXPECT_EQ(e.pProcess, Process::GetSource) << id;
        b.t.step(24);  // 28 frames since the refusal
        EXPECT_TRUE(b.inputOff()) << id;
        b.t.step(4);
        EXPECT_TRUE(b.inputOn()) << id;
        EXPECT_FALSE(b.hole(id).pSelected) << id;
    }

    // While a peg is selected: another peg and a hole that is not a target.
    b.click(11);
    ASSERT_EQ(e.pProcess, Process::GetTarget);
    for (int id : {13, 0}) {
        b.click(id);
        EXPECT_EQ(e.pProcess, Process::GetTarget) << id;
        EXPECT_EQ(e.pSource.pID, 11) << id;
        EXPECT_EQ(e.pSource.pTargets, (std::vector<Cell>{{2, 4}})) << id;
        EXPECT_EQ(e.pTarget.pID, -1) << id;
        EXPECT_TRUE(b.hole(11).pSelected) << id;
        b.t.step(30);
        EXPECT_TRUE(b.inputOn()) << id;
    }
    // The selected peg still answers: the jump goes through.
    b.click(4);
    b.waitForTurn();
    EXPECT_EQ(e.pBallCount, 13);
}

TEST(Engine, TheSecondTargetRemovesTheSecondJumpedPeg) {
    Board b;
    clEngine& e = *b.engine;
    b.jump(11, 4);  // over 7
    b.jump(2, 7);   // over 4
    ASSERT_EQ(e.pBallCount, 12);
    // Hole 13 can jump left into 11 and up-left into 4: listed twice, in a row.
    std::vector<Cell> expected = {{3, 7}, {4, 6}, {4, 6}};
    EXPECT_EQ(e.pAvailableSources, expected);

    b.click(13);
    ASSERT_EQ(e.pProcess, Process::GetTarget);
    EXPECT_EQ(e.pSource.pTargets, (std::vector<Cell>{{4, 2}, {2, 4}}));
    EXPECT_EQ(e.pSource.pJumpOver, (std::vector<Cell>{{4, 4}, {3, 5}}));
    EXPECT_TRUE(b.glow(11, 1));
    EXPECT_TRUE(b.glow(4, 1));

    const glm::vec3 jumpedAt = b.worldOf(8);
    b.click(4);
    b.waitForTurn();
    EXPECT_EQ(e.pGameBoard[3][5], 0);  // hole 8 taken
    EXPECT_EQ(e.pGameBoard[4][4], 1);  // hole 12 kept
    EXPECT_EQ(e.pGameBoard[4][6], 0);
    EXPECT_EQ(e.pGameBoard[2][4], 1);
    EXPECT_EQ(b.hole(8).pState, clSelector::enSelectorState::Empty);
    EXPECT_EQ(b.hole(12).pState, clSelector::enSelectorState::Full);
    EXPECT_EQ(b.hole(4).pState, clSelector::enSelectorState::Full);
    EXPECT_EQ(b.pegs(), e.pBallCount);

    // The flying peg went back home, and every removal left its burst under
    // the playfield's particles folder, the last one where hole 8 stands.
    const glm::vec3 home = b.hole(13).mGetPiecePosition();
    EXPECT_NEAR(glm::distance(home, b.worldOf(13)), 0.0f, 1e-5f);
    const auto& effects = b.playfield->pFolder.pParticles->object().children();
    ASSERT_FALSE(effects.empty());
    const glm::vec3 at = effects.back()->transform().position();
    EXPECT_NEAR(at.x, jumpedAt.x, 1e-5f);
    EXPECT_NEAR(at.y, jumpedAt.y, 1e-5f);
}

TEST(Engine, InputIsOffFromTheTargetTouchUntilTheJumpIsJudged) {
    Board b;
    clEngine& e = *b.engine;
    b.click(11);
    b.press(b.screenOf(4));
    ASSERT_EQ(e.pProcess, Process::DoMove);
    EXPECT_TRUE(b.inputOff());
    EXPECT_TRUE(b.hole(4).pSelected);
    EXPECT_TRUE(b.looks(4)[1]);  // the destination look

    // The animation runs until its time reaches a quarter second.
    int animationFrames = 0;
    for (float time = 0.0f; time * 4.0f < 1.0f; ++animationFrames) time += 1.0f / 60.0f;
    const glm::vec3 from = b.worldOf(11);
    const glm::vec3 to = b.worldOf(4);
    for (int i = 1; i < animationFrames; ++i) {
        b.t.step(1);
        ASSERT_EQ(e.pMove.pCtrl, clEngine::enMoveCtrl::Animation) << i;
        EXPECT_TRUE(b.inputOff()) << i;
        const glm::vec3 p = b.hole(11).mGetPiecePosition();
        EXPECT_NEAR(p.z, -0.1f, 1e-6f);
        // On the straight line from the source towards the target.
        const float s = (p.x - from.x) / (to.x - from.x);
        EXPECT_GT(s, 0.0f);
        EXPECT_LT(s, 1.0f);
        EXPECT_NEAR(p.y, from.y + (to.y - from.y) * s, 1e-4f);
    }
    b.t.step(1);
    EXPECT_EQ(e.pMove.pCtrl, clEngine::enMoveCtrl::Finalize);
    EXPECT_TRUE(b.inputOff());
    b.t.step(1);  // applied
    EXPECT_EQ(e.pProcess, Process::EvaluateAction);
    EXPECT_EQ(e.pBallCount, 13);
    EXPECT_TRUE(b.inputOff());
    b.t.step(1);  // judged
    EXPECT_EQ(e.pProcess, Process::GetSource);
    EXPECT_TRUE(b.inputOn());
    EXPECT_EQ(b.manager->victories + b.manager->gameOvers, 0);
}

TEST(Engine, PauseFreezesAJumpInFlightAndItResumesWhereItStood) {
    Board b;
    clEngine& e = *b.engine;
    b.click(11);
    b.press(b.screenOf(4));
    b.t.step(5);
    const glm::vec3 midway = b.hole(11).mGetPiecePosition();
    const float time = e.pMove.pTime;

    clGameData::pPaused = true;
    b.t.world.time().timeScale = 0.0f;
    b.t.step(60);
    EXPECT_EQ(e.pProcess, Process::DoMove);
    EXPECT_EQ(e.pMove.pTime, time);
    EXPECT_EQ(b.hole(11).mGetPiecePosition(), midway);

    clGameData::pPaused = false;
    b.t.world.time().timeScale = 1.0f;
    b.t.step(1);
    EXPECT_NEAR(e.pMove.pTime, time + 1.0f / 60.0f, 1e-6f);
    b.waitForTurn();
    EXPECT_EQ(e.pBallCount, 13);
    EXPECT_EQ(b.hole(4).pState, clSelector::enSelectorState::Full);
}

// Whole games, clicked through a line the test finds on its own.
struct GameCase {
    DeviceType device;
    int pegsLeft;
};
void PrintTo(const GameCase& c, std::ostream* os) { *os << deviceName(c.device) << ", " << c.pegsLeft << " left"; }
class EngineGames : public ::testing::TestWithParam<GameCase> {};
INSTANTIATE_TEST_SUITE_P(WonAndLost, EngineGames,
                         ::testing::Values(GameCase{DeviceType::Desktop, 1}, GameCase{DeviceType::Handheld, 1},
                                           GameCase{DeviceType::Desktop, 2}, GameCase{DeviceType::Handheld, 2}),
                         [](const auto& p) {
                             return (p.param.pegsLeft == 1 ? "Won" : "LostWithTwoPegs") + deviceName(p.param.device);
                         });

TEST_P(EngineGames, APlayedLineEndsWithExactlyOneReport) {
    const GameCase c = GetParam();
    const Triangle triangle;
    const auto line = triangle.lineTo(c.pegsLeft);
    ASSERT_EQ(line.size(), static_cast<size_t>(14 - c.pegsLeft));

    Board b(c.device);
    clEngine& e = *b.engine;
    for (size_t i = 0; i < line.size(); ++i) {
        ASSERT_FALSE(b.ended()) << i;
        b.jump(line[i].from, line[i].to);
        ASSERT_EQ(e.pBallCount, 13 - static_cast<int>(i)) << i;
        ASSERT_EQ(b.pegs(), e.pBallCount) << i;
    }
    ASSERT_TRUE(b.ended());
    const bool won = c.pegsLeft == 1;
    // With one peg left no jump is possible either: victory is judged first.
    EXPECT_TRUE(e.pAvailableSources.empty() || won);
    EXPECT_EQ(b.manager->victories, won ? 1 : 0);
    EXPECT_EQ(b.manager->gameOvers, won ? 0 : 1);
    EXPECT_EQ(e.pProcess, Process::EvaluateAction);

    // The engine stays idle: input off, the board as it was, no second report.
    b.click(line.back().to);
    b.t.step(60);
    EXPECT_TRUE(b.inputOff());
    EXPECT_EQ(b.pegs(), c.pegsLeft);
    EXPECT_EQ(b.t.world.log().count(won ? "victory" : "game over"), 1u);
    EXPECT_EQ(b.manager->victories + b.manager->gameOvers, 1);
}

// --- layout ------------------------------------------------------------------

// Hole positions and grid scale of a board fitted to `aspect`.
struct Layout {
    std::vector<glm::vec3> holes;
    float gridScale = 0.0f;
};
Layout layoutAt(float aspect, bool notched) {
    Board b(DeviceType::Desktop, {768, 1024}, aspect, notched);
    Layout l;
    for (int id = 0; id < clEngine::cNUMBER_OF_SELECTORS; ++id) l.holes.push_back(b.worldOf(id));
    l.gridScale = b.engine->pGrid->transform().localScale.x;
    return l;
}

// The template's own layout, before any engine has fitted it.
Layout templateLayout() {
    enginetest::clearRegistry();
    tjtest::TestWorld t;
    t.world.resources().setAssetRoot(enginetest::kNoAssets);
    tj::Resources& r = t.world.resources();
    clEngine* e = r.instantiate(*r.load("Engine")).getComponent<clEngine>();
    Layout l;
    for (clSelector* s : e->pSelectors) l.holes.push_back(s->object().transform().position());
    l.gridScale = e->pGrid->transform().localScale.x;
    return l;
}

TEST(EngineLayout, FollowsTheScreenWidthAroundTheCentreColumn) {
    const float design = 0.57f * 1.333333f;
    const Layout reference = templateLayout();
    struct Case {
        float aspect;
        bool notched;
        float factor;  // expected spread against the reference
    };
    const Case cases[] = {
        {design, false, 1.0f},
        {0.47f * 1.333333f, true, 1.0f},              // a notched phone's own layout
        {0.75f, false, 0.75f / 1.333333f / 0.57f},     // 3:4 tablet
        {9.0f / 16.0f, false, 0.5625f / 1.333333f / 0.57f},
        {0.4618f, true, 0.4618f / 1.333333f / 0.47f},  // 1125 x 2436
        {1.0f, false, 1.0f / 1.333333f / 0.57f},
    };
    for (const Case& c : cases) {
        const Layout l = layoutAt(c.aspect, c.notched);
        for (int id = 0; id < clEngine::cNUMBER_OF_SELECTORS; ++id) {
            const bool centre = id == 0 || id == 4 || id == 12;
            const float expected = reference.holes[id].x * (centre ? 1.0f : c.factor);
            EXPECT_NEAR(l.holes[id].x, expected, 1e-5f) << c.aspect << " " << id;
            EXPECT_NEAR(l.holes[id].y, reference.holes[id].y, 1e-6f);
            EXPECT_NEAR(l.holes[id].z, reference.holes[id].z, 1e-6f);
        }
        EXPECT_NEAR(l.gridScale, reference.gridScale * c.factor, 1e-5f) << c.aspect;
    }
    // The triangle's shape: centre column on x = 0, lines level, left and
    // right mirrored.
    for (int id : {0, 4, 12}) EXPECT_NEAR(reference.holes[id].x, 0.0f, 1e-6f);
    EXPECT_NEAR(reference.holes[10].y, reference.holes[14].y, 1e-6f);
    EXPECT_NEAR(reference.holes[10].x, -reference.holes[14].x, 1e-6f);
    EXPECT_GT(reference.holes[0].y, reference.holes[12].y);
}

// Every hole is reached by a click at its centre and near the edges of its
// look, on the shapes players hold, with the real start cameras.
TEST(EngineLayout, EveryHoleIsItsOwnTouchAreaOnPhonesAndTablets) {
    const float designX = templateLayout().holes[14].x;
    const glm::ivec2 screens[] = {{768, 1024}, {1080, 1920}, {1125, 2436}, {1536, 2048}, {1080, 2400}};
    for (const glm::ivec2 screen : screens) {
        enginetest::clearRegistry();
        tjtest::TestWorld t;
        t.world.resources().setAssetRoot(enginetest::kNoAssets);
        t.world.setScreenSize(screen);
        buildStartCameras(t.world);
        t.step(1);
        tj::Resources& r = t.world.resources();
        tj::SceneObject& o = r.instantiate(*r.load("Engine"));
        clEngine* e = o.getComponent<clEngine>();
        t.step(1);
        const tj::Camera* camera = tj::Camera::main();
        ASSERT_NE(camera, nullptr);
        // The spread follows the screen, with the notched phones' own share.
        const float aspect = static_cast<float>(screen.x) / static_cast<float>(screen.y);
        const bool notched = aspect >= 0.46f && aspect <= 0.5f;
        EXPECT_EQ(clMenuCamera::isIphoneX, notched);
        EXPECT_NEAR(e->pSelectors[14]->object().transform().position().x,
                    designX * aspect / 1.333333f / (notched ? 0.47f : 0.57f), 1e-4f);
        for (int id = 0; id < clEngine::cNUMBER_OF_SELECTORS; ++id) {
            clSelector* s = e->pSelectors[static_cast<size_t>(id)];
            const glm::vec3 c = s->object().transform().position();
            for (const glm::vec2 d : {glm::vec2(0.0f), glm::vec2(0.4f, 0.0f), glm::vec2(-0.4f, 0.0f),
                                      glm::vec2(0.0f, 0.5f), glm::vec2(0.0f, -0.5f), glm::vec2(0.35f, 0.4f)})
                EXPECT_EQ(t.world.physics().overlapPoint(glm::vec2(c) + d), s->pCollider)
                    << screen.x << "x" << screen.y << " hole " << id;
            // At least a thumb wide: 6 % of the screen's width.
            const auto* box = dynamic_cast<const tj::BoxCollider2D*>(s->pCollider);
            ASSERT_NE(box, nullptr);
            const glm::vec3 half(box->size.x * 0.5f, 0.0f, 0.0f);
            const glm::vec3 left = camera->worldToScreenPoint(c - half);
            const glm::vec3 right = camera->worldToScreenPoint(c + half);
            EXPECT_GE((right.x - left.x) / static_cast<float>(screen.x), 0.06f);
            // On screen.
            const glm::vec3 p = camera->worldToScreenPoint(c);
            EXPECT_GT(p.x, 0.0f);
            EXPECT_LT(p.x, static_cast<float>(screen.x));
        }
        enginetest::clearRegistry();
    }
}

}  // namespace
