#pragma once
// The whole game run by the real driver on the headless backend, a frame at
// a time, played as a player would: buttons pressed where the menu camera
// shows them once their screen has come to rest, holes clicked (or touched)
// where the main camera shows them, keys and focus loss as the window sends
// them.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/Driver.h"
#include "platform/Input.h"

namespace tjtest {

class GameSession {
public:
    // A save folder of its own, named by the test and `name`, emptied first
    // unless `keepSave` (a second run of the same player).
    explicit GameSession(const std::string& name, tj::DeviceType device = tj::DeviceType::Desktop,
                         bool keepSave = false, glm::ivec2 screen = {768, 1024});
    // The same, with the run's options changed by `configure` before the
    // driver starts (a record file, scripted input); start() may fail then,
    // which started() tells.
    GameSession(const std::string& name, const std::function<void(tj::Options&)>& configure);
    ~GameSession();

    static std::filesystem::path saveDirFor(const std::string& name);

    tj::World& world() { return driver_->world(); }
    const std::filesystem::path& saveDir() const { return save_; }
    std::vector<uint8_t> saved(const std::string& file) const;

    // One frame with these events after the backend's.
    void frame(const std::vector<tj::InputEvent>& events = {});
    void frames(int n);
    // The screen takes this size from the next frame on (a window resized,
    // a phone turned, a browser's bar shown or hidden).
    void resize(glm::ivec2 screen);
    // Runs frames until `done` holds (checked after each); false when it
    // did not within `budget` frames.
    bool until(const std::function<bool()>& done, int budget = 1200);

    // Boots to the main menu, idle and at rest.
    bool boot();
    // The screen `index` on show and at rest.
    bool atScreen(int index, int budget = 1200);
    // Presses and releases (the next frame) the button that posts
    // `notification`, once it has stood still for a few frames.
    bool press(const char* notification, int budget = 600);
    // A press at a screen point, released the next frame.
    void tap(glm::vec2 at);
    // Clicks (or touches) a hole of the board.
    bool clickHole(int hole);
    void key(tj::Key key);
    void loseFocus();
    // Plays scripted input (docs/scripted-input.md) whose frame 0 is the
    // next frame, through its last event's frame; false, with the parse
    // error reported, when the text does not parse.
    bool script(std::string_view text);
    // From the main menu: Play, the tutorial's Go when it shows, and the
    // board as soon as it takes input.
    bool startGame();
    // Plays the board to its end: won, or lost.
    bool playToEnd(bool win);

    int64_t framesRun() const { return driver_->framesRun(); }
    bool started() const { return started_; }
    tj::Driver& driver() { return *driver_; }

private:
    tj::InputEvent at(tj::InputEvent::Type mouse, tj::InputEvent::Type touch, glm::vec2 where) const;

    std::filesystem::path save_;
    tj::DeviceType device_;
    std::unique_ptr<tj::Driver> driver_;
    bool started_ = false;
};

}  // namespace tjtest
