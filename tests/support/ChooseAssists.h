#pragma once
// Turns assists on or off for the games a test starts from here on, as the
// player's choice in Options does: the one place tests choose them.

#include "core/clGameData.h"
#include "core/clGameRefs.h"
#include "flow/clGameManager.h"

namespace tjtest {

// After the boot (the game manager must exist).
inline void chooseAssists(const clGameData::stAssists& aAssists) {
    if (clGameManager* game = clGameRefs::pGameManager.get()) game->pAssistSettings = aAssists;
}

}  // namespace tjtest
