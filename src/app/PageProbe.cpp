/*
 * Builds one JSON object describing what the player can press and read, and answers it only when
 * it differs from the last one. The screen, buttons, holes and end text come from tj::probe, the
 * suggested jump from Autoplay. The rest counters and the chosen move live on between calls, so
 * afterFrame() has to run once per frame for the counters to measure frames.
 */
#include "app/PageProbe.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "app/Autoplay.h"
#include "core/clEngine.h"
#include "core/clGameData.h"
#include "menus/clMenuManager.h"
#include "platform/World.h"

namespace tj {

namespace {

struct Screen {
    int index;
    const char* name;
};
constexpr Screen kScreens[] = {
    {clMenuManager::SUB_IDX_MAIN_MENU, "main"}, {clMenuManager::SUB_IDX_OPTIONS, "options"},
    {clMenuManager::SUB_IDX_GAME_OVER, "gameover"}, {clMenuManager::SUB_IDX_VICTORY, "victory"},
    {clMenuManager::SUB_IDX_TUTORIAL, "tutorial"}, {clMenuManager::SUB_IDX_PAUSE, "pause"},
};

// Makes a JSON string. Control characters become four-digit escapes, so a tab (9) ends in 0009;
// the unsigned cast keeps bytes from 0x80 up out of that branch, and UTF-8 text passes unchanged.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Whole pixels: a report that changes only below a pixel is not a change.
std::string point(glm::vec2 at) {
    return "[" + std::to_string(std::lround(at.x)) + "," + std::to_string(std::lround(at.y)) + "]";
}

// The value must already be JSON, so text goes through quoted() first. A size above 1 means a
// field follows the opening brace and a comma is due.
void field(std::string& json, const char* name, const std::string& value) {
    if (json.size() > 1) json += ',';
    json += quoted(name) + ":" + value;
}

}  // namespace

std::string PageProbe::afterFrame(const World& world) {
    std::string json = "{";
    // Stays "none" while the menus are busy or when the active screen is not in the table.
    const char* screen = "none";
    for (const Screen& s : kScreens)
        if (probe::screenOnShow(s.index)) screen = s.name;
    field(json, "screen", quoted(screen));

    const auto button = [&](const char* name, const char* notification, probe::StillButton& still) {
        const std::optional<glm::vec2> at = probe::buttonOnScreen(notification);
        if (!at) {
            // A button that goes away and comes back has to rest for the full count again.
            still.reset();
            return;
        }
        // Still and on the screen: a screen's button may rest outside it
        // before it springs in.
        const glm::vec2 size(world.screenSize());
        const bool onScreen = at->x >= 0.0f && at->y >= 0.0f && at->x < size.x && at->y < size.y;
        // settled() comes first so that it sees off-screen positions too; the other way round, &&
        // would skip it and the count would miss those frames.
        if (still.settled(*at) && onScreen) field(json, name, point(*at));
    };
    button("play", "NTF_BTN_PLAY", play_);
    button("go", "NTF_GO_GAME_BTN", go_);
    button("continue", "NTF_CONTINUE_BTN", continue_);
    if (const auto pause = probe::hudButtonOnScreen("BtPause")) field(json, "pause", point(*pause));

    clEngine* engine = probe::engine();
    // The game's attempt number, saved as the game starts.
    if (engine) field(json, "attempt", std::to_string(clGameData::pProperties.pScore));
    if (engine && engine->pPrgCtrl == clEngine::enPrgCtrl::Process) {
        using P = clEngine::enProcess;
        // Any step other than the two that ask for a hole is reported as "wait".
        const char* turn = engine->pProcess == P::GetSource ? "source" : engine->pProcess == P::GetTarget ? "target" : "wait";
        field(json, "turn", quoted(turn));
        // The next jump of a won game, chosen when the source is asked for
        // and kept while its target is.
        const uint32_t board = probe::board(*engine);
        // Picks again only for a changed board or when the last pick found no move; otherwise the
        // stored pair is reused.
        if (engine->pProcess == P::GetSource && (board != board_ || from_ < 0)) {
            from_ = Autoplay::pickMove(board, Autoplay::Goal::Win, to_);
            board_ = board;
        }
        // With no move from_ is negative, and holeOnScreen() answers nullopt for it.
        const auto from = probe::holeOnScreen(from_), to = probe::holeOnScreen(to_);
        if (from_ >= 0 && from && to) field(json, "move", "{\"from\":" + point(*from) + ",\"to\":" + point(*to) + "}");
    }
    // Only the active index passes screenOnShow(), so at most one of the two adds a text.
    for (const int index : {clMenuManager::SUB_IDX_VICTORY, clMenuManager::SUB_IDX_GAME_OVER})
        if (const auto text = probe::endScreenText(index)) field(json, "text", quoted(*text));
    json += "}";
    // The report holds at least its braces, so an empty answer can only mean that nothing changed.
    if (json == last_) return {};
    last_ = json;
    return json;
}

}  // namespace tj
