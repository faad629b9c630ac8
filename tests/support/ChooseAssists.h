#pragma once
// Turns assists on or off for the games a test starts from here on, as the
// player's choice in Options does: the one place tests choose them.

#include "core/clGameData.h"
#include "core/clGameRefs.h"
#include "flow/clGameManager.h"
#include "persistence/clPlayerRecords.h"

namespace tjtest {

// After the boot (the game manager must exist). A game takes its assists
// from the player's records when they are there, so the choice goes there too.
inline void chooseAssists(const clGameData::stAssists& aAssists) {
    if (clGameManager* game = clGameRefs::pGameManager.get()) game->pAssistSettings = aAssists;
    if (clPlayerRecords* records = clGameRefs::pPlayerRecords.get()) {
        clPlayerRecords::Settings settings = records->settings();
        settings.assistUndo = aAssists.pUndo;
        settings.assistSolvable = aAssists.pSolvable;
        settings.assistHint = aAssists.pHint;
        records->setSettings(settings);
    }
}

}  // namespace tjtest
