#pragma once
// Input as the game reads it each frame: touches with phases, the mouse, the
// named buttons and the device type. Backends hand raw events to the World,
// which feeds them here at step 1 of the frame loop.
//
// Screen pixels, origin at the bottom-left.
//
// Phases: a touch is Began in the frame its finger went down, Moved or
// Stationary while it stays, Ended (or Canceled) in the frame it lifted, and
// gone the frame after. Every phase is seen for at least one frame: a finger
// changes phase at most once a frame, so an event that would change it again
// (a lift after the finger went down or moved in this frame, a new touch on
// a finger that lifted in this frame) waits for the next frame, and the
// finger's later events wait behind it. Moves within one frame merge: the
// touch shows the last position (a touch that began this frame stays Began).
// The mouse buttons work the same way: a click that starts and ends within
// one frame is seen as held for one frame and let go in the next; mouse
// events after a held-over one wait with it, so their order is kept.
// Events for a finger that is not down, or an up of a button not held, are
// ignored; a second down for a finger (or button) already down counts as a
// move.
//
// Steady frames allocate nothing: the event and touch lists are reused.
//
// Named buttons: "Fire1" and "Track" both follow the left mouse button.
//
// Keys and focus: a key press, or the window losing the focus, is seen in
// the frame it arrives in and only then (no held state; the backends hand
// on the system's repeats of the arrows and Tab, none of the others).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace tj {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };
enum class DeviceType : uint8_t { Desktop, Handheld };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
};

// The keys the game answers to; the backends map the rest to Other. BackTab
// is Tab with Shift held. The values are fixed: the web page sends them.
enum class Key : uint8_t {
    Other = 0, Escape = 1, P = 2, Left = 3, Right = 4, Up = 5, Down = 6, Enter = 7, Space = 8, Tab = 9, BackTab = 10
};
inline constexpr size_t kKeyCount = 11;

// The key's name in scripted input ("escape", "left", "shift+tab"), and
// back; Other has none.
std::string_view keyName(Key key);
bool keyFromName(std::string_view name, Key& out);

struct InputEvent {
    enum class Type : uint8_t { MouseMove, MouseDown, MouseUp, TouchDown, TouchMove, TouchUp, TouchCancel, KeyDown, FocusLost };
    Type type = Type::MouseMove;
    int button = 0;      // mouse button: 0 left, 1 right, 2 middle
    int fingerId = 0;    // touches
    glm::vec2 position{0.0f};
    Key key = Key::Other;  // KeyDown
};

class Input {
public:
    static constexpr int kMouseButtons = 3;

    // Step 1 of the frame loop.
    void beginFrame(std::span<const InputEvent> events);

    int touchCount() const { return static_cast<int>(touches_.size()); }
    // Touches in the order their fingers went down. Out of range: a default touch.
    const Touch& getTouch(int index) const;

    bool getMouseButton(int button) const;      // held this frame
    bool getMouseButtonDown(int button) const;  // went down this frame
    bool getMouseButtonUp(int button) const;    // went up this frame
    glm::vec3 mousePosition() const { return {mouse_, 0.0f}; }

    // "Fire1" and "Track"; any other name answers false.
    bool getButton(std::string_view name) const;
    bool getButtonDown(std::string_view name) const;
    bool getButtonUp(std::string_view name) const;

    // Pressed this frame.
    bool getKeyDown(Key key) const { return keysDown_[static_cast<size_t>(key)]; }
    // The window lost the focus this frame.
    bool focusLost() const { return focusLost_; }

    DeviceType deviceType = DeviceType::Desktop;

private:
    void apply(const InputEvent& e);
    void applyMouse(const InputEvent& e);
    void applyTouch(const InputEvent& e);
    Touch* findTouch(int fingerId);
    bool fingerWaits(int fingerId) const;

    std::vector<Touch> touches_;
    std::vector<InputEvent> carried_;   // held over to the next frame
    std::vector<InputEvent> incoming_;  // this frame's: carried first, then new
    std::vector<int> waitingFingers_;   // fingers whose events wait this frame
    bool mouseWaits_ = false;
    glm::vec2 mouse_{0.0f};
    std::array<bool, kMouseButtons> held_{};
    std::array<bool, kMouseButtons> down_{};
    std::array<bool, kMouseButtons> up_{};
    std::array<bool, kKeyCount> keysDown_{};
    bool focusLost_ = false;
};

}  // namespace tj
