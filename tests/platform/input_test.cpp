// Input phases as game scripts see them: a probe script records the input
// service in its onUpdate while a scripted timeline plays through the
// headless backend and the real frame loop.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "app/ScriptedInput.h"
#include "backends/headless/HeadlessBackend.h"
#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/Script.h"

namespace {

const char* phaseName(tj::TouchPhase p) {
    switch (p) {
        case tj::TouchPhase::Began: return "Began";
        case tj::TouchPhase::Moved: return "Moved";
        case tj::TouchPhase::Stationary: return "Stationary";
        case tj::TouchPhase::Ended: return "Ended";
        case tj::TouchPhase::Canceled: return "Canceled";
    }
    // The switch has no default, so a value outside the listed phases ends here, and the "?" then
    // fails the comparison with the expected line.
    return "?";
}

// "finger phase x,y" for every touch in order, joined by " | ".
std::string describeTouches(const tj::Input& in) {
    std::ostringstream s;
    for (int i = 0; i < in.touchCount(); ++i) {
        const tj::Touch& t = in.getTouch(i);
        // The separator goes before each touch but the first, so a frame without touches gives an
        // empty string, which the expected lists write as "".
        if (i) s << " | ";
        s << t.fingerId << ' ' << phaseName(t.phase) << ' ' << t.position.x << ',' << t.position.y;
    }
    return s.str();
}

// "x,y" then the changes of the left and right buttons and of "Fire1" and
// "Track", e.g. "10,20 L:held,down Fire1:held,down Track:held".
std::string describeMouse(const tj::Input& in) {
    std::ostringstream s;
    s << in.mousePosition().x << ',' << in.mousePosition().y;
    // Appends one group for a button, or nothing when no flag is set, which is why an idle mouse
    // reads just "1,2". sep starts empty and turns into a comma after the first flag written: held
    // and down give "L:held,down", up alone gives "L:up".
    auto flags = [&](const char* name, bool held, bool down, bool up) {
        if (!held && !down && !up) return;
        s << ' ' << name << ':';
        const char* sep = "";
        if (held) { s << sep << "held"; sep = ","; }
        if (down) { s << sep << "down"; sep = ","; }
        if (up) { s << sep << "up"; }
    };
    flags("L", in.getMouseButton(0), in.getMouseButtonDown(0), in.getMouseButtonUp(0));
    flags("R", in.getMouseButton(1), in.getMouseButtonDown(1), in.getMouseButtonUp(1));
    flags("Fire1", in.getButton("Fire1"), in.getButtonDown("Fire1"), in.getButtonUp("Fire1"));
    flags("Track", in.getButton("Track"), in.getButtonDown("Track"), in.getButtonUp("Track"));
    return s.str();
}

// Adds one entry to each list per onUpdate, so an index into the lists is the frame number of the
// timeline.
class InputProbe : public tj::Script {
public:
    std::vector<std::string> touches;
    std::vector<std::string> mouse;
    std::vector<glm::vec2> firstDelta;
    void onUpdate() override {
        const tj::Input& in = object().world().input();
        touches.push_back(describeTouches(in));
        mouse.push_back(describeMouse(in));
        // Read even when there is no touch: getTouch answers a default touch for an index out of
        // range, so this list stays as long as the other two.
        firstDelta.push_back(in.getTouch(0).deltaPosition);
    }
};

// Holds copies of the probe's lists, since the probe lives in a world that is destroyed when play
// returns.
struct Played {
    std::vector<std::string> touches;
    std::vector<std::string> mouse;
    std::vector<glm::vec2> firstDelta;
};

// Runs a timeline for the given number of frames and returns what the probe saw. Each round polls
// the backend, steps the world once with those events and the backend's frame time, then tells the
// backend the frame is done. An event scripted for frame 1 therefore shows at index 1, unless the
// input service holds it over to a later frame.
Played play(std::string_view script, int frames) {
    const tj::ScriptedInputResult parsed = tj::parseScriptedInput(script, "script");
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
    // returning void. After a parse error the frames are still played, with whatever events the
    // result holds.
    EXPECT_TRUE(parsed.ok) << parsed.error;
    tjtest::TestWorld t;
    auto& probe = t.world.createObject("probe").addComponent<InputProbe>();
    tj::HeadlessOptions options;
    options.input = parsed.events;
    tj::HeadlessBackend backend(options);
    std::vector<tj::InputEvent> events;
    for (int i = 0; i < frames; ++i) {
        // The vector is reused from frame to frame; clearing it keeps a step from receiving an
        // earlier frame's events again.
        events.clear();
        backend.pollEvents(events);
        t.step(1, backend.frameSeconds(), events);
        backend.frameDone();
    }
    return {probe.touches, probe.mouse, probe.firstDelta};
}

using Lines = std::vector<std::string>;

TEST(InputTouch, PhasesOfOneFingerFollowTheTimeline) {
    const Played p = play(
        "1 touch down 0 100 200\n"
        "3 touch move 0 110 190\n"
        "3 touch move 0 120 180\n"  // merges: only the last position shows
        "5 touch up 0 125 185\n",
        7);
    EXPECT_EQ(p.touches, (Lines{"", "0 Began 100,200", "0 Stationary 100,200", "0 Moved 120,180",
                                "0 Stationary 120,180", "0 Ended 125,185", ""}));
    // The delta spans both moves of frame 3: from 100,200 to 120,180 is 20,-20, not the 10,-10 of
    // the last move alone. The lift at 125,185 likewise counts 5,5 from 120,180.
    EXPECT_EQ(p.firstDelta[3], glm::vec2(20.0f, -20.0f));
    EXPECT_EQ(p.firstDelta[4], glm::vec2(0.0f));
    EXPECT_EQ(p.firstDelta[5], glm::vec2(5.0f, 5.0f));
}

// A touch shows one phase per frame, so a lift that arrives together with a down or a move waits
// for the next frame, and what follows it waits too. In the case that touches again, the events of
// frame 1 spread over three frames: Ended at 1, Began at 2, Ended at 3.
TEST(InputTouch, EveryPhaseIsSeenForAFrameWhenEventsCrowdOneFrame) {
    struct Case {
        const char* name;
        const char* script;
        Lines expected;
    };
    const Case cases[] = {
        {"down and up in one frame", "0 touch down 0 10 10\n0 touch up 0 10 10\n",
         {"0 Began 10,10", "0 Ended 10,10", ""}},
        {"down, move and up in one frame: Began shows the last move",
         "0 touch down 0 10 10\n0 touch move 0 30 40\n0 touch up 0 35 45\n",
         {"0 Began 30,40", "0 Ended 35,45", ""}},
        {"move then lift in one frame", "0 touch down 0 10 10\n2 touch move 0 20 20\n2 touch up 0 20 20\n",
         {"0 Began 10,10", "0 Stationary 10,10", "0 Moved 20,20", "0 Ended 20,20", ""}},
        {"lift and touch again with the same finger in one frame",
         "0 touch down 0 10 10\n1 touch up 0 10 10\n1 touch down 0 50 50\n1 touch up 0 50 50\n",
         {"0 Began 10,10", "0 Ended 10,10", "0 Began 50,50", "0 Ended 50,50", ""}},
        {"cancel", "0 touch down 3 10 10\n1 touch cancel 3 12 12\n", {"3 Began 10,10", "3 Canceled 12,12", ""}},
        {"down and cancel in one frame", "0 touch down 3 10 10\n0 touch cancel 3 10 10\n",
         {"3 Began 10,10", "3 Canceled 10,10", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The number of frames played is the number of expected lines, so the closing "" also
        // checks that the touch is gone a frame after it ended.
        EXPECT_EQ(play(c.script, static_cast<int>(c.expected.size())).touches, c.expected);
    }
}

TEST(InputTouch, TwoFingersAreOrderedByWhenTheyWentDown) {
    const Played p = play(
        "0 touch down 7 10 10\n"
        "1 touch down 2 90 90\n"
        "2 touch up 7 10 10\n"
        "2 touch move 2 80 80\n"
        "3 touch down 7 30 30\n"  // back down: now after finger 2
        "4 touch up 2 80 80\n"
        "4 touch up 7 30 30\n",
        6);
    // An ended touch keeps its place for the frame that reports it, so finger 7 is still listed
    // before finger 2 in frame 2. Its new touch in frame 3 joins at the back, and that order holds
    // when both lift in frame 4.
    EXPECT_EQ(p.touches, (Lines{"7 Began 10,10", "7 Stationary 10,10 | 2 Began 90,90",
                                "7 Ended 10,10 | 2 Moved 80,80", "2 Stationary 80,80 | 7 Began 30,30",
                                "2 Ended 80,80 | 7 Ended 30,30", ""}));
}

TEST(InputTouch, OutOfRangeIndexAnswersADefaultTouch) {
    tjtest::TestWorld t;
    // Finger 4 at 5,6 differs from a default touch in both id and position, so an answer that fell
    // back to the real touch would be noticed.
    const tj::InputEvent down{tj::InputEvent::Type::TouchDown, 0, 4, {5.0f, 6.0f}};
    t.step(1, 1.0f / 60.0f, std::span(&down, 1));
    const tj::Input& in = t.world.input();
    ASSERT_EQ(in.touchCount(), 1);
    for (int index : {1, -1, 100}) {
        const tj::Touch& none = in.getTouch(index);
        EXPECT_EQ(none.fingerId, 0);
        EXPECT_EQ(none.position, glm::vec2(0.0f));
    }
}

TEST(InputTouch, EventsForAFingerThatIsNotDownAreIgnored) {
    tjtest::TestWorld t;
    const tj::InputEvent stray[] = {
        {tj::InputEvent::Type::TouchMove, 0, 1, {1.0f, 1.0f}},
        {tj::InputEvent::Type::TouchUp, 0, 1, {1.0f, 1.0f}},
        {tj::InputEvent::Type::TouchCancel, 0, 2, {1.0f, 1.0f}},
    };
    t.step(1, 1.0f / 60.0f, stray);
    EXPECT_EQ(t.world.input().touchCount(), 0);
    // Two more steps without events, since the input service can hold events over: a stray one
    // must not surface in a later frame either.
    t.step(2);
    EXPECT_EQ(t.world.input().touchCount(), 0);
}

TEST(InputMouse, ButtonsAndNamedButtonsFollowTheTimeline) {
    const Played p = play(
        "0 mouse move 10 20\n"
        "1 mouse down 10 20\n"
        "2 mouse move 15 25\n"
        "3 mouse up 16 26\n"
        "4 mouse down 1 2 right\n"
        "5 mouse up 1 2 right\n",
        7);
    // The left button drives Fire1 and Track along with L, while the right button changes only R.
    // down and up each last a single frame, and held is already false in the frame that reports
    // up.
    EXPECT_EQ(p.mouse, (Lines{"10,20", "10,20 L:held,down Fire1:held,down Track:held,down",
                              "15,25 L:held Fire1:held Track:held", "16,26 L:up Fire1:up Track:up",
                              "1,2 R:held,down", "1,2 R:up", "1,2"}));
}

// As with touches, an up in the same frame as its down is held over, so a script polling once a
// frame still sees the button held. Events behind it wait in order: in the second case the
// position stays 5,5 for the first frame, then the up at 6,6 and the move to 9,9 arrive together
// and only 9,9 shows. In the double click, the second down slips to frame 2 and its up to frame 3.
TEST(InputMouse, AClickWithinOneFrameIsHeldForThatFrame) {
    struct Case {
        const char* name;
        const char* script;
        Lines expected;
    };
    const Case cases[] = {
        {"down and up in one frame", "0 mouse down 5 5\n0 mouse up 5 5\n",
         {"5,5 L:held,down Fire1:held,down Track:held,down", "5,5 L:up Fire1:up Track:up", "5,5"}},
        {"a move after a held-over up waits with it", "0 mouse down 5 5\n0 mouse up 6 6\n0 mouse move 9 9\n",
         {"5,5 L:held,down Fire1:held,down Track:held,down", "9,9 L:up Fire1:up Track:up", "9,9"}},
        {"up and down again in one frame (double click)",
         "0 mouse down 5 5\n1 mouse up 5 5\n1 mouse down 5 5\n2 mouse up 5 5\n",
         {"5,5 L:held,down Fire1:held,down Track:held,down", "5,5 L:up Fire1:up Track:up",
          "5,5 L:held,down Fire1:held,down Track:held,down", "5,5 L:up Fire1:up Track:up"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(play(c.script, static_cast<int>(c.expected.size())).mouse, c.expected);
    }
}

TEST(InputMouse, OnlyFire1AndTrackAreNamedButtons) {
    tjtest::TestWorld t;
    const tj::InputEvent down{tj::InputEvent::Type::MouseDown, 0, 0, {1.0f, 1.0f}};
    t.step(1, 1.0f / 60.0f, std::span(&down, 1));
    const tj::Input& in = t.world.input();
    EXPECT_TRUE(in.getButton("Fire1"));
    EXPECT_FALSE(in.getButton("Fire2"));
    EXPECT_FALSE(in.getButtonDown("Jump"));
    // With the left button down, button numbers outside the known range, negative ones included,
    // and unknown names answer false.
    EXPECT_FALSE(in.getMouseButton(3));
    EXPECT_FALSE(in.getMouseButton(-1));
}

}  // namespace
