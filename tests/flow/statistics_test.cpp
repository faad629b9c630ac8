// The player's records through played games: what a won, a lost and a left
// game do to the statistics, what the end screens say about the board, the
// Statistics screen's figures and chart as the frame draws them, the
// Options rows of the assists and the piece set and what they keep, and the
// chosen pieces on the board. The files a new installation had before stay
// byte for byte what they were.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/GameProbe.h"
#include "core/clEngine.h"
#include "core/clGameRefs.h"
#include "core/clSelector.h"
#include "flow/clGameManager.h"
#include "menus/clMenuManager.h"
#include "menus/clSubVictory.h"
#include "persistence/clPlayerRecords.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "support/GameSession.h"

namespace {

using tjtest::GameSession;
using Bytes = std::vector<uint8_t>;
using Menus = clMenuManager;
using Records = clPlayerRecords;

// "profiles.dat" as a new installation writes it, with the tutorial flag
// and the attempts.
Bytes profile(bool tutorial, uint8_t attempts) {
    return {0x01, 0x00, 0x00, 0x00, static_cast<uint8_t>(tutorial), attempts, 0x00, 0x00, 0x00,
            0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
}

const Records& records() {
    const Records* r = clGameRefs::pPlayerRecords.get();
    if (!r) throw std::runtime_error("no player records");
    return *r;
}

// The plain figures, in the screen's order.
struct Figures {
    int played, won, best, run, bestRun;
    bool operator==(const Figures&) const = default;
};
void expectFigures(const Figures& aExpected) {
    const Records::Statistics& s = records().statistics();
    const Figures held{s.gamesPlayed, s.gamesWon, s.bestResult, s.currentRun, s.bestRun};
    EXPECT_EQ(held, aExpected) << "played " << held.played << ", won " << held.won << ", fewest " << held.best
                               << ", run " << held.run << ", best run " << held.bestRun;
}

// The texts the last frame drew, by the name of the label's object.
std::multimap<std::string, std::string> drawnTexts(const tj::World& aWorld) {
    std::multimap<std::string, std::string> out;
    for (const tj::DrawItem& item : aWorld.renderFrame().items)
        if (item.kind == tj::DrawItem::Kind::Text && item.text)
            out.emplace(item.text->object().name(), item.text->text);
    return out;
}
bool drew(const tj::World& aWorld, const std::string& aText) {
    for (const auto& [name, text] : drawnTexts(aWorld))
        if (text == aText) return true;
    return false;
}
std::optional<std::string> drawnAt(const tj::World& aWorld, const std::string& aObject) {
    const auto all = drawnTexts(aWorld);
    const auto it = all.find(aObject);
    return it == all.end() ? std::nullopt : std::optional<std::string>(it->second);
}

// Makes one jump of the game in progress, as a player clicks it.
bool jumpOnce(GameSession& s) {
    clEngine* engine = tj::probe::engine();
    if (!engine) return false;
    int to = -1;
    const int from = tj::Autoplay::pickMove(tj::probe::board(*engine), tj::Autoplay::Goal::Win, to);
    if (from < 0 || !s.clickHole(from) || !s.clickHole(to)) return false;
    return s.until([] {
        const clEngine* e = tj::probe::engine();
        return e && e->pProcess == clEngine::enProcess::GetSource && e->pBallCount < clEngine::cSTART_BALL_COUNT;
    });
}

// A game started after the last one's teardown takes its first jump.
bool newGameTakesInput() {
    const clGameManager* game = clGameRefs::pGameManager.get();
    const clEngine* e = tj::probe::engine();
    return game && game->pPrgCtrl == clGameManager::enPrgCtrl::Game && e &&
           e->pProcess == clEngine::enProcess::GetSource && e->pPrgCtrl == clEngine::enPrgCtrl::Process;
}

// From a game in progress, the pause screen's way to the main menu.
bool leaveFromPause(GameSession& s) {
    s.key(tj::Key::Escape);
    return s.atScreen(Menus::SUB_IDX_PAUSE) && s.press("NTF_GO_MENU_BTN") && s.atScreen(Menus::SUB_IDX_MAIN_MENU);
}

// The hole where the board's one peg stands.
int lastPeg(const clEngine& aEngine) {
    const uint32_t bits = tj::probe::board(aEngine);
    for (int id = 0; id < clEngine::cNUMBER_OF_SELECTORS; ++id)
        if (bits == 1u << id) return id;
    return -1;
}

// A new player wins, then loses, then leaves games from the pause and with
// the display's restart, after a jump and before any: the figures follow
// each end, the end screens tell the board, and profiles.dat holds exactly
// what it held before these records existed.
TEST(PlayedGames, WinLossAndLeavingMoveTheStatistics) {
    int left = 0;
    {
        GameSession s("played");
        ASSERT_TRUE(s.boot());
        EXPECT_TRUE(s.saved("records.dat").empty()) << "nothing to keep before a game ends";
        EXPECT_EQ(s.saved("profiles.dat"), profile(true, 0));

        ASSERT_TRUE(s.startGame());
        ASSERT_TRUE(s.playToEnd(true));
        ASSERT_TRUE(s.atScreen(Menus::SUB_IDX_VICTORY));
        EXPECT_EQ(s.saved("profiles.dat"), profile(false, 1));
        EXPECT_FALSE(s.saved("records.dat").empty());
        expectFigures({1, 1, 1, 1, 1});
        EXPECT_EQ(records().statistics().resultCount(1), 1);
        // The victory triangle's one peg stands where the board's does.
        const clEngine* won = tj::probe::engine();
        ASSERT_NE(won, nullptr);
        const int hole = lastPeg(*won);
        ASSERT_GE(hole, 0);
        const auto* victory = dynamic_cast<clSubVictory*>(tj::probe::screenOnShow(Menus::SUB_IDX_VICTORY));
        ASSERT_NE(victory, nullptr);
        for (int id = 0; id < clEngine::cNUMBER_OF_SELECTORS; ++id) {
            SCOPED_TRACE(id);
            const tj::SpriteRenderer* peg = victory->pPegs[static_cast<size_t>(id)];
            ASSERT_NE(peg, nullptr);
            ASSERT_NE(peg->texture, nullptr);
            const bool full = peg->texture->name.find("_full_") != std::string::npos;
            EXPECT_EQ(full, id == hole);
        }

        ASSERT_TRUE(s.press("NTF_RETRY_BTN"));
        ASSERT_TRUE(s.until(newGameTakesInput));
        ASSERT_TRUE(s.playToEnd(false));
        ASSERT_TRUE(s.atScreen(Menus::SUB_IDX_GAME_OVER));
        left = tj::probe::engine()->pBallCount;
        ASSERT_GT(left, 1);
        EXPECT_EQ(drawnAt(s.world(), "PegsLeft"), std::to_string(left) + " pegs left");
        expectFigures({2, 1, 1, 0, 1});
        EXPECT_EQ(records().statistics().resultCount(left), 1);

        // Left from the pause after a jump: abandoned. Left before any jump:
        // nothing was played.
        ASSERT_TRUE(s.press("NTF_TRY_AGAIN_BTN"));
        ASSERT_TRUE(s.until(newGameTakesInput));
        ASSERT_TRUE(jumpOnce(s));
        ASSERT_TRUE(leaveFromPause(s));
        EXPECT_EQ(records().statistics().abandoned, 1);
        ASSERT_TRUE(s.startGame());
        ASSERT_TRUE(leaveFromPause(s));
        EXPECT_EQ(records().statistics().abandoned, 1);
        // The display's restart after a jump leaves that game too.
        ASSERT_TRUE(s.startGame());
        ASSERT_TRUE(jumpOnce(s));
        const auto restart = tj::probe::hudButtonOnScreen("BtRestart");
        ASSERT_TRUE(restart);
        s.tap(*restart);
        ASSERT_TRUE(s.until([] { return records().statistics().abandoned == 2; }, 60));
        EXPECT_EQ(records().statistics().gamesPlayed, 2);
        ASSERT_TRUE(s.until(newGameTakesInput));
        ASSERT_TRUE(leaveFromPause(s));
        EXPECT_EQ(records().statistics().abandoned, 2) << "the new game had no jump";
        EXPECT_EQ(s.saved("profiles.dat"), profile(false, 6));
    }

    // The next run reads them back and the Statistics screen shows them.
    GameSession again("played", tj::DeviceType::Desktop, /*keepSave=*/true);
    ASSERT_TRUE(again.boot());
    ASSERT_TRUE(again.press("NTF_BTN_STATISTICS"));
    ASSERT_TRUE(again.atScreen(Menus::SUB_IDX_STATISTICS));
    const tj::World& w = again.world();
    const std::pair<const char*, std::string> figures[] = {
        {"PlayedValue", "2"}, {"WonValue", "1"},     {"FewestValue", "1"},
        {"RunValue", "0"},    {"BestRunValue", "1"}, {"UnfinishedValue", "2"},
    };
    for (const auto& [object, text] : figures) EXPECT_EQ(drawnAt(w, object), text) << object;
    EXPECT_TRUE(drew(w, "No game with an assist yet"));
    EXPECT_TRUE(drew(w, "Pegs left when a game ended"));

    // The chart: a count for every result, a bar for those that happened.
    const tj::SceneObject* chart = again.world().find("Chart");
    ASSERT_NE(chart, nullptr);
    for (int pegs = Records::cRESULT_MIN; pegs <= Records::cRESULT_MAX; ++pegs) {
        SCOPED_TRACE(pegs);
        const tj::SceneObject* line = chart->child("Result" + std::to_string(pegs));
        ASSERT_NE(line, nullptr);
        const bool happened = pegs == 1 || pegs == left;
        const tj::TextLabel* count = line->child("Count")->getComponent<tj::TextLabel>();
        EXPECT_EQ(count->text, happened ? "1" : "0");
        const bool barDrawn = std::any_of(w.renderFrame().items.begin(), w.renderFrame().items.end(),
                                          [&](const tj::DrawItem& item) {
                                              return item.renderer && &item.renderer->object() == line->child("Bar");
                                          });
        EXPECT_EQ(barDrawn, happened);
    }
    ASSERT_TRUE(again.press("NTF_STATISTICS_BACK_BTN"));
    EXPECT_TRUE(again.atScreen(Menus::SUB_IDX_MAIN_MENU));
}

// A game played with an assist on counts apart, and ends the run of plain
// wins; the screen marks it.
TEST(PlayedGames, AnAssistedWinCountsApart) {
    GameSession s("assisted");
    ASSERT_TRUE(s.boot());
    ASSERT_TRUE(s.startGame());
    ASSERT_TRUE(s.playToEnd(true));
    ASSERT_TRUE(s.atScreen(Menus::SUB_IDX_VICTORY));
    ASSERT_TRUE(s.press("NTF_GO_MENU_BTN"));
    ASSERT_TRUE(s.atScreen(Menus::SUB_IDX_MAIN_MENU));
    ASSERT_TRUE(s.press("NTF_BTN_OPTIONS"));
    ASSERT_TRUE(s.atScreen(Menus::SUB_IDX_OPTIONS));
    ASSERT_TRUE(s.press("NTF_ASSIST_HINT_BTN"));
    ASSERT_TRUE(s.press("NTF_BACK_BTN_PRESSED"));
    ASSERT_TRUE(s.atScreen(Menus::SUB_IDX_MAIN_MENU));
    ASSERT_TRUE(s.startGame());
    ASSERT_TRUE(s.playToEnd(true));
    ASSERT_TRUE(s.atScreen(Menus::SUB_IDX_VICTORY));
    expectFigures({1, 1, 1, 0, 1});
    EXPECT_EQ(records().statistics().resultCount(1), 1);
    EXPECT_EQ(records().statistics().assistedPlayed, 1);
    EXPECT_EQ(records().statistics().assistedWon, 1);

    ASSERT_TRUE(s.press("NTF_GO_MENU_BTN"));
    ASSERT_TRUE(s.atScreen(Menus::SUB_IDX_MAIN_MENU));
    ASSERT_TRUE(s.press("NTF_BTN_STATISTICS"));
    ASSERT_TRUE(s.atScreen(Menus::SUB_IDX_STATISTICS));
    EXPECT_EQ(drawnAt(s.world(), "Assisted"), "With an assist: 1 won of 1");
}

// The Options rows: each press flips its assist or picks its piece set,
// the rows say so, records.dat keeps it, and the next run shows it again.
TEST(OptionsRows, AssistsAndPiecesChangeShowAndPersist) {
    struct Step {
        const char* button;
        Records::Settings after;
        std::vector<std::string> states;  // undo, solvable, hint
    };
    using P = Records::enPieceSet;
    const Step steps[] = {
        {"NTF_ASSIST_UNDO_BTN", {true, false, false, P::Random}, {"On", "Off", "Off"}},
        {"NTF_ASSIST_SOLVABLE_BTN", {true, true, false, P::Random}, {"On", "On", "Off"}},
        {"NTF_ASSIST_HINT_BTN", {true, true, true, P::Random}, {"On", "On", "On"}},
        {"NTF_ASSIST_UNDO_BTN", {false, true, true, P::Random}, {"Off", "On", "On"}},
        {"NTF_PIECES_MARBLE_BTN", {false, true, true, P::Marble}, {"Off", "On", "On"}},
        {"NTF_PIECES_WOOD_BTN", {false, true, true, P::Wood}, {"Off", "On", "On"}},
        {"NTF_ASSIST_SOLVABLE_BTN", {false, false, true, P::Wood}, {"Off", "Off", "On"}},
    };
    // The state each row's plate shows in the last frame, undo first.
    const auto rows = [](const tj::World& w) {
        std::vector<std::string> out;
        for (const char* button : {"BtnAssistUndo", "BtnAssistSolvable", "BtnAssistHint"})
            for (const tj::DrawItem& item : w.renderFrame().items)
                if (item.kind == tj::DrawItem::Kind::Text && item.text && item.text->object().name() == "State" &&
                    item.text->object().parent()->name() == button)
                    out.push_back(item.text->text);
        return out;
    };
    {
        GameSession s("options");
        ASSERT_TRUE(s.boot());
        ASSERT_TRUE(s.press("NTF_BTN_OPTIONS"));
        ASSERT_TRUE(s.atScreen(Menus::SUB_IDX_OPTIONS));
        EXPECT_EQ(rows(s.world()), (std::vector<std::string>{"Off", "Off", "Off"}));
        for (const Step& step : steps) {
            SCOPED_TRACE(step.button);
            ASSERT_TRUE(s.press(step.button));
            EXPECT_EQ(records().settings(), step.after);
            EXPECT_EQ(rows(s.world()), step.states);
            const Bytes file = s.saved("records.dat");
            ASSERT_GE(file.size(), 5u);
            EXPECT_EQ(file[0], Records::cVERSION);
            EXPECT_EQ(file[1], step.after.assistUndo);
            EXPECT_EQ(file[2], step.after.assistSolvable);
            EXPECT_EQ(file[3], step.after.assistHint);
            EXPECT_EQ(file[4], static_cast<uint8_t>(step.after.pieceSet));
        }
        // Options change no byte of the files that were there before.
        EXPECT_EQ(s.saved("profiles.dat"), profile(true, 0));
        EXPECT_EQ(s.saved("sound.dat"), (Bytes{0, 0}));
    }
    GameSession again("options", tj::DeviceType::Desktop, /*keepSave=*/true);
    ASSERT_TRUE(again.boot());
    EXPECT_EQ(records().settings(), std::rbegin(steps)->after);
    ASSERT_TRUE(again.press("NTF_BTN_OPTIONS"));
    ASSERT_TRUE(again.atScreen(Menus::SUB_IDX_OPTIONS));
    EXPECT_EQ(rows(again.world()), std::rbegin(steps)->states);
}

// The piece set chosen in Options is the one on the board; the choice does
// not change what the game draws from the random generator, so with the
// default a game is the game it always was.
TEST(OptionsRows, ThePieceSetChosenIsTheOneOnTheBoard) {
    struct Case {
        const char* name;
        const char* button;  // null: never opens the options
        std::optional<int> set;  // the selectors' set; none: whatever was drawn
    };
    const Case cases[] = {
        {"untouched", nullptr, std::nullopt},
        {"random", "NTF_PIECES_RANDOM_BTN", std::nullopt},
        {"wood", "NTF_PIECES_WOOD_BTN", 1},
        {"marble", "NTF_PIECES_MARBLE_BTN", 0},
    };
    std::optional<int> untouchedSet;
    std::optional<uint64_t> untouchedNext;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameSession s(c.name);
        ASSERT_TRUE(s.boot());
        if (c.button) {
            ASSERT_TRUE(s.press("NTF_BTN_OPTIONS"));
            ASSERT_TRUE(s.atScreen(Menus::SUB_IDX_OPTIONS));
            ASSERT_TRUE(s.press(c.button));
            ASSERT_TRUE(s.press("NTF_BACK_BTN_PRESSED"));
            ASSERT_TRUE(s.atScreen(Menus::SUB_IDX_MAIN_MENU));
        }
        // The engine draws the set at its first frame.
        ASSERT_TRUE(s.press("NTF_BTN_PLAY"));
        ASSERT_TRUE(s.atScreen(Menus::SUB_IDX_TUTORIAL));
        ASSERT_TRUE(s.press("NTF_GO_GAME_BTN"));
        ASSERT_TRUE(s.until([] {
            const clEngine* e = tj::probe::engine();
            return e && e->pPrgCtrl != clEngine::enPrgCtrl::Null;
        }));
        const clEngine& engine = *tj::probe::engine();
        std::vector<int> sets;
        for (const clSelector* selector : engine.pSelectors) sets.push_back(selector ? selector->pSetIDX : -1);
        ASSERT_TRUE(std::all_of(sets.begin(), sets.end(), [&](int v) { return v == sets.front(); }));
        tj::Random rest = s.world().random();
        const uint64_t next = rest.next();
        if (!untouchedSet) {
            untouchedSet = sets.front();
            untouchedNext = next;
            continue;
        }
        EXPECT_EQ(sets.front(), c.set.value_or(*untouchedSet));
        EXPECT_EQ(next, *untouchedNext) << "the generator goes on as it would have";
    }
}

}  // namespace
