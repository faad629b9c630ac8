#pragma once
// Run-time state shared by the whole game for the life of the process: the
// pause flag, graphics quality, the attempt number of the game in progress,
// the device locale and the flags of the current game. No instances are
// made.

#include <cstdint>
#include <string>

class clGameData {
public:
    clGameData() = delete;

    enum class enGameStart { Null = 0, Tutorial = 1, Normal = 2 };
    enum class enGameQuality { Null = 0, Low = 1, Med = 2, High = 3 };

    struct stProperties {
        int32_t pScore = 0;  // attempt number of the game in progress
    };
    struct stGame {
        enGameStart pStart = enGameStart::Null;
        bool pRunning = false;
        bool pRated = false;
        bool pPaused = false;
    };
    // The helps a player may turn on; all off on a new installation. A game
    // keeps the ones it started with.
    struct stAssists {
        bool pUndo = false;      // a button takes back the last jump
        bool pSolvable = false;  // the bar tells whether a win is still possible
        bool pHint = false;      // a button shows one jump that keeps a win possible
        bool mAny() const { return pUndo || pSolvable || pHint; }
        bool operator==(const stAssists&) const = default;
    };
    // How the last game ended, for the records.
    struct stGameEnd {
        bool pWon = false;
        int32_t pPegsLeft = 0;
        bool pAssisted = false;  // an assist was on during the game
    };
    struct stLocalization {
        std::string pCountry;
        bool pEurope = false;
        std::string pLanguage;
        int32_t pLanguageIdx = 0;
    };

    static inline const std::string cLANGUAGE_CODE_ENGLISH = "en";
    static inline const std::string cLANGUAGE_CODE_PORTUGUES = "pt";
    static inline const std::string cLANGUAGE_CODE_SPANISH = "es";
    static inline const std::string cLANGUAGE_CODE_FRENCH = "fr";
    static inline const std::string cLANGUAGE_CODE_CHINESE = "zh";
    static constexpr int32_t cLANGUAGE_IDX_EN = 0;
    static constexpr int32_t cLANGUAGE_IDX_PT = 1;
    static constexpr int32_t cLANGUAGE_IDX_BR = 2;
    static constexpr int32_t cLANGUAGE_IDX_ES = 3;
    static constexpr int32_t cLANGUAGE_IDX_FR = 4;
    static constexpr int32_t cLANGUAGE_IDX_CN = 5;

    // While true, every per-frame driver of the game skips its frame work.
    static bool pPaused;
    static enGameQuality pQuality;
    static stProperties pProperties;
    static stLocalization pLocalization;
    static stGame pGame;
    // The assists of the game in progress (set at its start).
    static stAssists pAssists;
    static stGameEnd pGameEnd;

    // Clears the pause, the attempt number, the game flags and its assists;
    // quality, locale and the last game's end stay.
    static void mReset();
    // Reads the device locale (Android only); texts are English everywhere,
    // so the language index is always English.
    static void mInitiate();
};
