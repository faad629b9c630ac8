#pragma once
// The benchmarks' test for the board being played: the game manager runs a
// game and the engine has not reported its end yet.

#include "app/GameProbe.h"
#include "core/clEngine.h"
#include "core/clGameRefs.h"
#include "flow/clGameManager.h"

namespace bench {

inline bool boardInPlay() {
    const clGameManager* game = clGameRefs::pGameManager.get();
    const clEngine* engine = tj::probe::engine();
    return game && engine && game->pPrgCtrl == clGameManager::enPrgCtrl::Game &&
           engine->pPrgCtrl != clEngine::enPrgCtrl::Null;
}

}  // namespace bench
