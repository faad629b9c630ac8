/*
 * Defines the storage behind the shared game state and the two calls that set it up, one clearing
 * what belongs to a single game and one reading the device locale.
 */
#include "core/clGameData.h"

#include "platform/Application.h"
#include "platform/World.h"
#include "services/clAndroidTools.h"

bool clGameData::pPaused = false;
clGameData::enGameQuality clGameData::pQuality = clGameData::enGameQuality::High;
clGameData::stProperties clGameData::pProperties;
clGameData::stLocalization clGameData::pLocalization;
clGameData::stGame clGameData::pGame;
clGameData::stAssists clGameData::pAssists;
clGameData::stGameEnd clGameData::pGameEnd;

void clGameData::mReset() {
    pPaused = false;
    pProperties.pScore = 0;
    // Puts pStart back to Null as well, so a start mode must be chosen after the reset.
    pGame = stGame{};
    pAssists = stAssists{};
}

void clGameData::mInitiate() {
    if (tj::world().application().platform == tj::PlatformKind::Android) {
        pLocalization.pCountry = clAndroidTools::mGetAndroidLocaleCountryCode();
        pLocalization.pLanguage = clAndroidTools::mGetAndroidLocaleLanguageCode();
    }
    pLocalization.pLanguageIdx = cLANGUAGE_IDX_EN;
}
