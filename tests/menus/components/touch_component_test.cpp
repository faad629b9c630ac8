// The menu touch component through the real frame loop: finger and mouse
// gestures over an item, what it posts (with its data table), its roll-over
// look, the frozen look of a disabled item, the click sound and the camera
// it maps touches through.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "audio/clSoundManager.h"
#include "menus/clMenuManager.h"
#include "menus/components/clSwipeControl.h"
#include "menus/components/clMenuTouchComponent.h"
#include "menus/components/touch_fixture.h"
#include "platform/Audio.h"

namespace {

using touchtest::Seen;
using touchtest::Stage;
using tj::DeviceType;

// The item built at the origin reaches from -1 to 1 in x and from -0.5 to 0.5 in y, so kOnToo is a
// second point inside it, used for moves that must not press again, while kOff at x = 3 clears
// even the enlarged pressed item, whose half width is 1.1.
const glm::vec2 kOn{0.0f, 0.0f};
const glm::vec2 kOnToo{0.6f, 0.2f};
const glm::vec2 kOff{3.0f, 0.0f};
// Deliberately uneven: the pressed look must multiply this scale to {1.1, 2.2, 1.1}, so code that
// sets a fixed scale instead would be caught.
const glm::vec3 kScale{1.0f, 2.0f, 1.0f};

// Builds one item with two distinct notification names and both data values set. The configure
// callback runs last inside the build bracket, so a test can override any default before the
// item's creation moment. Camera choice, for example, is already settled when this returns.
clMenuTouchComponent& makeItem(Stage& s, const std::string& name, glm::vec3 at,
                               const std::function<void(clMenuTouchComponent&)>& configure = {}) {
    s.t.world.beginBuild();
    tj::SceneObject& o = s.collidable(name, at, {2.0f, 0.5f});
    o.transform().localScale = kScale;  // the collider covers 2 x 1 units
    auto& c = o.addComponent<clMenuTouchComponent>();
    c.touchEventsEnabled = true;
    c.touchDownNotification = "NTF_DOWN";
    c.touchUpNotification = "NTF_UP";
    c.touchNotificationHash = "7";
    c.touchNotificationHash2 = "x";
    if (configure) configure(c);
    s.t.world.endBuild();
    return c;
}

// The tolerance absorbs float rounding in the multiplication. A false result says only that the
// item is not 10 percent larger, not that its scale is back to kScale; tests that need the latter
// compare the scale exactly.
bool pressedLook(const clMenuTouchComponent& c) {
    const glm::vec3 s = c.transform().localScale;
    return glm::all(glm::epsilonEqual(s, kScale * 1.1f, 1e-5f));
}

// One step of a gesture and what must follow it.
enum class Act { Down, Move, Up, Cancel, Idle, ItemAway, ItemHere };
// The expectations hold right after the act. Here posted lists only what this step caused, because
// play empties the recorder after each one. The point is ignored by Idle and ItemAway, and for
// ItemHere it is the item's new position rather than the pointer's.
struct Step {
    Act act;
    glm::vec2 at;
    Seen posted;
    bool pressed;
};
// The device decides whether Down, Move and Up are sent as finger or mouse events, so one table
// can show where the two differ.
struct Gesture {
    const char* name;
    DeviceType device;
    std::vector<Step> steps;
};

// Runs the steps in order on one stage, so finger, button and item position carry over from step
// to step. Each pointer act and Idle runs exactly one frame, which is what lets the table pin a
// change to the frame it happens in.
void play(Stage& s, clMenuTouchComponent& item, const Gesture& g) {
    const bool mouse = g.device == DeviceType::Desktop;
    for (size_t i = 0; i < g.steps.size(); ++i) {
        const Step& st = g.steps[i];
        switch (st.act) {
            case Act::Down: mouse ? s.mouseDown(st.at) : s.fingerDown(st.at); break;
            case Act::Move: mouse ? s.mouseMove(st.at) : s.fingerMove(st.at); break;
            case Act::Up: mouse ? s.mouseUp(st.at) : s.fingerUp(st.at); break;
            // Sent as a finger event whatever the device, so only Handheld gestures use it.
            case Act::Cancel: s.fingerCancel(st.at); break;
            case Act::Idle: s.t.step(1); break;
            // The item moves between frames; no frame runs.
            case Act::ItemAway: item.transform().localPosition = {10.0f, 10.0f, 0.0f}; break;
            case Act::ItemHere: item.transform().localPosition = glm::vec3(st.at, 0.0f); break;
        }
        // Reading the record also clears it, so it has to be read once in every step, even when
        // nothing is expected; otherwise a stray post would be blamed on a later step.
        EXPECT_EQ(s.posted(), st.posted) << g.name << " step " << i;
        EXPECT_EQ(item.isRollOverStateOn, st.pressed) << g.name << " step " << i;
        EXPECT_EQ(pressedLook(item), st.pressed) << g.name << " step " << i;
    }
}

// The table fixes how the two inputs differ. A lifted finger keeps the pressed look through its
// last frame and loses it in the next, while the mouse loses it in the frame of the button up.
// Sliding a finger off lets go without a post, but dragging the held mouse off posts NTF_UP.
TEST(MenuTouchComponent, FingerAndMouseGestures) {
    const Seen down{"NTF_DOWN 7 x"};
    const Seen up{"NTF_UP 7 x"};
    const Seen none{};
    const std::vector<Gesture> gestures = {
        // Release over the item: posted in the ended frame, the look goes a frame later.
        {"finger began and ended on the item", DeviceType::Handheld,
         {{Act::Down, kOn, down, true},
          {Act::Move, kOnToo, none, true},
          {Act::Up, kOnToo, up, true},
          {Act::Idle, kOn, none, false},
          {Act::Idle, kOn, none, false}}},
        {"finger slid off and lifted elsewhere", DeviceType::Handheld,
         {{Act::Down, kOn, down, true}, {Act::Move, kOff, none, false}, {Act::Up, kOff, none, false}}},
        {"finger slid off and back on", DeviceType::Handheld,
         {{Act::Down, kOn, down, true},
          {Act::Move, kOff, none, false},
          {Act::Move, kOn, down, true},
          {Act::Up, kOn, up, true}}},
        // Lifted over an item that came under the resting finger: a press only.
        {"finger first seen ended", DeviceType::Handheld,
         {{Act::Down, kOff, none, false},
          {Act::Idle, kOff, none, false},
          {Act::ItemHere, kOff, none, false},
          {Act::Up, kOff, down, true},
          {Act::Idle, kOff, none, false}}},
        {"finger cancelled", DeviceType::Handheld,
         {{Act::Down, kOn, down, true}, {Act::Cancel, kOn, none, false}, {Act::Idle, kOn, none, false}}},
        {"mouse click", DeviceType::Desktop,
         {{Act::Down, kOn, down, true},
          {Act::Move, kOnToo, none, true},
          {Act::Up, kOnToo, up, false},
          {Act::Idle, kOn, none, false}}},
        // The last held point is still on the item, so leaving it releases.
        {"mouse dragged off with the button held", DeviceType::Desktop,
         {{Act::Down, kOn, down, true}, {Act::Move, kOff, up, false}, {Act::Up, kOff, none, false}}},
        {"item moved away under the held mouse", DeviceType::Desktop,
         {{Act::Down, kOn, down, true}, {Act::ItemAway, kOn, none, true}, {Act::Idle, kOn, none, false},
          {Act::Up, kOn, none, false}}},
    };
    for (const Gesture& g : gestures) {
        // A new stage for each gesture, since some end with the item still pressed.
        Stage s(g.device);
        clMenuTouchComponent& item = makeItem(s, "Item", {0.0f, 0.0f, 0.0f});
        s.t.step(1);
        play(s, item, g);
    }
}

// Separates the roll-over state from its look: the state must switch on in all three cases, but
// the scale may change only when the look is enabled and its type is SCALE.
TEST(MenuTouchComponent, RollOverLookOnlyForTheScaleType) {
    struct Case {
        const char* name;
        bool rollover;
        clMenuTouchComponent::RollOverType type;
        bool look;
    };
    const Case cases[] = {
        {"scale", true, clMenuTouchComponent::SCALE, true},
        {"look switched off", false, clMenuTouchComponent::SCALE, false},
        {"texture type", true, clMenuTouchComponent::TEXTURE, false},
    };
    for (const Case& c : cases) {
        Stage s(DeviceType::Handheld);
        clMenuTouchComponent& item = makeItem(s, "Item", {0.0f, 0.0f, 0.0f}, [&](clMenuTouchComponent& m) {
            m.rolloverEnabled = c.rollover;
            m.rollOverType = c.type;
        });
        s.fingerDown(kOn);
        EXPECT_TRUE(item.isRollOverStateOn) << c.name;
        EXPECT_EQ(pressedLook(item), c.look) << c.name;
        // pressedLook would also be false for some other wrong scale, so an item without the look
        // must match its original scale exactly.
        if (!c.look) {
            EXPECT_EQ(item.transform().localScale, kScale) << c.name;
        }
        s.fingerUp(kOn);
        // The state outlasts the frame in which the finger lifts, so one more frame is needed
        // before it can be seen off.
        s.t.step(1);
        EXPECT_FALSE(item.isRollOverStateOn) << c.name;
        // Exact on purpose: the original scale has to come back unchanged, so repeated presses
        // cannot make the item drift in size.
        EXPECT_EQ(item.transform().localScale, kScale) << c.name;
        // The press and release rules do not depend on the look.
        EXPECT_EQ(s.posted(), (Seen{"NTF_DOWN 7 x", "NTF_UP 7 x"})) << c.name;
    }
}

// On Handheld the mouse is pressed on the item and dragged off, a sequence that posts both
// notifications on Desktop, so silence here shows that the device type rules it out.
TEST(MenuTouchComponent, MouseCountsOnlyOnDesktopFingersEverywhere) {
    {
        Stage s(DeviceType::Handheld);
        clMenuTouchComponent& item = makeItem(s, "Item", {0.0f, 0.0f, 0.0f});
        s.mouseDown(kOn);
        s.mouseMove(kOff);
        s.mouseUp(kOff);
        EXPECT_TRUE(s.posted().empty());
        EXPECT_FALSE(item.isRollOverStateOn);
        EXPECT_FALSE(item.requestWasByMouseClick);
    }
    // The first stage has ended with its scope, so its destructor clears the shared menu camera
    // reference before this stage registers its own camera.
    Stage s(DeviceType::Desktop);
    makeItem(s, "Item", {0.0f, 0.0f, 0.0f});
    s.fingerDown(kOn);
    s.fingerUp(kOn);
    EXPECT_EQ(s.posted(), (Seen{"NTF_DOWN 7 x", "NTF_UP 7 x"}));
}

// The recorder tells two outcomes apart: "-" means the notification carried no table, while
// "<empty>" means the table has the key with an empty string in it.
TEST(MenuTouchComponent, DataTableFollowsTheFirstValue) {
    struct Case {
        const char* hash;
        const char* hash2;
        Seen expected;
    };
    const Case cases[] = {
        {"3", "", {"NTF_DOWN 3 <empty>", "NTF_UP 3 <empty>"}},
        {"", "x", {"NTF_DOWN -", "NTF_UP -"}},  // no data at all, even with a second value
        {"12", "abc", {"NTF_DOWN 12 abc", "NTF_UP 12 abc"}},
    };
    for (const Case& c : cases) {
        Stage s(DeviceType::Handheld);
        makeItem(s, "Item", {0.0f, 0.0f, 0.0f}, [&](clMenuTouchComponent& m) {
            m.touchNotificationHash = c.hash;
            m.touchNotificationHash2 = c.hash2;
        });
        s.fingerDown(kOn);
        s.fingerUp(kOn);
        EXPECT_EQ(s.posted(), c.expected) << c.hash << "/" << c.hash2;
    }
}

// The debug flag takes its own path: it posts although touch events are off, and it sends the
// table even with an empty first value, where a real touch would send none.
TEST(MenuTouchComponent, InspectorTouchUpPostsOnceWithData) {
    Stage s(DeviceType::Desktop);
    clMenuTouchComponent& item = makeItem(s, "Item", {0.0f, 0.0f, 0.0f}, [](clMenuTouchComponent& m) {
        m.touchNotificationHash = "";
        m.touchEventsEnabled = false;
    });
    item.debugTouchUp = true;
    // Two frames, so that a flag left set after the first would show up as a second post.
    s.t.step(2);
    EXPECT_EQ(s.posted(), (Seen{"NTF_UP <empty> x"}));
    EXPECT_FALSE(item.debugTouchUp);
}

// Disabling input mid-press must leave the item as it is: the collider goes off, the lift goes
// unnoticed and neither the state nor the look changes until input is enabled again.
TEST(MenuTouchComponent, DisabledInputFreezesThePressedLook) {
    Stage s(DeviceType::Handheld);
    clMenuTouchComponent& item = makeItem(s, "Item", {0.0f, 0.0f, 0.0f});
    auto* collider = item.object().getComponent<tj::Collider2D>();
    auto* body = item.object().getComponent<tj::Rigidbody2D>();
    ASSERT_TRUE(collider && body);
    EXPECT_TRUE(body->isKinematic);
    s.fingerDown(kOn);
    EXPECT_EQ(s.posted(), (Seen{"NTF_DOWN 7 x"}));

    item.SetInputEnabled(false);
    EXPECT_FALSE(collider->enabled);
    s.fingerUp(kOn);
    // A lifted finger normally drops the look one frame later; waiting longer than that shows the
    // look is really frozen and not just late.
    s.t.step(2);
    EXPECT_TRUE(s.posted().empty());
    EXPECT_TRUE(item.isRollOverStateOn);
    EXPECT_TRUE(pressedLook(item));

    // One level is remembered: back to enabled, and the next frame without a hit releases.
    item.RestorePreviousInputState();
    EXPECT_TRUE(item.isInputEnabled);
    EXPECT_TRUE(collider->enabled);
    // The finger is long gone, so this frame finds no hit and lets go quietly. NTF_UP belongs to a
    // release over the item and is not made up for afterwards.
    s.t.step(1);
    EXPECT_FALSE(item.isRollOverStateOn);
    EXPECT_FALSE(pressedLook(item));
    EXPECT_TRUE(s.posted().empty());
}

// A sound manager with a pool of two sources and three long clips.
clSoundManager& makeSoundManager(Stage& s) {
    tj::SceneObject& o = s.t.world.createObject("SoundManager");
    o.addComponent<tj::AudioSource>();
    o.addComponent<tj::AudioSource>();
    auto& m = o.addComponent<clSoundManager>();
    for (int i = 0; i < 3; ++i) {
        auto clip = std::make_shared<tj::AudioClip>();
        clip->name = "s" + std::to_string(i);
        // Silent samples, but enough of them that a started clip is still playing when the test
        // asks a moment later.
        clip->pcm.assign(48000 * 3, 0);
        m.pSoundList.push_back(clip);
    }
    m.pCapabilities.pSound.pCanPlay = true;
    // This reference is shared by all tests and the stage does not clear it, so the caller has to
    // reset it before its stage ends.
    clGameRefs::pSoundManager = &m;
    return m;
}

// The events switch governs posts and sound together, while the sound does not depend on a press
// notification being named. The pressed look is expected in all four cases.
TEST(MenuTouchComponent, ClickSoundAndEventSwitch) {
    struct Case {
        const char* name;
        bool events;
        bool sound;
        const char* downName;
        bool plays;
        Seen posted;
    };
    const Case cases[] = {
        {"events and sound", true, true, "NTF_DOWN", true, {"NTF_DOWN 7 x", "NTF_UP 7 x"}},
        {"sound without a press notification", true, true, "", true, {"NTF_UP 7 x"}},
        {"no sound", true, false, "NTF_DOWN", false, {"NTF_DOWN 7 x", "NTF_UP 7 x"}},
        // The look still works, but nothing is posted and nothing plays.
        {"events off", false, true, "NTF_DOWN", false, {}},
    };
    for (const Case& c : cases) {
        Stage s(DeviceType::Handheld);
        clSoundManager& sound = makeSoundManager(s);
        clMenuTouchComponent& item = makeItem(s, "Item", {0.0f, 0.0f, 0.0f}, [&](clMenuTouchComponent& m) {
            m.touchEventsEnabled = c.events;
            m.soundOnTouchDown = c.sound;
            m.touchDownNotification = c.downName;
            // Not the first clip, so the checks on clips 2 and 0 show that the ID picks the sound.
            m.touchDownSoundID = 2;
        });
        s.fingerDown(kOn);
        EXPECT_TRUE(pressedLook(item)) << c.name;
        EXPECT_EQ(sound.mIsSoundPlaying(2), c.plays) << c.name;
        EXPECT_FALSE(sound.mIsSoundPlaying(0)) << c.name;
        s.fingerUp(kOn);
        EXPECT_EQ(s.posted(), c.posted) << c.name;
        // Reached even when a check above fails, because EXPECT, unlike ASSERT, does not leave the
        // test.
        clGameRefs::pSoundManager.reset();
    }
}

// Back covers x from -1 to 1 and Front from -0.5 to 1.5, so a finger at 0.2 is over both. Front is
// nearer to the camera at z = -20 and must take the press alone.
TEST(MenuTouchComponent, OnlyTheItemTheQueryAnswersReacts) {
    Stage s(DeviceType::Handheld);
    clMenuTouchComponent& back = makeItem(s, "Back", {0.0f, 0.0f, 1.0f});
    clMenuTouchComponent& front = makeItem(s, "Front", {0.5f, 0.0f, 0.0f}, [](clMenuTouchComponent& m) {
        m.touchDownNotification = "NTF_UP";  // tells the two apart in the record
        m.touchNotificationHash = "front";
    });
    s.fingerDown({0.2f, 0.0f});  // over both
    EXPECT_EQ(s.posted(), (Seen{"NTF_UP front x"}));
    EXPECT_TRUE(front.isRollOverStateOn);
    EXPECT_FALSE(back.isRollOverStateOn);
}

// With no menu camera in the world, an item that asks for the game camera still works, while one
// that needs the menu camera logs the error once and stays inert.
TEST(MenuTouchComponent, CameraChoiceAndMissingMenuCamera) {
    Stage s(DeviceType::Handheld, /*withMenuCamera=*/false);
    tj::SceneObject& cam = s.t.world.createObject("MainCamera");
    cam.tag = "MainCamera";
    cam.transform().localPosition = {0.0f, 0.0f, -20.0f};
    // The stage made no camera of its own, and its finger helpers convert world points through
    // this pointer, so it must be set before the first touch.
    s.camera = &cam.addComponent<tj::Camera>();
    s.camera->orthographicSize = 6.0f;

    clMenuTouchComponent& game = makeItem(s, "Game", {0.0f, 0.0f, 0.0f}, [](clMenuTouchComponent& m) {
        m.useGameCamera = true;
        m.touchNotificationHash = "game";
    });
    EXPECT_EQ(s.t.world.log().count("ERROR: No Menu Camera Found!"), 0u);
    // Placed to cover y from 2.5 to 3.5, so the later touch at y = 3 lies squarely on it and only
    // the lack of a camera can explain the silence.
    clMenuTouchComponent& menu = makeItem(s, "Menu", {0.0f, 3.0f, 0.0f}, [](clMenuTouchComponent& m) {
        m.touchNotificationHash = "menu";
    });
    EXPECT_EQ(s.t.world.log().count("ERROR: No Menu Camera Found!"), 1u);
    EXPECT_EQ(game.pCamera.get(), s.camera);

    s.fingerDown({0.0f, 0.0f});
    s.fingerUp({0.0f, 0.0f});
    s.fingerDown({0.0f, 3.0f});  // the item without a camera never hits
    s.fingerUp({0.0f, 3.0f});
    EXPECT_EQ(s.posted(), (Seen{"NTF_DOWN game x", "NTF_UP game x"}));
    EXPECT_FALSE(menu.isRollOverStateOn);
}

// Both items and swipe strips must prefer the manager's camera over the registered menu camera,
// and they settle on it while being built, before a frame has run.
TEST(MenuTouchComponent, MenuManagerCameraComesFirst) {
    Stage s(DeviceType::Handheld);  // with a registered menu camera too
    tj::SceneObject& cam = s.t.world.createObject("ManagerCamera");
    cam.transform().localPosition = {10.0f, 0.0f, -20.0f};
    tj::Camera& managerCamera = cam.addComponent<tj::Camera>();
    auto& manager = s.t.world.createObject("MenuManager").addComponent<clMenuManager>();
    // Has to be set before the item and the strip are built, since they choose their camera then.
    manager.pMenuCameraObject = &managerCamera;

    clMenuTouchComponent& item = makeItem(s, "Item", {10.0f, 0.0f, 0.0f});
    s.t.world.beginBuild();
    auto& strip = s.collidable("Swipe", {0.0f, 5.0f, 0.0f}, {1.0f, 1.0f}).addComponent<clSwipeControl>();
    s.t.world.endBuild();
    EXPECT_EQ(item.pCamera.get(), &managerCamera);
    EXPECT_EQ(strip.pCamera.get(), &managerCamera);

    // The touch must be projected through the same camera. World x = 10 is the centre of its view;
    // mapped back through the menu camera, that centre would be x = 0 and miss the item, which
    // spans 9 to 11.
    s.camera = &managerCamera;
    s.fingerDown({10.0f, 0.0f});
    EXPECT_EQ(s.posted(), (Seen{"NTF_DOWN 7 x"}));
}

}  // namespace
