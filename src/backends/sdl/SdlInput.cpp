/*
 * Translates one SDL event into at most one game InputEvent, answering false for whatever the game
 * has no use for. Positions come out in output pixels with y counted up from the bottom, while SDL
 * counts down from the top. The desktop mapping runs first; for a handheld its result then goes
 * through a second step that turns the left mouse button into a finger. No state is kept between
 * calls.
 */
#include "backends/sdl/SdlInput.h"

namespace tj {

namespace {

// A mouse point names a window point; the game gets the centre of the
// pixels under it, so the top row is inside the screen like the others.
glm::vec2 mousePixel(int x, int y, glm::ivec2 windowSize, glm::ivec2 outputSize) {
    // A window size of zero on either axis would divide by zero, so the scale falls back to 1.
    const glm::vec2 scale = windowSize.x > 0 && windowSize.y > 0
                                ? glm::vec2(outputSize) / glm::vec2(windowSize)
                                : glm::vec2(1.0f);
    // The half is added before scaling: in a 540x720 window with 1080x1440 output, point (0, 0)
    // becomes (1, 1) and, once flipped, y = 1439. Without it y would be 1440, just above the top
    // row.
    const glm::vec2 top((static_cast<float>(x) + 0.5f) * scale.x, (static_cast<float>(y) + 0.5f) * scale.y);
    return {top.x, static_cast<float>(outputSize.y) - top.y};
}

// SDL gives finger positions as fractions of the window, so the window's size in points is not
// needed: (0.25, 0.25) on 1080x1440 output gives (270, 1080).
glm::vec2 fingerPixel(float x, float y, glm::ivec2 outputSize) {
    const glm::vec2 size(outputSize);
    return {x * size.x, (1.0f - y) * size.y};
}

// The game's order differs from SDL's, which numbers middle before right. Extra buttons give -1,
// which makes mapSdlEvent drop the event.
int mouseButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

Key sdlKey(SDL_Keycode code, Uint16 mod) {
    switch (code) {
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_p: return Key::P;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_SPACE: return Key::Space;
        case SDLK_TAB: return (mod & KMOD_SHIFT) != 0 ? Key::BackTab : Key::Tab;
        default: return Key::Other;
    }
}

bool repeats(Key key) {
    return key == Key::Left || key == Key::Right || key == Key::Up || key == Key::Down || key == Key::Tab ||
           key == Key::BackTab;
}

// An event already mapped, with the mouse as the finger it plays on a
// handheld; anything else passes as it is.
bool mouseAsFinger(const SDL_Event& event, InputEvent& out) {
    switch (out.type) {
        case InputEvent::Type::MouseDown:
        case InputEvent::Type::MouseUp:
            if (out.button != 0) return false;
            out.type = out.type == InputEvent::Type::MouseDown ? InputEvent::Type::TouchDown : InputEvent::Type::TouchUp;
            break;
        case InputEvent::Type::MouseMove:
            // The motion state is a mask of the buttons held. Moving with the left one up is
            // hovering, which a finger cannot do.
            if ((event.motion.state & SDL_BUTTON_LMASK) == 0) return false;
            out.type = InputEvent::Type::TouchMove;
            break;
        default:
            return true;
    }
    out.button = 0;
    // Down, move and up share this id, so the game can follow them as one finger.
    out.fingerId = kMouseFingerId;
    return true;
}

}  // namespace

bool mapSdlEvent(const SDL_Event& event, glm::ivec2 windowSize, glm::ivec2 outputSize, InputEvent& out,
                 DeviceType device) {
    // The inner call passes Desktop, so it recurses only once. A right click is mapped and then
    // refused, so `out` may have changed even when the answer is false.
    if (device == DeviceType::Handheld)
        return mapSdlEvent(event, windowSize, outputSize, out, DeviceType::Desktop) && mouseAsFinger(event, out);
    switch (event.type) {
        case SDL_KEYDOWN: {
            const Key key = sdlKey(event.key.keysym.sym, event.key.keysym.mod);
            if (key == Key::Other) return false;
            // Holding an arrow or Tab walks on; holding the others does
            // nothing more.
            if (event.key.repeat && !repeats(key)) return false;
            out = {};
            out.type = InputEvent::Type::KeyDown;
            out.key = key;
            return true;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return false;
            out = {};
            out.type = InputEvent::Type::FocusLost;
            return true;
        case SDL_MOUSEMOTION:
            // SDL also makes mouse events out of touches. The finger events arrive themselves, so
            // taking both would report one touch twice.
            if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
            out = {};
            out.type = InputEvent::Type::MouseMove;
            out.position = mousePixel(event.motion.x, event.motion.y, windowSize, outputSize);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return false;
            const int button = mouseButton(event.button.button);
            if (button < 0) return false;
            out = {};
            out.type = event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
            out.button = button;
            out.position = mousePixel(event.button.x, event.button.y, windowSize, outputSize);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            // The reverse case: touches SDL made from the mouse, already handled as mouse events.
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
            out = {};
            out.type = event.type == SDL_FINGERDOWN     ? InputEvent::Type::TouchDown
                       : event.type == SDL_FINGERMOTION ? InputEvent::Type::TouchMove
                                                        : InputEvent::Type::TouchUp;
            // Finger ids are small per-device slot numbers on the systems we run on.
            out.fingerId = static_cast<int>(event.tfinger.fingerId);
            out.position = fingerPixel(event.tfinger.x, event.tfinger.y, outputSize);
            return true;
        default:
            return false;
    }
}

}  // namespace tj
