/*
 * Loads the held settings and statistics once at creation, changes them as games end or settings
 * are edited, and saves the whole record after each such change. Loading and saving walk the same
 * fields in the same order with no tags between them, so the two sequences must change together. A
 * load fills local copies and hands them over only once the figures pass a consistency check. The
 * version and trailing bytes of a newer file are held beside the record and go out again with each
 * save.
 */
#include "persistence/clPlayerRecords.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "persistence/clRecordFile.h"
#include "platform/BinaryStream.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "util/clAuxFunctions.h"

namespace {

constexpr const char* cLOAD_WHERE = "clPlayerRecords::mLoad";
constexpr const char* cSAVE_WHERE = "clPlayerRecords::mSave";

// Counters stop at their largest value instead of wrapping round.
void count(int32_t& aCounter) {
    if (aCounter < std::numeric_limits<int32_t>::max()) ++aCounter;
}

// The range check comes before the cast: byte 2 gives Marble, while 3 and above give Random.
clPlayerRecords::enPieceSet pieceSetFrom(uint8_t aByte) {
    // A set this version does not know (a later one's) plays as the default.
    return aByte < clPlayerRecords::cPIECE_SET_COUNT ? static_cast<clPlayerRecords::enPieceSet>(aByte)
                                                     : clPlayerRecords::enPieceSet::Random;
}

// Figures no game can have produced: the file is not what this game wrote.
bool plausible(const clPlayerRecords::Statistics& aStats) {
    const auto& r = aStats.results;
    const bool counts = aStats.gamesPlayed >= 0 && aStats.gamesWon >= 0 && aStats.currentRun >= 0 &&
                        aStats.bestRun >= 0 && aStats.assistedPlayed >= 0 && aStats.assistedWon >= 0 &&
                        aStats.abandoned >= 0 && std::all_of(r.begin(), r.end(), [](int32_t n) { return n >= 0; });
    const int32_t b = aStats.bestResult;
    // 0 lies outside 1..13 but is accepted, as it stands for no plain result yet.
    const bool best = b == 0 || (b >= clPlayerRecords::cRESULT_MIN && b <= clPlayerRecords::cRESULT_MAX);
    // recordResult keeps these relations: a win also counts as a game, and bestRun is raised in
    // the same call as currentRun. Counters that stop at the top keep them too.
    return counts && best && aStats.gamesWon <= aStats.gamesPlayed && aStats.currentRun <= aStats.bestRun &&
           aStats.assistedWon <= aStats.assistedPlayed;
}

}  // namespace

int32_t clPlayerRecords::Statistics::resultCount(int aPegsLeft) const {
    if (aPegsLeft < cRESULT_MIN || aPegsLeft > cRESULT_MAX) return 0;
    // 1 peg maps to [0] and 13 pegs to [12].
    return results[static_cast<size_t>(aPegsLeft - cRESULT_MIN)];
}

void clPlayerRecords::onCreate() {
    pFilePath = clAuxFunctions::mGetApplicationSavePath() + std::string(cFILENAME);
    if (tj::Files::exists(pFilePath))
        mLoad();
    else
        tj::logLine(std::string(cLOAD_WHERE) + ": no " + std::string(cFILENAME) + " yet, the defaults hold");
}

bool clPlayerRecords::mLoad() {
    uint8_t version = 0;
    Settings settings;
    Statistics stats;
    std::vector<uint8_t> later;
    const bool read = clRecordFile::mLoad(pFilePath, cLOAD_WHERE, [&](tj::BinaryReader& aReader) {
        version = aReader.readUInt8();
        // The throw makes the read count as failed. mSave never writes 0, since mVersion is
        // cVERSION or a higher number taken from a file.
        if (version == 0) throw std::runtime_error("no record version");
        settings.assistUndo = aReader.readBool();
        settings.assistSolvable = aReader.readBool();
        settings.assistHint = aReader.readBool();
        settings.pieceSet = pieceSetFrom(aReader.readUInt8());
        stats.gamesPlayed = aReader.readInt32();
        stats.gamesWon = aReader.readInt32();
        stats.bestResult = aReader.readInt32();
        stats.currentRun = aReader.readInt32();
        stats.bestRun = aReader.readInt32();
        for (int32_t& n : stats.results) n = aReader.readInt32();
        stats.assistedPlayed = aReader.readInt32();
        stats.assistedWon = aReader.readInt32();
        stats.abandoned = aReader.readInt32();
        if (!plausible(stats)) throw std::runtime_error("figures out of range");
        // If a version 2 file has 6 bytes after abandoned, those 6 land here, mVersion stays 2,
        // and mSave puts them back in the same place.
        if (version > cVERSION) {
            later.resize(aReader.remaining());
            for (uint8_t& b : later) b = aReader.readUInt8();
        }
    });
    // All or nothing: half a record would show figures that never happened.
    mSettings = read ? settings : Settings{};
    mStatistics = read ? stats : Statistics{};
    // A failed read falls back to cVERSION, so the next save labels the file with the layout it
    // really writes.
    mVersion = read && version > cVERSION ? version : cVERSION;
    mLaterFields = read ? std::move(later) : std::vector<uint8_t>{};
    return read;
}

bool clPlayerRecords::mSave() {
    return clRecordFile::mSave(pFilePath, cSAVE_WHERE, [this](tj::BinaryWriter& aWriter) {
        aWriter.writeUInt8(mVersion);
        aWriter.writeBool(mSettings.assistUndo);
        aWriter.writeBool(mSettings.assistSolvable);
        aWriter.writeBool(mSettings.assistHint);
        aWriter.writeUInt8(static_cast<uint8_t>(mSettings.pieceSet));
        aWriter.writeInt32(mStatistics.gamesPlayed);
        aWriter.writeInt32(mStatistics.gamesWon);
        aWriter.writeInt32(mStatistics.bestResult);
        aWriter.writeInt32(mStatistics.currentRun);
        aWriter.writeInt32(mStatistics.bestRun);
        for (int32_t n : mStatistics.results) aWriter.writeInt32(n);
        aWriter.writeInt32(mStatistics.assistedPlayed);
        aWriter.writeInt32(mStatistics.assistedWon);
        aWriter.writeInt32(mStatistics.abandoned);
        // Must stay last; empty unless a newer file was loaded.
        aWriter.writeBytes(mLaterFields);
    });
}

void clPlayerRecords::setSettings(const Settings& aSettings) {
    if (aSettings == mSettings) return;
    mSettings = aSettings;
    mSave();
}

void clPlayerRecords::recordResult(int aPegsLeft, bool aAssisted) {
    if (aPegsLeft < cRESULT_MIN || aPegsLeft > cRESULT_MAX) return;
    Statistics& s = mStatistics;
    const bool won = aPegsLeft == cRESULT_MIN;
    // An assisted game touches neither results nor bestResult, and even an assisted win ends the
    // run.
    if (aAssisted) {
        count(s.assistedPlayed);
        if (won) count(s.assistedWon);
        s.currentRun = 0;
    } else {
        count(s.gamesPlayed);
        count(s.results[static_cast<size_t>(aPegsLeft - cRESULT_MIN)]);
        // Without the test for 0 the first result would never be stored, because no result is
        // below 0. With a best of 3, a game ending on 5 leaves 3 and one ending on 2 stores 2.
        if (s.bestResult == 0 || aPegsLeft < s.bestResult) s.bestResult = aPegsLeft;
        if (won) {
            count(s.gamesWon);
            count(s.currentRun);
            // Follows the increment: with both runs at 2, a plain win makes currentRun 3 and then
            // bestRun 3. A later loss clears only currentRun.
            s.bestRun = std::max(s.bestRun, s.currentRun);
        } else {
            s.currentRun = 0;
        }
    }
    mSave();
}

void clPlayerRecords::recordAbandoned() {
    count(mStatistics.abandoned);
    mStatistics.currentRun = 0;
    mSave();
}
