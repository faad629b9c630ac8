#pragma once
// The generated art, named once: every texture tools/gen_art.cpp draws into
// the assets' Textures/ folder. The generator draws exactly these, the game
// and the tests load them by these names, and the build reads this file for
// the list of files it makes: every quoted word (lower-case letters, digits
// and underscores) on a line that is not a comment is a texture name.

#include <array>
#include <cstddef>
#include <string_view>

namespace textures {

// The board and its inlay grid.
inline constexpr std::string_view kBoard = "board";
inline constexpr std::string_view kGrid = "grid";
// The glow behind a peg that can move, the ring over a hole it can reach.
inline constexpr std::string_view kHighlight = "highlight";
inline constexpr std::string_view kHighlightTarget = "highlight_target";
// The particles of a taken peg.
inline constexpr std::string_view kChip = "chip";
inline constexpr std::string_view kSpark = "spark";

// The six looks of each piece set (0: glossy marbles, 1: turned pegs), in
// the order of the game's look indices: empty idle, valid, invalid; full
// idle, valid, invalid.
inline constexpr std::array<std::array<std::string_view, 6>, 2> kLooks = {{
    {"set0_empty_idle", "set0_empty_valid", "set0_empty_invalid", "set0_full_idle", "set0_full_valid",
     "set0_full_invalid"},
    {"set1_empty_idle", "set1_empty_valid", "set1_empty_invalid", "set1_full_idle", "set1_full_valid",
     "set1_full_invalid"},
}};

// The menu screens, the in-game display and the splash (tools/art_screens.cpp).
inline constexpr std::string_view kScreenButton = "screen_button";
inline constexpr std::string_view kScreenButtonRound = "screen_button_round";
inline constexpr std::string_view kScreenPanel = "screen_panel";
inline constexpr std::string_view kScreenPanelTall = "screen_panel_tall";
inline constexpr std::string_view kScreenTitlePlaque = "screen_title_plaque";
inline constexpr std::string_view kScreenIconSound = "screen_icon_sound";
inline constexpr std::string_view kScreenIconMusic = "screen_icon_music";
inline constexpr std::string_view kScreenStar = "screen_star";
inline constexpr std::string_view kScreenTutorialBack = "screen_tutorial_back";
inline constexpr std::string_view kScreenTutorialArc = "screen_tutorial_arc";
inline constexpr std::string_view kScreenArrowDown = "screen_arrow_down";
inline constexpr std::string_view kScreenChartBar = "screen_chart_bar";
inline constexpr std::string_view kScreenChartTrack = "screen_chart_track";
inline constexpr std::string_view kHudBar = "hud_bar";
inline constexpr std::string_view kIconRestart = "icon_restart";
inline constexpr std::string_view kIconPause = "icon_pause";
// The assists: their two buttons, the sign of whether a win is still
// possible, and the plaque of the display's notice.
inline constexpr std::string_view kIconUndo = "icon_undo";
inline constexpr std::string_view kIconHint = "icon_hint";
inline constexpr std::string_view kHudSignCanWin = "hud_sign_can_win";
inline constexpr std::string_view kHudSignNoWin = "hud_sign_no_win";
inline constexpr std::string_view kHudNotice = "hud_notice";
inline constexpr std::string_view kSplash = "splash";
inline constexpr std::array<std::string_view, 22> kScreenArt = {
    kScreenButton, kScreenButtonRound, kScreenPanel, kScreenPanelTall, kScreenTitlePlaque, kScreenIconSound,
    kScreenIconMusic, kScreenStar, kScreenTutorialBack, kScreenTutorialArc, kScreenArrowDown, kScreenChartBar,
    kScreenChartTrack, kHudBar, kIconRestart, kIconPause, kIconUndo, kIconHint, kHudSignCanWin, kHudSignNoWin,
    kHudNotice, kSplash
};

// The popups and the focus ring (tools/art_ui.cpp).
inline constexpr std::string_view kUiPopupPanel = "ui_popup_panel";
inline constexpr std::string_view kUiPopupPanelTall = "ui_popup_panel_tall";
inline constexpr std::string_view kUiButtonPrimary = "ui_button_primary";
inline constexpr std::string_view kUiButtonSecondary = "ui_button_secondary";
inline constexpr std::string_view kUiButtonPrimaryNarrow = "ui_button_primary_narrow";
inline constexpr std::string_view kUiButtonSecondaryNarrow = "ui_button_secondary_narrow";
inline constexpr std::string_view kUiIconStar = "ui_icon_star";
inline constexpr std::string_view kUiIconSpinner = "ui_icon_spinner";
inline constexpr std::string_view kUiPopupPuck = "ui_popup_puck";
inline constexpr std::string_view kUiPopupShadow = "ui_popup_shadow";
// The keyboard's focus ring: round (holes, round buttons) and wide (buttons).
inline constexpr std::string_view kFocusRing = "focus_ring";
inline constexpr std::string_view kFocusRingWide = "focus_ring_wide";
inline constexpr std::array<std::string_view, 12> kPopupArt = {
    kUiPopupPanel, kUiPopupPanelTall, kUiButtonPrimary, kUiButtonSecondary, kUiButtonPrimaryNarrow,
    kUiButtonSecondaryNarrow, kUiIconStar, kUiIconSpinner, kUiPopupPuck, kUiPopupShadow, kFocusRing, kFocusRingWide
};

// Every texture above, in the generator's order.
inline constexpr std::size_t kCount = 6 + kLooks.size() * kLooks[0].size() + kScreenArt.size() + kPopupArt.size();
inline constexpr std::array<std::string_view, kCount> kAll = [] {
    std::array<std::string_view, kCount> all{};
    std::size_t n = 0;
    for (std::string_view name : {kBoard, kGrid}) all[n++] = name;
    for (const auto& set : kLooks)
        for (std::string_view name : set) all[n++] = name;
    for (std::string_view name : {kHighlight, kHighlightTarget, kChip, kSpark}) all[n++] = name;
    for (std::string_view name : kScreenArt) all[n++] = name;
    for (std::string_view name : kPopupArt) all[n++] = name;
    if (n != all.size()) throw "kCount counts other names";
    return all;
}();

}  // namespace textures
