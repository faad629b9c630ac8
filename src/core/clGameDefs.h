#pragma once
// Game-wide constants: the design screen, resource paths and object names,
// element types, music and sound ids. No instances are made.

#include <string>
#include <utility>

class clGameDefs {
public:
    clGameDefs() = delete;

    // --- build settings ----------------------------------------------------
    // Store pages of this build. The Android link is compared with downloaded
    // store links so that the game never advertises itself.
    static inline const std::string cRATE_APP_URL_IOS = "https://apps.apple.com/app/trijump/id1000000004";
    static inline const std::string cRATE_APP_URL_ADR = "market://details?id=com.trijump.game";
    // --- end of build settings ---------------------------------------------

    // Application and screen.
    static constexpr int cAPP_ID = 4;
    static inline const std::string cVERSION = "1.1.2";
    static constexpr int cSCREEN_VIRTUAL_WIDTH = 768;
    static constexpr int cSCREEN_VIRTUAL_HEIGHT = 1024;
    // Height over width of the design screen. Deliberately 1.333333f, not
    // 4/3: the board layout was tuned against this value.
    static constexpr float cASPECT_RATIO = 1.333333f;
    static constexpr int cTARGET_FRAME_RATE = 60;
    static constexpr int cSCORE_MULTIPLIER = 10;
    static constexpr int cDEFAULT_TIME_COUNTER = 30;

    // Unused; the pause flag in use is clGameData::pPaused.
    static inline bool cPAUSED = false;

    // Element types: which kind of object a playfield folder holds.
    static constexpr int cGAME_ELEMENT_NULL = -1;
    static constexpr int cGAME_ELEMENT_BALL = 0;
    static constexpr int cGAME_ELEMENT_PARTICLE = 100;

    static inline const std::string cTAG_PLAYER = "Player";

    // Resource templates and object names. A manager's template path is
    // cPREFAB_MANAGER_PATH + its name; its object gets the name alone.
    static inline const std::string cPREFAB_PLAYFIELD_PATH = "Playfield";
    static inline const std::string cPREFAB_PLAYFIELD_NAME = "Playfield";
    static inline const std::string cPREFAB_MENU_MAIN = "Menus/MenuMain";
    static inline const std::string cPREFAB_MENU_PAUSED = "Menus/MenuPaused";
    static inline const std::string cPREFAB_MANAGER_PATH = "Managers/";
    static inline const std::string cPREFAB_MANAGER_PROFILE_NAME = "ProfileManager";
    static inline const std::string cPREFAB_MANAGER_ASSET_NAME = "AssetManager";
    static inline const std::string cPREFAB_MANAGER_GAME_NAME = "GameManager";
    static inline const std::string cPREFAB_MANAGER_SOUND_NAME = "SoundManager";
    static inline const std::string cPREFAB_MANAGER_TUTORIAL_NAME = "TutorialManager";
    static inline const std::string cPREFAB_MANAGER_AD_NAME = "AdManager";
    static inline const std::string cPREFAB_MANAGER_NEWS_NAME = "NewsManager";
    static inline const std::string cPREFAB_MANAGER_IAP_NAME = "IAPManager";
    static inline const std::string cPREFAB_MANAGER_RECORDS_NAME = "PlayerRecords";
    static inline const std::string cPREFAB_HUD_NAME = "HUD";
    static inline const std::string cPREFAB_ENGINE_NAME = "Engine";

    // Particle effects: template path is cPREFAB_PARTICLE_PATH + effect.
    static inline const std::string cPREFAB_PARTICLE_PATH = "Particles/PAR_";
    static inline const std::string cPARTICLE_NULL = "";
    static inline const std::string cPARTICLE_PIECE_EAT = "Eat";
    static inline const std::string cPARTICLE_VICTORY = "Victory";

    // Music and sound ids: positions in the sound manager's lists.
    static constexpr int cMUSIC_DEFAULT = 0;
    static constexpr int cSOUND_CLICK_TAP = 0;
    static constexpr int cSOUND_SELECT_ON = 1;
    static constexpr int cSOUND_SELECT_OFF = 2;
    static constexpr int cSOUND_GAME_OVER = 3;
    static constexpr int cSOUND_SELECT_MOVE = 4;
    static constexpr int cSOUND_VICTORY = 5;
    static constexpr int cSOUND_COUNTER = 6;
    static constexpr int cSOUND_LOAD_CENTER = 7;
    static constexpr int cSOUND_LOAD_SUBTRATORS = 8;
    static constexpr int cSOUND_COUNTER_FINAL_BANG = 9;
    static constexpr int cSOUND_SELECT_BAD = 10;

    struct stElementDef {
        int pID;
        std::string pName;
        std::string pAssetPath;

        stElementDef(int aID, std::string aName, std::string aAssetPath)
            : pID(aID), pName(std::move(aName)), pAssetPath(std::move(aAssetPath)) {}
    };
};
