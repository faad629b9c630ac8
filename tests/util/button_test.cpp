// The push button through the real frame loop: the start scene's cameras, a
// button on the UI layer polled by an owner every frame, and clicks and
// touches sent through the input path at its screen position.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "core/clGameRefs.h"
#include "flow/clMenuCamera.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "resources/Cameras.h"
#include "util/clButton.h"

namespace {

using State = clButton::enControlState;
using Strings = std::vector<std::string>;
using tj::DeviceType;
using Type = tj::InputEvent::Type;

// Polls the button once a frame, as the in-game display does (or more often,
// as a careless owner might).
class Owner : public tj::Script {
public:
    // onUpdate() uses this without a check, so it has to be set before the first frame in which
    // the owner runs.
    clButton* button = nullptr;
    int polls = 1;
    void onUpdate() override {
        for (int i = 0; i < polls; ++i) button->mInput();
    }
};

const glm::vec3 kPressed(1.1f, 1.1f, 1.0f);
const glm::vec3 kNormal(1.0f);

// The parameter runs each test once with a mouse and once with touches. The callbacks append to
// calls, so comparing that list checks the order and the number of calls together.
struct ButtonTest : ::testing::TestWithParam<DeviceType> {
    tjtest::TestWorld t;
    clButton* button = nullptr;
    Owner* owner = nullptr;
    Strings calls;
    DeviceType device = GetParam();

    // The device type is set before the button exists, because the button takes its control type
    // from it. The shared menu camera is cleared first, so that without cameras none is left from
    // an earlier test.
    explicit ButtonTest(bool withCameras = true) {
        t.world.input().deviceType = device;
        clGameRefs::pMenuCamera.reset();
        if (withCameras) buildStartCameras(t.world);
        tj::SceneObject& o = t.world.createObject("BtPause");
        o.setLayer(t.world.layerFromName("UI"));
        o.transform().localPosition = {1.0f, 2.0f, 0.0f};
        o.addComponent<tj::BoxCollider2D>().size = {1.0f, 1.0f};
        button = &o.addComponent<clButton>();
        button->mOnEventDown.push_back([this] { calls.push_back("down 1"); });
        button->mOnEventDown.push_back([this] { calls.push_back("down 2"); });
        button->mOnEventUp.push_back([this] { calls.push_back("up"); });
        button->mOnEvent.push_back(
            [this](State s) { calls.push_back(s == State::Down ? "event Down" : s == State::Up ? "event Up" : "?"); });
        owner = &t.world.createObject("Owner").addComponent<Owner>();
        owner->button = button;
        // One frame without input lets the scene and the scripts start before a test sends its
        // first event.
        t.step();
    }
    // The shared references point into this fixture's world. The destructor body runs before the
    // members are destroyed, so they are dropped while t still lives.
    ~ButtonTest() override {
        clGameRefs::pMainCamera.reset();
        clGameRefs::pMenuCamera.reset();
    }

    // Projects the button's centre through the menu camera, so the tests do not depend on the
    // camera's settings. It needs that camera and must not be called in a fixture built without
    // cameras.
    glm::vec2 onButton() const {
        const tj::Camera& menu = *clGameRefs::pMenuCamera->pScript->pCamera;
        return glm::vec2(menu.worldToScreenPoint(button->transform().position()));
    }
    glm::vec2 offButton() const { return onButton() + glm::vec2(150.0f, 0.0f); }
    glm::vec3 scale() const { return button->transform().localScale; }

    // Each call is one event in one frame of its own, so a press and its release never share a
    // frame. The device picks which of the two event types is sent.
    void send(Type mouse, Type touch, glm::vec2 at, int finger = 0) {
        tj::InputEvent e;
        e.position = at;
        e.fingerId = finger;
        e.type = device == DeviceType::Desktop ? mouse : touch;
        t.step(1, 1.0f / 60.0f, {&e, 1});
    }
    void press(glm::vec2 at) { send(Type::MouseDown, Type::TouchDown, at); }
    void move(glm::vec2 at) { send(Type::MouseMove, Type::TouchMove, at); }
    void release(glm::vec2 at) { send(Type::MouseUp, Type::TouchUp, at); }
};

INSTANTIATE_TEST_SUITE_P(Both, ButtonTest, ::testing::Values(DeviceType::Desktop, DeviceType::Handheld),
                         [](const auto& p) { return p.param == DeviceType::Desktop ? "Mouse" : "Touch"; });

TEST_P(ButtonTest, PressAndReleaseOnTheButtonCallDownThenUp) {
    EXPECT_EQ(button->pControl.pType,
              device == DeviceType::Desktop ? clButton::enControlType::Mouse : clButton::enControlType::Touch);
    press(onButton());
    EXPECT_EQ(calls, (Strings{"down 1", "down 2", "event Down"}));
    EXPECT_EQ(scale(), kPressed);  // depth stays 1
    // Holding for five frames must add no calls: the three from the press are still the total
    // after this and after the repeated Down below.
    t.step(5);
    button->mSetInputControl(State::Down);  // already down: nothing again
    EXPECT_EQ(calls.size(), 3u);

    release(onButton());
    EXPECT_EQ(calls, (Strings{"down 1", "down 2", "event Down", "up", "event Up"}));
    EXPECT_EQ(scale(), kNormal);
    EXPECT_EQ(button->pControl.pState, State::Up);
    t.step(3);
    EXPECT_EQ(calls.size(), 5u);
}

// A press that ends off the button goes to Null and not to Up, so no up callback runs, yet the
// scale must still return to normal.
TEST_P(ButtonTest, LeavingTheButtonDropsThePressSilently) {
    press(onButton());
    move(offButton());
    // A finger that slides off lets go at once; the pointer at its release.
    EXPECT_EQ(scale(), device == DeviceType::Desktop ? kPressed : kNormal);
    release(offButton());
    EXPECT_EQ(calls, (Strings{"down 1", "down 2", "event Down"}));
    EXPECT_EQ(scale(), kNormal);
    EXPECT_EQ(button->pControl.pState, State::Null);
}

TEST_P(ButtonTest, APressThatBeganElsewhereReleasesNothing) {
    press(offButton());
    move(onButton());
    release(onButton());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(scale(), kNormal);
    // Nor does a release without a press.
    button->mSetInputControl(State::Up);
    EXPECT_TRUE(calls.empty());
}

TEST_P(ButtonTest, ADisabledButtonIgnoresInput) {
    button->mEnabled(false);
    press(onButton());
    release(onButton());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(scale(), kNormal);
    button->mEnabled(true);
    press(onButton());
    // Exactly the three calls of one press: nothing from the time it was disabled is delivered
    // late.
    EXPECT_EQ(calls.size(), 3u);
}

// Both polls in a frame read the same input, so the second sees the same press again. The button's
// own state has to filter it out.
TEST_P(ButtonTest, PollingTwiceAFrameStillReportsEachChangeOnce) {
    owner->polls = 2;
    press(onButton());
    release(onButton());
    EXPECT_EQ(calls, (Strings{"down 1", "down 2", "event Down", "up", "event Up"}));
}

TEST_P(ButtonTest, OnlyItsOwnColliderCounts) {
    // A collider laid over the button, nearer the viewer, takes the press.
    tj::SceneObject& cover = t.world.createObject("Cover");
    // The cover shares the button's layer, so a query limited to that layer still meets it. At z
    // -1 it is hit first, and 3 x 3 units hide the 1 x 1 button completely.
    cover.setLayer(t.world.layerFromName("UI"));
    cover.transform().localPosition = {1.0f, 2.0f, -1.0f};
    cover.addComponent<tj::BoxCollider2D>().size = {3.0f, 3.0f};
    press(onButton());
    release(onButton());
    EXPECT_TRUE(calls.empty());
    cover.setActive(false);
    press(onButton());
    EXPECT_EQ(calls.size(), 3u);
}

// A mouse has no cancel: touches only.
struct TouchButtonTest : ButtonTest {};
// A derived fixture does not inherit the instantiation of its base, so it needs this one to run at
// all. The tests of ButtonTest are not repeated for it.
INSTANTIATE_TEST_SUITE_P(Touch, TouchButtonTest, ::testing::Values(DeviceType::Handheld),
                         [](const auto&) { return "Touch"; });

// After the cancel the state must be Null. Were it still Down, the lift of finger 1 over the
// button would finish the press of finger 0 and call up.
TEST_P(TouchButtonTest, ACancelledTouchLeavesNoPressForALaterRelease) {
    press(onButton());
    send(Type::MouseMove, Type::TouchCancel, onButton());
    EXPECT_EQ(scale(), kNormal);
    EXPECT_EQ(button->pControl.pState, State::Null);
    // The next finger comes down beside the button and lifts over it.
    send(Type::MouseDown, Type::TouchDown, offButton(), 1);
    send(Type::MouseMove, Type::TouchMove, onButton(), 1);
    send(Type::MouseUp, Type::TouchUp, onButton(), 1);
    EXPECT_EQ(calls, (Strings{"down 1", "down 2", "event Down"}));
}

// Passing false leaves the shared menu camera empty, so the button has nothing to turn a screen
// point into a world point with.
struct ButtonWithoutCamera : ButtonTest {
    ButtonWithoutCamera() : ButtonTest(false) {}
};
INSTANTIATE_TEST_SUITE_P(Both, ButtonWithoutCamera, ::testing::Values(DeviceType::Desktop, DeviceType::Handheld),
                         [](const auto& p) { return p.param == DeviceType::Desktop ? "Mouse" : "Touch"; });

TEST_P(ButtonWithoutCamera, IsNeverHit) {
    // A fixed point, the middle of a 768 x 1024 screen, because onButton() would follow the empty
    // camera reference.
    EXPECT_FALSE(button->mPointInArea(glm::vec3(384.0f, 512.0f, 0.0f)));
    send(Type::MouseDown, Type::TouchDown, {384.0f, 512.0f});
    EXPECT_TRUE(calls.empty());
}

}  // namespace
