#pragma once
// The menus' development scene ("Menus"): the start scene's cameras and menu
// manager, with one test screen in place of the game's six. Its buttons open
// an OK popup, a Yes/No/Cancel popup and a waiting popup that closes by
// itself, and switch to a second copy of the screen (the old one slides out
// and is shredded). The last popup result is shown on the screen. Run it
// with `trijump --scene Menus`.

namespace menusscene {

// The test screen's template, under "Menus/SubMenus/".
inline constexpr const char* kScreenTemplate = "DevMenus";
// Paths of its buttons and of the result line below a screen object.
inline constexpr const char* kButtonOk = "MainPivot/BtnOk";
inline constexpr const char* kButtonChoice = "MainPivot/BtnChoice";
inline constexpr const char* kButtonWait = "MainPivot/BtnWait";
inline constexpr const char* kButtonSwitch = "MainPivot/BtnSwitch";
inline constexpr const char* kResultLine = "MainPivot/Result";

// How long the waiting popup stays, seconds.
inline constexpr float kWaitSeconds = 2.0f;

}  // namespace menusscene
