// The player's records file as the game keeps it: nothing written until
// something changes, a version byte first, every field in its place, a
// damaged file answered with the defaults (logged, left as it was until the
// next save), a later version's file read for what this one knows and its
// remaining bytes kept; and the rules by which ended games change the
// figures.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "persistence/clPlayerRecords.h"
#include "platform/Application.h"
#include "platform/BinaryStream.h"
#include "platform/Files.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "support/TempDir.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Records = clPlayerRecords;
namespace fs = std::filesystem;

const std::string kLoadFailure = "clPlayerRecords::mLoad -> Exception: ";

// The file's fields, in file order.
struct Fields {
    uint8_t version = 1;
    uint8_t undo = 0, solvable = 0, hint = 0, pieces = 0;
    int32_t played = 0, won = 0, best = 0, run = 0, bestRun = 0;
    std::vector<int32_t> results = std::vector<int32_t>(13, 0);
    int32_t assistedPlayed = 0, assistedWon = 0, abandoned = 0;

    // The game's own encoding: bytes, then int32 low byte first.
    Bytes bytes() const {
        tj::BinaryWriter w;
        for (uint8_t v : {version, undo, solvable, hint, pieces}) w.writeUInt8(v);
        for (int32_t v : {played, won, best, run, bestRun}) w.writeInt32(v);
        for (int32_t v : results) w.writeInt32(v);
        for (int32_t v : {assistedPlayed, assistedWon, abandoned}) w.writeInt32(v);
        return w.takeBytes();
    }
};

class PlayerRecords : public ::testing::Test {
protected:
    void SetUp() override { file = tmp.str() + "/records.dat"; }

    // The records as the boot loader makes them, on aSaveDir (default: ours).
    Records& make(tjtest::TestWorld& t, const std::string& aSaveDir = {}) {
        t.world.application().persistentDataPath = aSaveDir.empty() ? tmp.str() : aSaveDir;
        const tj::Template* tpl = t.world.resources().load("Managers/PlayerRecords");
        if (!tpl) throw std::runtime_error("no template Managers/PlayerRecords");
        Records* records = t.world.resources().instantiate(*tpl).getComponent<Records>();
        if (!records) throw std::runtime_error("the template has no clPlayerRecords");
        return *records;
    }
    Bytes bytes() const { return tj::Files::readAllBytes(file).value_or(Bytes{}); }
    void store(const Bytes& b) const { ASSERT_TRUE(tj::Files::writeAllBytes(file, b)); }

    tjtest::TempDir tmp;
    std::string file;
};

TEST_F(PlayerRecords, NewInstallationWritesNothingUntilSomethingChanges) {
    tjtest::TestWorld t;
    Records& records = make(t);
    EXPECT_EQ(records.pFilePath, file);
    EXPECT_EQ(records.settings(), Records::Settings{});
    EXPECT_FALSE(records.settings().anyAssist());
    EXPECT_EQ(records.settings().pieceSet, Records::enPieceSet::Random);
    EXPECT_EQ(records.statistics(), Records::Statistics{});
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(t.world.log().contains("clPlayerRecords::mLoad: no records.dat yet, the defaults hold"));

    // Settings equal to the held ones change nothing, so write nothing.
    records.setSettings(Records::Settings{});
    EXPECT_FALSE(fs::exists(file));

    Records::Settings hint;
    hint.assistHint = true;
    records.setSettings(hint);
    Fields f;
    f.hint = 1;
    EXPECT_EQ(bytes(), f.bytes());
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()), 1)
        << "no temporary file left beside it";
}

// Every field in its place, and the next run reads what this one wrote.
TEST_F(PlayerRecords, EveryFieldRoundTripsInItsPlace) {
    {
        tjtest::TestWorld t;
        Records& records = make(t);
        records.setSettings({true, false, true, Records::enPieceSet::Marble});
        records.recordResult(1, false);
        records.recordResult(1, false);
        records.recordResult(4, false);
        records.recordResult(1, false);
        records.recordResult(13, false);
        records.recordResult(1, true);
        records.recordResult(2, true);
        records.recordAbandoned();
    }
    Fields f;
    f.undo = 1;
    f.hint = 1;
    f.pieces = 2;
    f.played = 5;
    f.won = 3;
    f.best = 1;
    f.run = 0;
    f.bestRun = 2;
    f.results[0] = 3;
    f.results[3] = 1;
    f.results[12] = 1;
    f.assistedPlayed = 2;
    f.assistedWon = 1;
    f.abandoned = 1;
    EXPECT_EQ(bytes(), f.bytes());
    EXPECT_EQ(bytes().size(), 89u);

    tjtest::TestWorld next;
    Records& again = make(next);
    EXPECT_EQ(next.linesStartingWith("clPlayerRecords"), 0u);
    EXPECT_EQ(again.settings(), (Records::Settings{true, false, true, Records::enPieceSet::Marble}));
    const Records::Statistics& s = again.statistics();
    EXPECT_EQ(s.gamesPlayed, 5);
    EXPECT_EQ(s.gamesWon, 3);
    EXPECT_EQ(s.bestRun, 2);
    EXPECT_EQ(s.resultCount(1), 3);
    EXPECT_EQ(s.resultCount(4), 1);
    EXPECT_EQ(s.resultCount(13), 1);
    EXPECT_EQ(s.resultCount(14), 0);
    EXPECT_EQ(s.assistedPlayed, 2);
    EXPECT_EQ(s.abandoned, 1);
}

// How ended games change the figures: a plain win lengthens the run;
// anything else ends it; assisted games are counted apart; results outside
// 1..13 are no result at all.
TEST_F(PlayerRecords, EndedGamesMoveTheFiguresByTheirOwnRules) {
    enum Kind { PLAIN, ASSISTED, LEFT };
    struct Step {
        Kind kind;
        int pegs;
        int played, won, best, run, bestRun, assistedPlayed, assistedWon, abandoned;
    };
    const Step steps[] = {
        {PLAIN, 5, 1, 0, 5, 0, 0, 0, 0, 0},     {PLAIN, 1, 2, 1, 1, 1, 1, 0, 0, 0},
        {PLAIN, 1, 3, 2, 1, 2, 2, 0, 0, 0},     {ASSISTED, 1, 3, 2, 1, 0, 2, 1, 1, 0},
        {PLAIN, 1, 4, 3, 1, 1, 2, 1, 1, 0},     {LEFT, 0, 4, 3, 1, 0, 2, 1, 1, 1},
        {PLAIN, 3, 5, 3, 1, 0, 2, 1, 1, 1},     {ASSISTED, 6, 5, 3, 1, 0, 2, 2, 1, 1},
        {PLAIN, 0, 5, 3, 1, 0, 2, 2, 1, 1},     {PLAIN, 14, 5, 3, 1, 0, 2, 2, 1, 1},
        {ASSISTED, -1, 5, 3, 1, 0, 2, 2, 1, 1},
    };
    tjtest::TestWorld t;
    Records& records = make(t);
    int i = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(++i);
        if (step.kind == LEFT)
            records.recordAbandoned();
        else
            records.recordResult(step.pegs, step.kind == ASSISTED);
        const Records::Statistics& s = records.statistics();
        EXPECT_EQ(s.gamesPlayed, step.played);
        EXPECT_EQ(s.gamesWon, step.won);
        EXPECT_EQ(s.bestResult, step.best);
        EXPECT_EQ(s.currentRun, step.run);
        EXPECT_EQ(s.bestRun, step.bestRun);
        EXPECT_EQ(s.assistedPlayed, step.assistedPlayed);
        EXPECT_EQ(s.assistedWon, step.assistedWon);
        EXPECT_EQ(s.abandoned, step.abandoned);
    }
    // The chart counts plain games only.
    EXPECT_EQ(records.statistics().resultCount(1), 3);
    EXPECT_EQ(records.statistics().resultCount(5), 1);
    EXPECT_EQ(records.statistics().resultCount(6), 0);
}

TEST_F(PlayerRecords, CountersStopAtTheirLargestValue) {
    Fields f;
    const int32_t top = std::numeric_limits<int32_t>::max();
    f.played = top;
    f.won = top;
    f.best = 1;
    f.run = top;
    f.bestRun = top;
    f.results[0] = top;
    f.abandoned = top;
    store(f.bytes());
    tjtest::TestWorld t;
    Records& records = make(t);
    records.recordResult(1, false);
    records.recordAbandoned();
    EXPECT_EQ(records.statistics().gamesPlayed, top);
    EXPECT_EQ(records.statistics().resultCount(1), top);
    EXPECT_EQ(records.statistics().bestRun, top);
    EXPECT_EQ(records.statistics().abandoned, top);
    EXPECT_EQ(records.statistics().currentRun, 0);
}

// A file this game did not write: the defaults, one logged line, and the
// file left as it is until the next save replaces it whole.
TEST_F(PlayerRecords, DamagedFilesGiveTheDefaultsAndStayUntilTheNextSave) {
    struct Case {
        const char* name;
        Bytes file;
    };
    Fields good;
    good.played = 4;
    good.won = 1;
    good.best = 1;
    good.results[0] = 1;
    good.results[2] = 3;
    Bytes truncated = good.bytes();
    truncated.resize(40);
    Fields noVersion = good;
    noVersion.version = 0;
    Fields negative = good;
    negative.results[5] = -2;
    Fields moreWonThanPlayed = good;
    moreWonThanPlayed.won = 9;
    Fields bestOutOfRange = good;
    bestOutOfRange.best = 14;
    Fields runAboveBest = good;
    runAboveBest.run = 3;
    const Case cases[] = {
        {"empty", {}},
        {"truncated", truncated},
        {"version 0", noVersion.bytes()},
        {"negative count", negative.bytes()},
        {"more won than played", moreWonThanPlayed.bytes()},
        {"best of 14 pegs", bestOutOfRange.bytes()},
        {"run longer than the best", runAboveBest.bytes()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store(c.file);
        tjtest::TestWorld t;
        Records& records = make(t);
        EXPECT_EQ(t.linesStartingWith(kLoadFailure), 1u);
        EXPECT_EQ(records.settings(), Records::Settings{});
        EXPECT_EQ(records.statistics(), Records::Statistics{});
        EXPECT_EQ(bytes(), c.file) << "a failed load rewrites nothing";

        records.recordResult(2, false);
        Fields after;
        after.played = 1;
        after.best = 2;
        after.results[1] = 1;
        EXPECT_EQ(bytes(), after.bytes());
    }
}

// A later version appends fields: this one reads what it knows, and keeps
// the version and the rest of the bytes as they were. A piece set it does
// not know plays as the default.
TEST_F(PlayerRecords, LaterVersionKeepsItsOwnFields) {
    Fields f;
    f.version = 3;
    f.solvable = 1;
    f.pieces = 7;
    f.played = 2;
    f.best = 4;
    f.results[3] = 1;
    f.results[6] = 1;
    Bytes stored = f.bytes();
    const Bytes later = {0xAB, 0x00, 0x10, 0x7F};
    stored.insert(stored.end(), later.begin(), later.end());
    store(stored);

    tjtest::TestWorld t;
    Records& records = make(t);
    EXPECT_EQ(t.linesStartingWith("clPlayerRecords"), 0u);
    EXPECT_TRUE(records.settings().assistSolvable);
    EXPECT_EQ(records.settings().pieceSet, Records::enPieceSet::Random);
    EXPECT_EQ(records.statistics().gamesPlayed, 2);

    records.recordResult(1, false);
    Fields saved = f;
    saved.pieces = 0;
    saved.played = 3;
    saved.won = 1;
    saved.best = 1;
    saved.run = 1;
    saved.bestRun = 1;
    saved.results[0] = 1;
    Bytes expected = saved.bytes();
    expected.insert(expected.end(), later.begin(), later.end());
    EXPECT_EQ(bytes(), expected);
}

// A save folder that cannot be written: each save fails with one logged
// line, and the figures go on in memory.
TEST_F(PlayerRecords, UnusableSaveFolderKeepsTheFiguresInMemory) {
    ASSERT_TRUE(tj::Files::writeAllBytes(tmp.str() + "/plainfile", Bytes{9}));
    tjtest::TestWorld t;
    Records& records = make(t, tmp.str() + "/plainfile");
    records.recordResult(1, false);
    records.recordResult(1, false);
    EXPECT_EQ(t.linesStartingWith("clPlayerRecords::mSave -> Exception: "), 2u);
    EXPECT_EQ(records.statistics().gamesWon, 2);
    EXPECT_EQ(records.statistics().currentRun, 2);
    EXPECT_EQ(tj::Files::readAllBytes(tmp.str() + "/plainfile"), Bytes{9});
}

}  // namespace
