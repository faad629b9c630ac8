/*
 * Prepares the victory screen at start and routes its two buttons to clGameManager. onStart writes
 * the attempts sentence, then looks through the engine's board for the remaining peg and shows it
 * at the same hole of the small triangle.
 */
#include "menus/clSubVictory.h"

#include <utility>

#include "core/clEngine.h"
#include "core/clGameData.h"
#include "core/clGameRefs.h"
#include "flow/clGameManager.h"
#include "platform/Render.h"
#include "util/clAuxFunctions.h"

void clSubVictory::NTF_GO_MENU_BTN() { mLeaveMenus(&clGameManager::mEventBtMenu); }

void clSubVictory::NTF_RETRY_BTN() { mLeaveMenus(&clGameManager::mEventBtPlayAgain); }

std::string clSubVictory::mAttemptsText(int aAttempts) {
    const std::string text = "You solved the triangle in " + std::to_string(aAttempts) +
                             (aAttempts == 1 ? " attempt!" : " attemps!");
    return clAuxFunctions::mBoxStringAtCharCount(23, text);
}

void clSubVictory::onStart() {
    if (pAttempts) pAttempts->text = mAttemptsText(clGameData::pProperties.pScore);
    // The template puts the peg in hole 0; it moves to where the game ended.
    const clEngine* engine = clGameRefs::pEngine ? clGameRefs::pEngine->pScript : nullptr;
    if (!engine) return;
    // Hole 0 is left out because the template already draws the peg there; when no other hole is
    // full, the picture stays as it is.
    for (size_t id = 1; id < pPegs.size(); ++id) {
        const clEngine::stCell& cell = clEngine::cSEL_MATRIX[id];
        if (engine->pGameBoard[static_cast<size_t>(cell.pLin)][static_cast<size_t>(cell.pCol)] != clEngine::cCELL_FULL)
            continue;
        if (pPegs[0] && pPegs[id]) {
            // Swapping both texture and colour trades the looks of the two holes while the sprites
            // keep their places.
            std::swap(pPegs[0]->texture, pPegs[id]->texture);
            std::swap(pPegs[0]->color, pPegs[id]->color);
        }
        return;
    }
}
