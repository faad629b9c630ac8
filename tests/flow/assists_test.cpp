// The assists through played games on the headless backend: holes and the
// display's buttons clicked where the player sees them. Undo takes back
// jumps to the start and keeps the attempt, and waits for a jump in flight
// or a refusal; the hint's jump keeps a win possible, or the display says
// none is left; the sign and the stars follow the solver; and the game's
// end goes out with whether an assist was on. With every assist off
// (a new installation) none of it shows.

#include "support/Printers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/GameProbe.h"
#include "core/clEngine.h"
#include "core/clGameData.h"
#include "core/clGameRefs.h"
#include "core/clSelector.h"
#include "flow/clGameManager.h"
#include "flow/clHUD.h"
#include "menus/clMenuManager.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "support/ChooseAssists.h"
#include "support/GameSession.h"
#include "util/clSolver.h"

namespace {

using Assists = clGameData::stAssists;
using Jump = clSolver::stJump;

// The bar of the game in progress; a test without one fails where it asks.
clHUD& hud() {
    clHUD* bar = clGameRefs::pHUD ? clGameRefs::pHUD->pScript : nullptr;
    if (!bar) throw std::runtime_error("no top bar: no game in progress");
    return *bar;
}

bool takesInput() {
    const clEngine* e = tj::probe::engine();
    return e && e->mTakesInput();
}

// Taking input with nothing waiting to be done.
bool settled() {
    const clEngine* e = tj::probe::engine();
    return e && e->mTakesInput() && e->pUndoPending == 0 && !e->pHintPending;
}

// Everything a player sees of the board, and the engine's turn state.
struct Look {
    uint32_t board = 0;
    int32_t balls = 0;
    clEngine::enProcess phase = clEngine::enProcess::Null;
    std::vector<clEngine::stCell> sources;
    std::vector<int> holes;  // per hole: its active looks, glows, selection and wobble as bits
    bool operator==(const Look&) const = default;
};

Look lookOf(const clEngine& e) {
    Look l{e.mBoardMask(), e.pBallCount, e.pProcess, e.pAvailableSources, {}};
    for (const clSelector* s : e.pSelectors) {
        int bits = 0, bit = 0;
        for (const tj::SceneObject* look : s->pPieceSet[static_cast<size_t>(s->pSetIDX)].pSelector)
            bits |= (look->activeSelf() ? 1 : 0) << bit++;
        for (const tj::SceneObject* glow : s->pParticles) bits |= (glow->activeSelf() ? 1 : 0) << bit++;
        bits |= (s->pSelected ? 1 : 0) << bit++;
        bits |= (s->pRotation.pEnabled ? 1 : 0) << bit++;
        bits |= (s->pState == clSelector::enSelectorState::Full ? 1 : 0) << bit++;
        l.holes.push_back(bits);
    }
    return l;
}

Look lookNow() { return lookOf(*tj::probe::engine()); }

class Assisted {
public:
    Assisted(const std::string& name, Assists assists) : s_(name) {
        booted_ = s_.boot();
        if (booted_) tjtest::chooseAssists(assists);
        started_ = booted_ && s_.startGame();
    }
    bool ready() const { return started_; }
    tjtest::GameSession& session() { return s_; }

    bool press(const char* button) {
        const auto at = tj::probe::hudButtonOnScreen(button);
        if (at) s_.tap(*at);
        return at.has_value();
    }
    bool settle() { return s_.until(settled); }
    // Touches the peg and its target; waits for the board when asked.
    bool jump(const Jump& j, bool wait = true) {
        return s_.clickHole(j.pFrom) && s_.clickHole(j.pTo) && (!wait || settle());
    }
    bool winningJump() {
        const std::vector<Jump> line = clSolver::mWinningLine(lookNow().board);
        return !line.empty() && jump(line.front());
    }

private:
    tjtest::GameSession s_;
    bool booted_ = false;
    bool started_ = false;
};

// A jump from the board after which no win is possible but a jump is.
std::optional<Jump> losingJumpWithMovesLeft(uint32_t board) {
    for (const Jump& j : clSolver::mMoves(board)) {
        const uint32_t after = clSolver::mAfter(board, j);
        if (!clSolver::mCanWin(after) && !clSolver::mMoves(after).empty()) return j;
    }
    return std::nullopt;
}

TEST(Assists, NoneShowsOnANewInstallation) {
    tjtest::GameSession s("off");
    ASSERT_TRUE(s.boot());
    ASSERT_TRUE(s.startGame());
    EXPECT_EQ(clGameData::pAssists, Assists{});
    const tj::SceneObject& root = hud().object();
    for (const char* name : {"BtUndo", "BtHint", "Notice"})
        EXPECT_FALSE(root.child(name)->activeInHierarchy()) << name;
    EXPECT_FALSE(root.child("Pegs")->child("Sign")->activeInHierarchy());
    EXPECT_EQ(hud().pPegs.pValue->text, "14");
    ASSERT_TRUE(s.playToEnd(true));
    ASSERT_TRUE(s.atScreen(clMenuManager::SUB_IDX_VICTORY));
    EXPECT_EQ(hud().pPegs.pValue->text, "1") << "the last count stays on";
    for (const clSelector* hole : tj::probe::engine()->pSelectors) EXPECT_FALSE(hole->pWinMark->activeSelf());
    EXPECT_TRUE(clGameData::pGameEnd.pWon);
    EXPECT_EQ(clGameData::pGameEnd.pPegsLeft, 1);
    EXPECT_FALSE(clGameData::pGameEnd.pAssisted);
}

TEST(Undo, TakesBackEveryJumpToTheStartAndKeepsTheAttempt) {
    Assisted a("undo-all", {.pUndo = true});
    ASSERT_TRUE(a.ready());
    const std::string attempt = hud().pScore.pValue->text;
    const std::vector<uint8_t> profile = a.session().saved("profiles.dat");
    std::vector<Look> before;
    for (int k = 0; k < 5; ++k) {
        before.push_back(lookNow());
        ASSERT_TRUE(a.winningJump());
    }
    EXPECT_EQ(hud().pPegs.pValue->text, "9");
    while (!before.empty()) {
        ASSERT_TRUE(a.press("BtUndo"));
        ASSERT_TRUE(a.settle());
        EXPECT_EQ(lookNow(), before.back()) << "undo back to " << before.size() - 1 << " jumps";
        before.pop_back();
    }
    EXPECT_EQ(hud().pPegs.pValue->text, "14");
    // Nothing left to take back: the start stays, the button faded.
    const Look start = lookNow();
    ASSERT_TRUE(a.press("BtUndo"));
    a.session().frames(3);
    EXPECT_EQ(lookNow(), start);
    const tj::SceneObject* undoIcon = hud().object().child("BtUndo")->child("Icon");
    ASSERT_NE(undoIcon, nullptr);
    const tj::SpriteRenderer* undoSprite = undoIcon->getComponent<tj::SpriteRenderer>();
    ASSERT_NE(undoSprite, nullptr);
    EXPECT_LT(undoSprite->color.a, 1.0f);
    EXPECT_EQ(hud().pScore.pValue->text, attempt);
    EXPECT_EQ(a.session().saved("profiles.dat"), profile) << "the attempt counter is left alone";
    // And the game goes on to a win from there.
    ASSERT_TRUE(a.session().playToEnd(true));
    EXPECT_TRUE(clGameData::pGameEnd.pWon);
    EXPECT_TRUE(clGameData::pGameEnd.pAssisted);
}

// An undo asked while the board is busy, or with a peg chosen, is carried
// out as soon as the board takes input: the last jump comes back.
TEST(Undo, WaitsForTheBoardThenTakesBackTheLastJump) {
    struct Case {
        const char* name;
        bool jumps;  // the busy moment is a jump of its own, the one taken back
        // Run after two jumps; answers false when it could not.
        bool (*busy)(Assisted&);
    };
    const Case cases[] = {
        {"a jump in flight", true,
         [](Assisted& a) {
             const std::vector<Jump> line = clSolver::mWinningLine(lookNow().board);
             return a.jump(line.front(), false) && !takesInput();
         }},
        {"a refusal showing", false,
         [](Assisted& a) {
             // An empty hole refuses to be the peg.
             int empty = 0;
             while (lookNow().board >> empty & 1u) ++empty;
             return a.session().clickHole(empty) && !takesInput();
         }},
        {"a peg chosen", false,
         [](Assisted& a) {
             const std::vector<Jump> line = clSolver::mWinningLine(lookNow().board);
             return a.session().clickHole(line.front().pFrom) &&
                    tj::probe::engine()->pProcess == clEngine::enProcess::GetTarget;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Assisted a(std::string("undo-busy-") + std::to_string(&c - cases), {.pUndo = true});
        ASSERT_TRUE(a.ready());
        ASSERT_TRUE(a.winningJump());
        const Look beforeSecond = lookNow();
        ASSERT_TRUE(a.winningJump());
        const Look beforeBusy = lookNow();
        ASSERT_TRUE(c.busy(a));
        ASSERT_TRUE(a.press("BtUndo"));
        ASSERT_TRUE(a.settle());
        EXPECT_EQ(lookNow(), c.jumps ? beforeBusy : beforeSecond);
        EXPECT_EQ(tj::probe::engine()->pHistory.size(), c.jumps ? 2u : 1u);
        EXPECT_EQ(tj::probe::engine()->pUndoPending, 0);
    }
}

TEST(Undo, NotAfterTheGameEnds) {
    Assisted a("undo-over", {.pUndo = true});
    ASSERT_TRUE(a.ready());
    ASSERT_TRUE(a.session().playToEnd(false));
    ASSERT_TRUE(a.session().atScreen(clMenuManager::SUB_IDX_GAME_OVER));
    const Look over = lookNow();
    ASSERT_TRUE(a.press("BtUndo"));
    a.session().frames(30);
    EXPECT_EQ(lookNow(), over);
    EXPECT_EQ(clMenuManager::GetInstance()->activeSubMenuIndex, clMenuManager::SUB_IDX_GAME_OVER);
    EXPECT_FALSE(clGameData::pGameEnd.pWon);
    EXPECT_EQ(clGameData::pGameEnd.pPegsLeft, over.balls);
    EXPECT_TRUE(clGameData::pGameEnd.pAssisted);
}

// The holes a hint flashes.
std::vector<int> flashing() {
    std::vector<int> ids;
    for (const clSelector* s : tj::probe::engine()->pSelectors)
        if (s->pHintTime > 0.0f) ids.push_back(s->pID);
    return ids;
}

TEST(Hint, FlashesAJumpThatKeepsAWinOrSaysNoneIsLeft) {
    Assisted a("hint", {.pHint = true});
    ASSERT_TRUE(a.ready());
    const tj::SceneObject& notice = *hud().object().child("Notice");
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const uint32_t board = lookNow().board;
        ASSERT_TRUE(a.press("BtHint"));
        const Jump hint = tj::probe::engine()->pHint.pJump;
        ASSERT_TRUE(tj::probe::engine()->pHint.pFound);
        const std::vector<Jump> moves = clSolver::mMoves(board);
        EXPECT_NE(std::find(moves.begin(), moves.end(), hint), moves.end());
        EXPECT_TRUE(clSolver::mCanWin(clSolver::mAfter(board, hint)));
        std::vector<int> expected{hint.pFrom, hint.pTo};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(flashing(), expected);
        bool lit = false;
        for (int f = 0; f < 30; ++f, a.session().frame())
            lit = lit || tj::probe::engine()->pSelectors[static_cast<size_t>(hint.pTo)]->pHintFlash->activeSelf();
        EXPECT_TRUE(lit);
        EXPECT_FALSE(notice.activeSelf());
        // The player follows it.
        ASSERT_TRUE(a.jump(hint));
        EXPECT_TRUE(flashing().empty()) << "a jump ends the flash";
    }
    const std::optional<Jump> losing = losingJumpWithMovesLeft(lookNow().board);
    ASSERT_TRUE(losing);
    ASSERT_TRUE(a.jump(*losing));
    ASSERT_TRUE(takesInput()) << "jumps are left";
    ASSERT_TRUE(a.press("BtHint"));
    EXPECT_FALSE(tj::probe::engine()->pHint.pFound);
    EXPECT_TRUE(flashing().empty());
    a.session().frame();
    EXPECT_TRUE(notice.activeInHierarchy());
    EXPECT_EQ(notice.child("Text")->getComponent<tj::TextLabel>()->text, "No winning jump left");
    a.session().frames(static_cast<int>(clHUD::cNOTICE_TIME * 60.0f) + 5);
    EXPECT_FALSE(notice.activeSelf()) << "the notice goes";
}

// After every jump the sign by the pegs says what the solver says, and the
// stars stand on exactly the pegs, then the chosen peg's targets, whose
// jump keeps a win possible.
TEST(Solvable, SignAndStarsFollowTheSolverThroughAGame) {
    Assisted a("solvable", {.pSolvable = true});
    ASSERT_TRUE(a.ready());
    const clHUD& h = hud();
    ASSERT_TRUE(h.pSign->object().activeInHierarchy());
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        const clEngine& e = *tj::probe::engine();
        const uint32_t board = e.mBoardMask();
        EXPECT_EQ(h.pSign->texture, clSolver::mCanWin(board) ? h.pSignCanWin : h.pSignNoWin);
        std::vector<bool> marked(15, false);
        for (const Jump& j : clSolver::mMoves(board)) {
            if (!clSolver::mCanWin(clSolver::mAfter(board, j))) continue;
            if (e.pProcess == clEngine::enProcess::GetSource) marked[static_cast<size_t>(j.pFrom)] = true;
            if (e.pProcess == clEngine::enProcess::GetTarget && j.pFrom == e.pSource.pID)
                marked[static_cast<size_t>(j.pTo)] = true;
        }
        for (const clSelector* s : e.pSelectors)
            EXPECT_EQ(s->pWinMark->activeSelf(), marked[static_cast<size_t>(s->pID)]) << "hole " << s->pID;
    };
    bool lost = false;
    for (int k = 0; k < 13 && takesInput(); ++k) {
        a.session().frame();
        check("choosing a peg");
        const uint32_t board = lookNow().board;
        const std::optional<Jump> losing = k == 3 ? losingJumpWithMovesLeft(board) : std::nullopt;
        int to = -1;
        const int from = losing ? losing->pFrom : tj::Autoplay::pickMove(board, tj::Autoplay::Goal::Win, to);
        if (losing) to = losing->pTo;
        if (from < 0) {
            const std::vector<Jump> moves = clSolver::mMoves(board);
            ASSERT_FALSE(moves.empty());
            ASSERT_TRUE(a.jump(moves.front(), false));
        } else {
            ASSERT_TRUE(a.session().clickHole(from));
            check("a peg chosen");
            ASSERT_TRUE(a.session().clickHole(to));
        }
        lost = lost || losing.has_value();
        a.session().until([] {
            const clEngine* e = tj::probe::engine();
            return takesInput() || e->pPrgCtrl == clEngine::enPrgCtrl::Null;
        });
        if (takesInput()) {
            a.session().frame();
            check("after the jump");
        }
    }
    EXPECT_TRUE(lost);
    EXPECT_EQ(h.pSign->texture, h.pSignNoWin);
    ASSERT_TRUE(a.session().atScreen(clMenuManager::SUB_IDX_GAME_OVER));
    EXPECT_TRUE(clGameData::pGameEnd.pAssisted);
}

}  // namespace
