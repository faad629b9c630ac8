#pragma once
// The player's lasting record and the constants of its file "profiles.dat".
// The records are plain values; the profile store owns the one clData of the
// run and is the only code that reads or writes the file.

#include <cstdint>
#include <string_view>

class clProfileManagerDefs {
public:
    clProfileManagerDefs() = delete;

    static constexpr int32_t cDATA_VERSION = 1;  // the version a new profile gets
    static constexpr std::string_view cDATA_FILENAME = "profiles.dat";

    struct stProperties {
        int32_t pScore = 0;  // games started, ever
    };

    struct stRate {
        bool pEnabled = true;  // the prompt may still be offered (kept in the file)
        bool pActive = true;   // the prompt may still be offered in this run (not kept)
        bool pReview = false;  // the player said they reviewed the game (kept)
        int32_t pCount = 0;    // requests counted while enabled and active (kept)
    };

    struct stStore {
        bool pNoAds = false;  // the no-ads product was bought
    };

    // Field order is the file's order (pRate.pActive excepted).
    class clData {
    public:
        int32_t pVersion = cDATA_VERSION;  // kept as read; never compared
        bool pTutorial = true;             // show the tutorial at the next play
        stProperties pProperties;
        stRate pRate;
        stStore pStore;
    };
};
