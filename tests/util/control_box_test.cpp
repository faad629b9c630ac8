// The two touch zones through the real input path, and the geometry helpers
// they and the buttons' layouts rest on.

#include <gtest/gtest.h>

#include <vector>

#include "TestWorld.h"
#include "platform/Input.h"
#include "util/clControlBox.h"
#include "util/clGeoFunctions.h"

namespace {

using Button = clControlBox::enControlButton;
using Type = tj::InputEvent::Type;

tj::InputEvent touch(Type type, int finger, glm::vec2 at) {
    tj::InputEvent e;
    e.type = type;
    e.fingerId = finger;
    e.position = at;
    return e;
}

// A 768 x 1024 handheld: the zones end at 1024 / 1.2 = 853.3 px from the
// bottom, the halves meet at x 384.
struct ControlBoxTest : ::testing::Test {
    tjtest::TestWorld t;
    // The box picks Touch or Keyboard when it is constructed, so the device type must be set
    // before any test makes one.
    ControlBoxTest() { t.world.input().deviceType = tj::DeviceType::Handheld; }
    clControlBox enabledBox() {
        clControlBox box;
        box.mEnabled(true);
        return box;
    }
    // Events given together belong to the same frame, which the tests with two fingers rely on; an
    // empty list is a frame in which held fingers only stay down.
    void frame(std::vector<tj::InputEvent> events) { t.step(1, 1.0f / 60.0f, events); }
};

TEST_F(ControlBoxTest, ZonesSplitTheLowerScreen) {
    clControlBox box;
    EXPECT_EQ(box.pType, clControlBox::enControlType::Touch);
    EXPECT_FALSE(box.pEnabled);
    EXPECT_FLOAT_EQ(box.pTouch.pLeft.width, 384.0f);
    EXPECT_FLOAT_EQ(box.pTouch.pRight.x, 384.0f);
    // The right zone starts at 384 and is a full screen wide, so it ends at 1152, beyond the
    // screen. The last column of pixels is therefore well inside it, although borders do not
    // count.
    EXPECT_FLOAT_EQ(box.pTouch.pRight.width, 768.0f);
    EXPECT_FLOAT_EQ(box.pTouch.pLeft.height, 1024.0f / 1.2f);

    struct Case {
        glm::vec2 at;
        bool left, right;
    };
    // The upper border is at 853.33, so y 853 is still inside and 900 is not. At x 384 the left
    // zone ends and the right one begins; since both leave out their border, neither answers.
    const Case cases[] = {
        {{100.0f, 100.0f}, true, false},
        {{700.0f, 100.0f}, false, true},
        {{100.0f, 1000.0f}, false, false},  // above the zones
        {{700.0f, 900.0f}, false, false},
        {{384.0f, 100.0f}, false, false},   // the seam is a border of both
        {{0.0f, 100.0f}, false, false},     // borders are outside
        {{100.0f, 853.0f}, true, false},
    };
    // Each row has a world of its own, so that a finger still down from one row cannot be the
    // touch examined in the next.
    for (const Case& c : cases) {
        tjtest::TestWorld w;
        w.world.input().deviceType = tj::DeviceType::Handheld;
        clControlBox b;
        b.mEnabled(true);
        w.step(1, 1.0f / 60.0f, std::vector<tj::InputEvent>{touch(Type::TouchDown, 0, c.at)});
        EXPECT_EQ(b.mIsControlDown(Button::Left), c.left) << c.at.x << "," << c.at.y;
        EXPECT_EQ(b.mIsControlDown(Button::Right), c.right) << c.at.x << "," << c.at.y;
    }
}

// Down holds only in the frame in which the touch begins. Press holds from then through the frame
// of the lift, so in that last frame Press and Up are both true; one frame later the touch no
// longer exists.
TEST_F(ControlBoxTest, DownPressAndUpFollowTheTouchsPhases) {
    clControlBox box = enabledBox();
    const glm::vec2 left(100.0f, 100.0f);
    frame({touch(Type::TouchDown, 0, left)});
    EXPECT_TRUE(box.mIsControlDown(Button::Left));
    EXPECT_TRUE(box.mIsControlPress(Button::Left));
    EXPECT_FALSE(box.mIsControlUp(Button::Left));
    frame({});  // held
    EXPECT_FALSE(box.mIsControlDown(Button::Left));
    EXPECT_TRUE(box.mIsControlPress(Button::Left));
    frame({touch(Type::TouchUp, 0, left)});
    EXPECT_FALSE(box.mIsControlDown(Button::Left));
    EXPECT_TRUE(box.mIsControlPress(Button::Left));
    EXPECT_TRUE(box.mIsControlUp(Button::Left));
    EXPECT_FALSE(box.mIsControlUp(Button::Null));
    frame({});  // gone
    EXPECT_FALSE(box.mIsControlPress(Button::Left));
}

// In the first frame both touches begin and finger 1, on the right, is examined last, so the left
// gets no Down. In the second, finger 0 stays down, finger 1 lifts and finger 2 lands on the left.
// Up looks at ended touches only and finds finger 1, while Press looks at the last touch, finger
// 2.
TEST_F(ControlBoxTest, TheLastTouchExaminedDecides) {
    clControlBox box = enabledBox();
    frame({touch(Type::TouchDown, 0, {100.0f, 100.0f}), touch(Type::TouchDown, 1, {700.0f, 100.0f})});
    EXPECT_FALSE(box.mIsControlDown(Button::Left));
    EXPECT_TRUE(box.mIsControlDown(Button::Right));
    // Only began touches count for a down: a new one on the left, the right
    // one held, answers for the left.
    frame({touch(Type::TouchUp, 1, {700.0f, 100.0f}), touch(Type::TouchDown, 2, {50.0f, 50.0f})});
    EXPECT_FALSE(box.mIsControlPress(Button::Right));  // touch 2 is the last
    EXPECT_TRUE(box.mIsControlUp(Button::Right));
    EXPECT_TRUE(box.mIsControlDown(Button::Left));
}

// The two boxes are silent for different reasons. The first is made while the device is a
// handheld, so it reads touches but is disabled; the second is enabled but made after the switch
// to a desktop, so it reads the keyboard.
TEST_F(ControlBoxTest, AnswersNothingDisabledOrOnADesktop) {
    clControlBox off;  // not enabled
    t.world.input().deviceType = tj::DeviceType::Desktop;
    clControlBox desktop;
    desktop.mEnabled(true);
    EXPECT_EQ(desktop.pType, clControlBox::enControlType::Keyboard);
    frame({touch(Type::TouchDown, 0, {100.0f, 100.0f})});
    EXPECT_FALSE(off.mIsControlDown(Button::Left));
    EXPECT_FALSE(off.mIsControlPress(Button::Left));
    EXPECT_FALSE(desktop.mIsControlDown(Button::Left));
    EXPECT_FALSE(desktop.mIsControlPress(Button::Left));
}

// Angles are in degrees and positive ones turn from +x towards +y. The longer overload takes the
// centre after the point: (2, 1) about (1, 1) is the offset (1, 0), which turns to (0, 1) and
// gives (1, 2).
TEST(GeoFunctions, Rotate) {
    float nx = 0.0f, ny = 0.0f;
    clGeoFunctions::mRotate(90.0f, 1.0f, 0.0f, nx, ny);
    EXPECT_NEAR(nx, 0.0f, 1e-6f);
    EXPECT_NEAR(ny, 1.0f, 1e-6f);
    clGeoFunctions::mRotate(-90.0f, 0.0f, 2.0f, nx, ny);
    EXPECT_NEAR(nx, 2.0f, 1e-6f);
    EXPECT_NEAR(ny, 0.0f, 1e-6f);
    // About (1, 1): (2, 1) a quarter turn on is (1, 2), a half turn (0, 1).
    clGeoFunctions::mRotate(90.0f, 2.0f, 1.0f, 1.0f, 1.0f, nx, ny);
    EXPECT_NEAR(nx, 1.0f, 1e-6f);
    EXPECT_NEAR(ny, 2.0f, 1e-6f);
    clGeoFunctions::mRotate(180.0f, 2.0f, 1.0f, 1.0f, 1.0f, nx, ny);
    EXPECT_NEAR(nx, 0.0f, 1e-6f);
    EXPECT_NEAR(ny, 1.0f, 1e-6f);
}

// The rectangle spans x 10 to 40 and y 20 to 60 and leaves out its borders, while the circle
// includes its edge: (3, 4) gives 9 + 16 = 25, equal to 5 squared, and is inside; (3.01, 4) gives
// about 25.06 and is not.
TEST(GeoFunctions, RectAndCircleBorders) {
    const tj::Rect r{10.0f, 20.0f, 30.0f, 40.0f};
    struct Case {
        float x, y;
        bool inside;
    };
    const Case rect[] = {
        {25, 40, true}, {10, 40, false}, {40, 40, false}, {25, 20, false}, {25, 60, false}, {9, 40, false}, {39.9f, 59.9f, true},
    };
    for (const Case& c : rect) {
        EXPECT_EQ(clGeoFunctions::mPointInRect({c.x, c.y}, r), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(clGeoFunctions::mPointInRect(c.x, c.y, r.x, r.y, r.width, r.height), c.inside) << c.x << "," << c.y;
    }
    const Case circle[] = {{3, 4, true}, {5, 0, true}, {0, 0, true}, {3.01f, 4, false}, {-5, 0.1f, false}};
    for (const Case& c : circle) EXPECT_EQ(clGeoFunctions::mPointInCircle(c.x, c.y, 0, 0, 5), c.inside) << c.x << "," << c.y;
}

// The orientation is the sign of the cross product of the first two points' line with the third: 1
// to its left, -1 to its right, 0 on it, even beyond its ends as at (3, 0).
TEST(GeoFunctions, OrientationAndTriangleForBothWindings) {
    EXPECT_EQ(clGeoFunctions::mOrientation(0, 0, 1, 0, 0.5f, 1), 1);
    EXPECT_EQ(clGeoFunctions::mOrientation(0, 0, 1, 0, 0.5f, -1), -1);
    EXPECT_EQ(clGeoFunctions::mOrientation(0, 0, 1, 0, 3, 0), 0);

    struct Case {
        float x, y;
        bool inside;
    };
    // Corners (0, 0), (4, 0), (0, 4).
    const Case cases[] = {
        {1, 1, true}, {0, 0, true}, {4, 0, true}, {0, 4, true},   // corners
        {2, 0, true}, {0, 2, true}, {2, 2, true},                  // edges
        {3, 3, false}, {-1, 1, false}, {1, -0.01f, false}, {5, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(clGeoFunctions::mPointInTriangle(c.x, c.y, 0, 0, 4, 0, 0, 4), c.inside) << c.x << "," << c.y;
        // The same triangle with its last two corners swapped, which reverses the winding. Corners
        // and edges count as inside both ways, but (5, 0), on the line of the bottom edge and past
        // its end, must stay outside.
        EXPECT_EQ(clGeoFunctions::mPointInTriangle(c.x, c.y, 0, 0, 0, 4, 4, 0), c.inside) << c.x << "," << c.y;
    }
}

}  // namespace
