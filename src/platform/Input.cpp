/*
 * Turns each frame's batch of raw events into the touch, mouse and key state that the queries
 * report. beginFrame first ages the previous frame's state, then puts the events held over from
 * last time ahead of the new ones and runs each through apply, which hands it to the mouse or
 * touch code or sets a flag. The mouse and touch code either changes the state, ignores the event
 * or stores it in carried_ for the next call. The queries read what the latest beginFrame left, so
 * it has to run first in a frame.
 */
#include "platform/Input.h"

#include <algorithm>

namespace tj {

namespace {

// getTouch returns a reference, so an index out of range needs an object that outlives the call.
const Touch kNoTouch{};

// Indexed by the numeric value of Key, so the order here must follow the enum.
constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
    "", "escape", "p", "left", "right", "up", "down", "enter", "space", "tab", "shift+tab",
};

bool validButton(int button) { return button >= 0 && button < Input::kMouseButtons; }

}  // namespace

std::string_view keyName(Key key) {
    const auto i = static_cast<size_t>(key);
    return i < kKeyNames.size() ? kKeyNames[i] : std::string_view{};
}

bool keyFromName(std::string_view name, Key& out) {
    // Starts at 1 so that an empty name does not match the entry for Other. When nothing matches,
    // out is left untouched.
    for (size_t i = 1; i < kKeyNames.size(); ++i)
        if (kKeyNames[i] == name) {
            out = static_cast<Key>(i);
            return true;
        }
    return false;
}

void Input::beginFrame(std::span<const InputEvent> events) {
    // Last frame's lifts are gone; whoever stays is still until an event says
    // otherwise.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    // Began and Moved must fall back to Stationary here, or a lift carried over from last frame
    // would be held over again. The delta restarts at zero because moves add to it.
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
    down_.fill(false);
    up_.fill(false);
    keysDown_.fill(false);
    focusLost_ = false;

    // Held-over events come first: they happened before this frame's.
    incoming_.clear();
    incoming_.insert(incoming_.end(), carried_.begin(), carried_.end());
    incoming_.insert(incoming_.end(), events.begin(), events.end());
    // Emptied after the copy and before the loop below, because apply appends to carried_ while
    // incoming_ is being walked.
    carried_.clear();
    waitingFingers_.clear();
    mouseWaits_ = false;

    for (const InputEvent& e : incoming_) apply(e);
}

void Input::apply(const InputEvent& e) {
    switch (e.type) {
        case InputEvent::Type::MouseMove:
        case InputEvent::Type::MouseDown:
        case InputEvent::Type::MouseUp:
            applyMouse(e);
            break;
        case InputEvent::Type::TouchDown:
        case InputEvent::Type::TouchMove:
        case InputEvent::Type::TouchUp:
        case InputEvent::Type::TouchCancel:
            applyTouch(e);
            break;
        case InputEvent::Type::KeyDown:
            if (static_cast<size_t>(e.key) < keysDown_.size()) keysDown_[static_cast<size_t>(e.key)] = true;
            break;
        case InputEvent::Type::FocusLost:
            focusLost_ = true;
            break;
    }
}

void Input::applyMouse(const InputEvent& e) {
    // One flag covers all buttons and the moves too, so a held-over click is not overtaken by a
    // later position.
    if (mouseWaits_) {
        carried_.push_back(e);
        return;
    }
    if (e.type != InputEvent::Type::MouseMove) {
        if (!validButton(e.button)) return;
        const auto b = static_cast<size_t>(e.button);
        if (down_[b] || up_[b]) {
            // This button already changed this frame; keep the second change
            // (and every mouse event after it) for the next frame.
            mouseWaits_ = true;
            carried_.push_back(e);
            return;
        }
        if (e.type == InputEvent::Type::MouseDown) {
            if (!held_[b]) {
                held_[b] = true;
                down_[b] = true;
            }
        } else {
            // Returns before the position is stored, so an ignored up does not move the mouse. A
            // repeated down, by contrast, still does.
            if (!held_[b]) return;
            held_[b] = false;
            up_[b] = true;
        }
    }
    mouse_ = e.position;
}

Touch* Input::findTouch(int fingerId) {
    for (Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

bool Input::fingerWaits(int fingerId) const {
    return std::find(waitingFingers_.begin(), waitingFingers_.end(), fingerId) != waitingFingers_.end();
}

void Input::applyTouch(const InputEvent& e) {
    if (fingerWaits(e.fingerId)) {
        carried_.push_back(e);
        return;
    }
    // Marks the finger as well as storing the event, so that its later events this frame queue up
    // behind this one in order.
    auto wait = [&] {
        waitingFingers_.push_back(e.fingerId);
        carried_.push_back(e);
    };
    // The delta is taken before the position is overwritten, and sums over the frame: x going from
    // 10 to 14 to 20 gives 10. A touch that began this frame keeps a zero delta.
    auto moveTo = [&](Touch& t) {
        if (t.phase != TouchPhase::Began) t.deltaPosition += e.position - t.position;
        t.position = e.position;
    };

    Touch* t = findTouch(e.fingerId);
    const bool lifted = t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled);
    if (lifted) {
        // The finger lifted this frame; whatever comes next is news for the
        // next frame.
        wait();
        return;
    }

    switch (e.type) {
        case InputEvent::Type::TouchDown:
            if (t) {
                moveTo(*t);
                if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
                return;
            }
            // Appending keeps the touches in the order they went down. It may also move the
            // vector's storage, so pointers from findTouch do not outlive it.
            touches_.push_back(Touch{e.fingerId, TouchPhase::Began, e.position, glm::vec2(0.0f)});
            return;
        case InputEvent::Type::TouchMove:
            if (!t) return;
            moveTo(*t);
            if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
            return;
        case InputEvent::Type::TouchUp:
        case InputEvent::Type::TouchCancel:
            if (!t) return;
            // A down and an up arriving together show as Began in this frame and Ended in the
            // next, and the touch is gone in the third.
            if (t->phase != TouchPhase::Stationary) {
                // Began or Moved this frame: let that phase be seen first.
                wait();
                return;
            }
            // The lift brings its own position, so a touch can end with a nonzero delta.
            moveTo(*t);
            t->phase = e.type == InputEvent::Type::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
            return;
        default:
            return;
    }
}

const Touch& Input::getTouch(int index) const {
    if (index < 0 || index >= touchCount()) return kNoTouch;
    return touches_[static_cast<size_t>(index)];
}

bool Input::getMouseButton(int button) const {
    return validButton(button) && held_[static_cast<size_t>(button)];
}

bool Input::getMouseButtonDown(int button) const {
    return validButton(button) && down_[static_cast<size_t>(button)];
}

bool Input::getMouseButtonUp(int button) const {
    return validButton(button) && up_[static_cast<size_t>(button)];
}

namespace {
bool followsLeftButton(std::string_view name) { return name == "Fire1" || name == "Track"; }
}  // namespace

bool Input::getButton(std::string_view name) const { return followsLeftButton(name) && getMouseButton(0); }
bool Input::getButtonDown(std::string_view name) const { return followsLeftButton(name) && getMouseButtonDown(0); }
bool Input::getButtonUp(std::string_view name) const { return followsLeftButton(name) && getMouseButtonUp(0); }

}  // namespace tj
