/*
 * Fills the statistics screen once, at start: onStart fetches the figures, or a default set when
 * there is no records object, and mShow writes them to the labels and bars. Widgets that the
 * template left unset are skipped one by one, so a partial layout still shows the rest.
 */
#include "menus/clSubStatistics.h"

#include <algorithm>

#include "core/clGameRefs.h"
#include "menus/clMenuManager.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"

std::string clSubStatistics::mBestText(int aPegs) { return aPegs > 0 ? std::to_string(aPegs) : "-"; }

std::string clSubStatistics::mAssistedText(int aPlayed, int aWon) {
    if (aPlayed <= 0) return "No game with an assist yet";
    return "With an assist: " + std::to_string(aWon) + " won of " + std::to_string(aPlayed);
}

void clSubStatistics::onStart() {
    const clPlayerRecords* records = clGameRefs::pPlayerRecords.get();
    mShow(records ? records->statistics() : clPlayerRecords::Statistics{});
}

void clSubStatistics::mShow(const clPlayerRecords::Statistics& aStatistics) {
    const clPlayerRecords::Statistics& s = aStatistics;
    // The order must match enFigure, because each string goes to the label with the same index.
    const std::array<std::string, FIG_COUNT> figures = {
        std::to_string(s.gamesPlayed), std::to_string(s.gamesWon),   mBestText(s.bestResult),
        std::to_string(s.currentRun),  std::to_string(s.bestRun),    std::to_string(s.abandoned)};
    for (size_t i = 0; i < figures.size(); ++i)
        if (txtFigures[i]) txtFigures[i]->text = figures[i];
    if (txtAssisted) txtAssisted->text = mAssistedText(s.assistedPlayed, s.assistedWon);

    const int32_t most = *std::max_element(s.results.begin(), s.results.end());
    for (size_t i = 0; i < pBars.size(); ++i) {
        const int32_t n = s.results[i];
        if (pBars[i].count) pBars[i].count->text = std::to_string(n);
        tj::SpriteRenderer* bar = pBars[i].bar;
        if (!bar) continue;
        // The longest bar is the most frequent result; the rest in proportion.
        const float share = most > 0 ? static_cast<float>(n) / static_cast<float>(most) : 0.0f;
        // With most at 8 and pBarMaxWidth at 4, a count of 2 has share 0.25 and width 1. Narrower
        // results are raised to pBarMinWidth, but a zero count gets no bar at all.
        bar->size.x = n > 0 ? std::max(pBarMinWidth, share * pBarMaxWidth) : 0.0f;
        bar->object().setActive(n > 0);
    }
}

void clSubStatistics::NTF_STATISTICS_BACK_BTN() {
    if (clMenuManager* menus = clMenuManager::GetInstance()) menus->RequestMenuIndex(clMenuManager::SUB_IDX_MAIN_MENU);
}
