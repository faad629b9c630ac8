#pragma once
// The statistics screen: the player's figures (games played and won, the
// fewest pegs left, the runs of wins, games left unfinished), the games
// played with an assist under a mark of their own, and a bar chart of how
// often each result, 1 to 13 pegs left, happened. Reached from the main
// screen; its back button returns there.

#include <array>
#include <string>

#include "menus/clSubMenu.h"
#include "persistence/clPlayerRecords.h"

namespace tj {
class SpriteRenderer;
class TextLabel;
}  // namespace tj

class clSubStatistics : public clSubMenu {
public:
    // The figures in the order of their places on the screen.
    enum enFigure { FIG_PLAYED, FIG_WON, FIG_BEST, FIG_RUN, FIG_BEST_RUN, FIG_UNFINISHED, FIG_COUNT };

    // One line of the chart: the bar (its width shows the count) and the count.
    struct stBar {
        tj::SpriteRenderer* bar = nullptr;
        tj::TextLabel* count = nullptr;
    };

    std::array<tj::TextLabel*, FIG_COUNT> txtFigures{};  // template
    tj::TextLabel* txtAssisted = nullptr;                 // template
    std::array<stBar, clPlayerRecords::cRESULT_COUNT> pBars{};  // template, [0] is 1 peg left
    float pBarMaxWidth = 1.0f;  // template: the longest bar's width
    float pBarMinWidth = 0.0f;  // template: a count above zero shows at least this

    // The fewest pegs left; "-" before any game.
    static std::string mBestText(int aPegs);
    // The line about the games played with an assist.
    static std::string mAssistedText(int aPlayed, int aWon);

    void onStart() override;
    // Shows the figures of aStatistics.
    void mShow(const clPlayerRecords::Statistics& aStatistics);

    void NTF_STATISTICS_BACK_BTN();
    TJ_HANDLERS(clSubStatistics, TJ_HANDLER(clSubStatistics, NTF_STATISTICS_BACK_BTN))
};
