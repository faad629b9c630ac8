#pragma once
// What a player sees, read from the running game: the board, where its holes
// and the buttons of the screen on show are on the screen. Autoplay and the
// end-to-end tests press what they find here through the real input path.

#include <cstdint>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

class clEngine;
class clSubMenu;

namespace tj::probe {

// The engine of the game in progress, or null between games.
clEngine* engine();
// The board as the solver reads it: bit id set for a hole with a peg.
uint32_t board(const clEngine& engine);
// Where a hole is on the screen, through the main camera.
std::optional<glm::vec2> holeOnScreen(int hole);
// The screen on show when it is the one asked for and the menus are idle.
clSubMenu* screenOnShow(int index);
// Where the button of the screen on show (or of its popups) that posts
// `notification` on release is, through the menu camera.
std::optional<glm::vec2> buttonOnScreen(const char* notification);

// Where a button of the in-game display ("BtRestart", "BtPause") is.
std::optional<glm::vec2> hudButtonOnScreen(const char* name);

// Watches a button's screen position frame by frame: it is ready for a
// press once it has stood still for kRestFrames frames (its screen has
// sprung in).
class StillButton {
public:
    static constexpr int kRestFrames = 6;
    // This frame's position; answers whether it has come to rest.
    bool settled(glm::vec2 at);
    void reset() { *this = StillButton(); }

private:
    glm::vec2 last_{-1.0f};
    int still_ = 0;
};

// The text an end screen shows (the victory label's, or the game-over
// message) once that screen is on show and idle.
std::optional<std::string> endScreenText(int index);

}  // namespace tj::probe
