// SDL events as the game's input: pixels of the renderer's output with the
// origin at the bottom-left, synthetic copies dropped. SDL has no cancelled
// touch, so TouchCancel never comes from here.

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "backends/sdl/SdlInput.h"

namespace {

using Type = tj::InputEvent::Type;

// Builds a press or release, with `type` choosing which. The event is zeroed first, so a field not
// set here reads as zero. `which` names the mouse: the default 0 stands for an ordinary one, while
// SDL_TOUCH_MOUSEID marks the copy SDL makes from a touch.
SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

// Leaves `motion.state` at zero, so the move has no button held; drag() builds on this and fills
// that field in.
SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}

// Unlike the mouse helpers, x and y are fractions of the window from 0 to 1, counted from the
// top-left, as SDL reports fingers. The default device only has to differ from SDL_MOUSE_TOUCHID,
// which marks a touch SDL made from the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 3) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Always a key going down. A nonzero `repeat` marks the auto-repeat of a held key, and `mod`
// carries the modifiers, which is how Shift+Tab is told from Tab.
SDL_Event key(SDL_Keycode sym, Uint8 repeat = 0, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

// Mouse positions are scaled by output over window after adding half a point, then y is flipped:
// (10, 20) at scale 2 gives x = 10.5 * 2 = 21 and y = 720 - 20.5 * 2 = 679. Fingers get no
// half-point step, since their fractions multiply the output size directly: (0.25, 0.75) gives 135
// and 720 - 540 = 180.
TEST(SdlInput, MapsMouseAndTouchToBottomLeftPixels) {
    const glm::ivec2 hiDpiWindow{270, 360}, hiDpiOutput{540, 720};  // 2 pixels a point
    const glm::ivec2 plain{540, 720};
    struct Case {
        std::string name;
        SDL_Event event;
        glm::ivec2 window, output;
        Type type;
        int button, finger;
        glm::vec2 position;
    };
    // Buttons are renumbered on the way: left, right and middle become 0, 1 and 2, whereas SDL
    // counts left, middle, right from 1. The last finger row sits on the very edge, so its
    // position equals the output size, one past the last pixel's index.
    const Case cases[] = {
        // A point covers 2 x 2 pixels: the game gets their centre.
        {"left down, high DPI", mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20), hiDpiWindow, hiDpiOutput,
         Type::MouseDown, 0, 0, {21.0f, 679.0f}},
        {"right up at the top-left", mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 0, 0), hiDpiWindow,
         hiDpiOutput, Type::MouseUp, 1, 0, {1.0f, 719.0f}},
        {"middle down, no scaling", mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 10, 20), plain, plain,
         Type::MouseDown, 2, 0, {10.5f, 699.5f}},
        {"move to the bottom-right", mouseMotion(269, 359), hiDpiWindow, hiDpiOutput, Type::MouseMove, 0, 0,
         {539.0f, 1.0f}},
        // A minimised window reports no size: positions pass unscaled.
        {"move, empty window", mouseMotion(4, 5), {0, 0}, plain, Type::MouseMove, 0, 0, {4.5f, 714.5f}},
        {"finger down", finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f), hiDpiWindow, hiDpiOutput, Type::TouchDown, 0, 7,
         {135.0f, 180.0f}},
        {"finger motion", finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f), hiDpiWindow, hiDpiOutput, Type::TouchMove, 0, 7,
         {270.0f, 360.0f}},
        {"finger up", finger(SDL_FINGERUP, 2, 1.0f, 0.0f), plain, plain, Type::TouchUp, 0, 2, {540.0f, 720.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tj::InputEvent out;
        out.fingerId = 99;  // stale fields must not leak through
        // An assertion that ends the test, because the fields below mean something only when the
        // event was mapped.
        ASSERT_TRUE(tj::mapSdlEvent(c.event, c.window, c.output, out));
        EXPECT_EQ(out.type, c.type);
        EXPECT_EQ(out.button, c.button);
        EXPECT_EQ(out.fingerId, c.finger);
        EXPECT_FLOAT_EQ(out.position.x, c.position.x);
        EXPECT_FLOAT_EQ(out.position.y, c.position.y);
    }
}

TEST(SdlInput, IgnoresSyntheticCopiesAndWhatIsNotPointerInput) {
    const glm::ivec2 size{540, 720};
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // Its sub-event stays zero, which is SDL_WINDOWEVENT_NONE, so this is a window event other
    // than the lost focus that does get through.
    SDL_Event window{};
    window.type = SDL_WINDOWEVENT;
    struct Case {
        std::string name;
        SDL_Event event;
    };
    // The copies must go because SDL also sends the original event; taking both would count one
    // press twice. The auto-repeat rows cover the keys that act once per press; arrows and Tab are
    // treated differently, as the focus test shows.
    const Case cases[] = {
        {"mouse down made from a touch", mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, SDL_TOUCH_MOUSEID)},
        {"mouse up made from a touch", mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 1, SDL_TOUCH_MOUSEID)},
        {"mouse move made from a touch", mouseMotion(1, 1, SDL_TOUCH_MOUSEID)},
        {"touch made from the mouse", finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)},
        {"touch move made from the mouse", finger(SDL_FINGERMOTION, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)},
        {"extra mouse button", mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 1)},
        {"wheel", wheel},
        {"window event", window},
        {"key", key(SDLK_a)},
        {"held escape: auto-repeat", key(SDLK_ESCAPE, 1)},
        {"held enter: auto-repeat", key(SDLK_RETURN, 1)},
        {"held space: auto-repeat", key(SDLK_SPACE, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tj::InputEvent out;
        // Only the result is checked; nothing is expected of `out` after a false.
        EXPECT_FALSE(tj::mapSdlEvent(c.event, size, size, out));
    }
}

TEST(SdlInput, PauseKeysAndLostFocusReachTheGame) {
    const glm::ivec2 size{540, 720};
    // One event is reused for all three calls, so each must overwrite what the previous one left.
    tj::InputEvent out;
    ASSERT_TRUE(tj::mapSdlEvent(key(SDLK_ESCAPE), size, size, out));
    EXPECT_EQ(out.type, tj::InputEvent::Type::KeyDown);
    EXPECT_EQ(out.key, tj::Key::Escape);
    ASSERT_TRUE(tj::mapSdlEvent(key(SDLK_p), size, size, out));
    EXPECT_EQ(out.key, tj::Key::P);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    // Window events are told apart by this sub-event, not by the type alone.
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    ASSERT_TRUE(tj::mapSdlEvent(focus, size, size, out));
    EXPECT_EQ(out.type, tj::InputEvent::Type::FocusLost);
}

TEST(SdlInput, TheKeysThatMoveTheFocusAndPress) {
    const glm::ivec2 size{540, 720};
    struct Case {
        std::string name;
        SDL_Event event;
        tj::Key key;
    };
    // Auto-repeat passes for Down and Tab, so holding them keeps moving the focus. Either Shift
    // key turns Tab into BackTab, so both modifier bits are tried.
    const Case cases[] = {
        {"left", key(SDLK_LEFT), tj::Key::Left},
        {"right", key(SDLK_RIGHT), tj::Key::Right},
        {"up", key(SDLK_UP), tj::Key::Up},
        {"down", key(SDLK_DOWN), tj::Key::Down},
        {"held down walks on", key(SDLK_DOWN, 1), tj::Key::Down},
        {"return", key(SDLK_RETURN), tj::Key::Enter},
        {"keypad enter", key(SDLK_KP_ENTER), tj::Key::Enter},
        {"space", key(SDLK_SPACE), tj::Key::Space},
        {"tab", key(SDLK_TAB), tj::Key::Tab},
        {"held tab walks on", key(SDLK_TAB, 1), tj::Key::Tab},
        {"shift+tab", key(SDLK_TAB, 0, KMOD_LSHIFT), tj::Key::BackTab},
        {"right shift+tab", key(SDLK_TAB, 0, KMOD_RSHIFT), tj::Key::BackTab},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tj::InputEvent out;
        ASSERT_TRUE(tj::mapSdlEvent(c.event, size, size, out));
        EXPECT_EQ(out.type, tj::InputEvent::Type::KeyDown);
        EXPECT_EQ(out.key, c.key);
    }
}

// `buttons` is a mask of the buttons held during the move, such as SDL_BUTTON_LMASK, not a button
// number. Masks can be combined, and 0 means hovering.
SDL_Event drag(int x, int y, Uint32 buttons) {
    SDL_Event e = mouseMotion(x, y);
    e.motion.state = buttons;
    return e;
}

// Played as a handheld, the mouse is a finger: the left button's press,
// drag and release are its touch; the rest of the mouse is nothing, and
// real fingers and keys stay what they are.
TEST(SdlInput, AsAHandheldTheMouseIsTheFirstFinger) {
    // Window and output match, so the scale is 1 and only the half pixel and the flip remain: (30,
    // 40) becomes (30.5, 720 - 40.5 = 679.5).
    const glm::ivec2 size{540, 720};
    const int mouse = tj::kMouseFingerId;
    struct Case {
        std::string name;
        SDL_Event event;
        bool seen;
        Type type;
        int finger;
        glm::vec2 position;
    };
    // A drag counts when the left bit is set, whatever else is held. In rows with `seen` false,
    // the type, finger and position are fillers that are never compared. The mouse copy of a touch
    // is still dropped here, or one real touch would arrive as two fingers.
    const Case cases[] = {
        {"left press", mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20), true, Type::TouchDown, mouse,
         {10.5f, 699.5f}},
        {"drag with the left button", drag(30, 40, SDL_BUTTON_LMASK), true, Type::TouchMove, mouse, {30.5f, 679.5f}},
        {"drag with left and right", drag(30, 40, SDL_BUTTON_LMASK | SDL_BUTTON_RMASK), true, Type::TouchMove, mouse,
         {30.5f, 679.5f}},
        {"left release", mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 50, 60), true, Type::TouchUp, mouse,
         {50.5f, 659.5f}},
        {"hover", drag(30, 40, 0), false, Type::MouseMove, 0, {}},
        {"drag with the right button only", drag(30, 40, SDL_BUTTON_RMASK), false, Type::MouseMove, 0, {}},
        {"right press", mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1), false, Type::MouseMove, 0, {}},
        {"middle release", mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 1, 1), false, Type::MouseMove, 0, {}},
        {"mouse made from a touch", mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, SDL_TOUCH_MOUSEID), false,
         Type::MouseMove, 0, {}},
        {"a real finger", finger(SDL_FINGERDOWN, 2, 0.5f, 0.25f), true, Type::TouchDown, 2, {270.0f, 540.0f}},
        {"escape", key(SDLK_ESCAPE), true, Type::KeyDown, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tj::InputEvent out;
        out.button = 7;  // stale fields must not leak through
        // The device type is what turns the mouse into a finger; the tests above leave it out and
        // get mouse events.
        ASSERT_EQ(tj::mapSdlEvent(c.event, size, size, out, tj::DeviceType::Handheld), c.seen);
        if (!c.seen) continue;
        EXPECT_EQ(out.type, c.type);
        // Zero for every mapped row, including the key, so the 7 set above must have been cleared.
        EXPECT_EQ(out.button, 0);
        EXPECT_EQ(out.fingerId, c.finger);
        EXPECT_FLOAT_EQ(out.position.x, c.position.x);
        EXPECT_FLOAT_EQ(out.position.y, c.position.y);
    }
}

}  // namespace
