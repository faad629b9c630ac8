#pragma once
// The player's settings beyond the profile (the assists, the piece set) and
// the statistics of the games played, kept in "records.dat" of the save
// folder. A script on the "PlayerRecords" object the boot loader makes with
// the profile store; reached through clGameRefs::pPlayerRecords.
//
// The file is a version byte, then the fields in the order of the structs
// below. A later version only appends fields, so a newer file is read for
// the fields this version knows and its remaining bytes are written back as
// they were. A missing or damaged file gives the defaults (logged); the
// file is written only when something in it changes, whole, by replacing
// the old one, so a new installation that never plays or changes a setting
// has no records file, and nothing here ever writes another file.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Script.h"

class clPlayerRecords : public tj::Script {
public:
    static constexpr uint8_t cVERSION = 1;
    static constexpr std::string_view cFILENAME = "records.dat";

    // The results a finished game can have: 1 peg left is a win; the first
    // jump leaves 13.
    static constexpr int cRESULT_MIN = 1;
    static constexpr int cRESULT_MAX = 13;
    static constexpr int cRESULT_COUNT = cRESULT_MAX - cRESULT_MIN + 1;

    enum class enPieceSet : uint8_t { Random = 0, Wood = 1, Marble = 2 };
    static constexpr int cPIECE_SET_COUNT = 3;

    struct Settings {
        bool assistUndo = false;
        bool assistSolvable = false;
        bool assistHint = false;
        enPieceSet pieceSet = enPieceSet::Random;

        bool anyAssist() const { return assistUndo || assistSolvable || assistHint; }
        bool operator==(const Settings&) const = default;
    };

    // Plain games (no assist on, none used) and assisted ones are counted
    // apart, so that the plain figures stay comparable between players.
    struct Statistics {
        int32_t gamesPlayed = 0;  // plain games that ended with a result
        int32_t gamesWon = 0;     // plain games ended with one peg
        int32_t bestResult = 0;   // fewest pegs left in a plain game; 0: none yet
        int32_t currentRun = 0;   // plain wins in a row, up to the last game
        int32_t bestRun = 0;
        std::array<int32_t, cRESULT_COUNT> results{};  // plain games by pegs left, [0] is 1 peg
        int32_t assistedPlayed = 0;  // games with an assist that ended with a result
        int32_t assistedWon = 0;
        int32_t abandoned = 0;  // games left from the pause screen

        int32_t resultCount(int aPegsLeft) const;
        bool operator==(const Statistics&) const = default;
    };

    std::string pFilePath;  // save folder + "records.dat", fixed at creation

    void onCreate() override;

    const Settings& settings() const { return mSettings; }
    // Saves when the settings differ from the ones held.
    void setSettings(const Settings& aSettings);

    const Statistics& statistics() const { return mStatistics; }
    // The game manager reports every game's end here, once (nothing else
    // needs to). A game that ended by itself: aPegsLeft in 1..13 (anything
    // else is ignored); aAssisted when an assist was on during it. Only a
    // plain win continues the run of wins. Saves.
    void recordResult(int aPegsLeft, bool aAssisted);
    // A game left unfinished (from the pause screen or the in-game restart)
    // after its first jump: no result, and it ends the run of wins, so that
    // leaving is no way to keep a run. Saves.
    void recordAbandoned();

    // Reads the file into the held record; false (and the defaults) when it
    // is missing or damaged.
    bool mLoad();
    // Replaces the file with the held record; a failed save leaves the old
    // file whole.
    bool mSave();

private:
    Settings mSettings;
    Statistics mStatistics;
    uint8_t mVersion = cVERSION;           // kept as read when newer
    std::vector<uint8_t> mLaterFields;     // a newer version's fields, kept as read
};
