#pragma once
// The profile store: the player's record (attempts, tutorial flag, rating
// prompt, no-ads flag) and its file in the save folder. The record is read,
// or the file created with the defaults, as soon as the object is made, so
// it is valid before anyone asks. Changes made through the setters (or to
// pData directly) last only once mSaveData has run.
//
// File errors never stop the game: they are logged and the store goes on
// with the record it holds in memory.

#include <string>

#include "persistence/clProfileManagerDefs.h"
#include "platform/Script.h"

class clProfileManager : public tj::Script {
public:
    // The counted requests at which the rating prompt is offered.
    static constexpr int cRATE_AT_RUN_A = 10;
    static constexpr int cRATE_AT_RUN_B = 20;

    std::string pFilePath;  // save folder + "profiles.dat", fixed at creation
    clProfileManagerDefs::clData pData;

    void onCreate() override;

    // Reads the file if there is one, otherwise writes the defaults.
    void mInitiate();
    // Reads the file into pData. On failure the fields read so far keep the
    // values read and the rest keep theirs; the file is left as it is.
    bool mLoadData();
    // Replaces the file with pData. A failed save leaves the old file whole.
    bool mSaveData();

    void mSetTutorial(bool aEnabled);
    bool mGetTutorial() const;
    // Keeps the larger of the stored and the given value; does not save.
    void mSetScore(int aValue);
    int mGetScore() const;
    // Whether to offer the rating prompt now; counts and saves the request.
    bool mGetRate();
    // 1: reviewed, never ask again; 2: never ask again; other: no change.
    // Saves in every case.
    void mSetRate(int aAction);
    bool mGetRateReview() const;
    void mSetNoAds();
    bool mGetNoAds() const;
};
