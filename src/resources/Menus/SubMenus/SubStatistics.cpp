// "Menus/SubMenus/SubStatistics": the statistics on a tall walnut panel.
// Six figures in two rows of three (the number large, its name under it),
// the line about games with an assist beside a star, and the chart: one
// line per result, its number of pegs, a honey bar in a sunk groove and the
// count; then back.
//
// The content comes in from the right and leaves to the right, as the
// options do.

#include <utility>

#include "menus/clSubStatistics.h"
#include "platform/Render.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "resources/Menus/SubMenus/ScreenKit.h"

namespace {

constexpr float kFigureColumn = 1.3f;
constexpr float kChartTop = 0.45f;
constexpr float kChartStep = 0.265f;
constexpr float kTrackLeft = -1.5f;
constexpr float kTrackWidth = 2.72f;
constexpr float kBarInset = 0.03f;

// A figure: aText names it under its number; the objects are named after aName.
tj::TextLabel& addFigure(tj::SceneObject& aContent, const std::string& aName, const std::string& aText, int aIndex) {
    using namespace screens;
    const float x = static_cast<float>(aIndex % 3 - 1) * kFigureColumn;
    const float y = aIndex < 3 ? 3.05f : 2.15f;
    addLabel(aContent, aName + "Name", aText, glm::vec3(x, y - 0.37f, -0.05f), 0.2f, kCreamSoft);
    tj::TextLabel& value = addLabel(aContent, aName + "Value", "0", glm::vec3(x, y, -0.05f), 0.44f, kCream);
    value.bold = true;
    return value;
}

}  // namespace

TJ_TEMPLATE("Menus/SubMenus/SubStatistics", root) {
    using namespace screens;
    auto [screen, content] = addMenuScreen<clSubStatistics>(root, "Statistics", glm::vec3(9.0f, 0.0f, 0.0f));
    addCaptionedPanel(content, glm::vec3(0.0f, 0.05f, 0.0f), glm::vec2(4.3f, 8.6f), "Statistics", 3.75f, 0.56f);

    const std::pair<const char*, const char*> figures[clSubStatistics::FIG_COUNT] = {
        {"Played", "Played"}, {"Won", "Won"},          {"Fewest", "Fewest left"},
        {"Run", "Current run"}, {"BestRun", "Best run"}, {"Unfinished", "Unfinished"}};
    for (int i = 0; i < clSubStatistics::FIG_COUNT; ++i) {
        const auto& [name, text] = figures[i];
        screen.txtFigures[static_cast<size_t>(i)] = &addFigure(content, name, text, i);
    }

    // Games with an assist are counted apart; the star marks them.
    tj::SceneObject& star = addNode(content, "AssistedMark", glm::vec3(-1.66f, 1.3f, -0.05f));
    addSprite(star, "screen_star", glm::vec2(0.3f), kHoney);
    tj::TextLabel& assisted = addLabel(content, "Assisted", "", glm::vec3(-1.42f, 1.3f, -0.05f), 0.21f, kCreamSoft);
    assisted.anchor = tj::TextAnchor::MiddleLeft;
    assisted.alignment = tj::TextAlignment::Left;
    screen.txtAssisted = &assisted;

    addLabel(content, "ChartCaption", "Pegs left when a game ended", glm::vec3(0.0f, 0.82f, -0.05f), 0.22f,
             kCreamSoft);
    screen.pBarMaxWidth = kTrackWidth - 2.0f * kBarInset;
    screen.pBarMinWidth = 0.06f;
    tj::SceneObject& chart = addNode(content, "Chart", glm::vec3(0.0f));
    for (int i = 0; i < clPlayerRecords::cRESULT_COUNT; ++i) {
        const int pegs = clPlayerRecords::cRESULT_MIN + i;
        const float y = kChartTop - static_cast<float>(i) * kChartStep;
        tj::SceneObject& line = addNode(chart, "Result" + std::to_string(pegs), glm::vec3(0.0f, y, 0.0f));
        // The win stands out in honey.
        const bool win = pegs == clPlayerRecords::cRESULT_MIN;
        tj::TextLabel& number = addLabel(line, "Pegs", std::to_string(pegs),
                                         glm::vec3(kTrackLeft - 0.12f, 0.0f, -0.05f), 0.21f, win ? kHoney : kCreamSoft);
        number.anchor = tj::TextAnchor::MiddleRight;
        number.alignment = tj::TextAlignment::Right;
        number.bold = win;
        tj::SceneObject& track = addNode(line, "Track", glm::vec3(kTrackLeft + kTrackWidth * 0.5f, 0.0f, -0.02f));
        addSprite(track, "screen_chart_track", glm::vec2(kTrackWidth, 0.2f), glm::vec4(0.12f, 0.06f, 0.02f, 0.9f));
        tj::SceneObject& barNode = addNode(line, "Bar", glm::vec3(kTrackLeft + kBarInset, 0.0f, -0.04f));
        tj::SpriteRenderer& bar = addSprite(barNode, "screen_chart_bar", glm::vec2(0.0f, 0.15f), kHoney);
        bar.pivot = glm::vec2(0.0f, 0.5f);
        tj::TextLabel& count = addLabel(line, "Count", "0", glm::vec3(1.86f, 0.0f, -0.05f), 0.21f, kCream);
        count.anchor = tj::TextAnchor::MiddleRight;
        count.alignment = tj::TextAlignment::Right;
        screen.pBars[static_cast<size_t>(i)] = {&bar, &count};
    }

    addButton(content, "BtnBack", "NTF_STATISTICS_BACK_BTN", "Back", glm::vec3(0.0f, -3.5f, 0.0f),
              glm::vec2(2.6f, 0.75f));

    finish(root);
}
