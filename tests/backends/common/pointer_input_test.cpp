/*
 * Checks how a page size in CSS units becomes a canvas size in pixels, and how pointer samples
 * become the game's input events. The mapping tests pass a sample with the page size, the canvas
 * size and the device type, and read the event only after mapPointer returned true. A false return
 * means the sample gives no event.
 */
#include "backends/common/PointerInput.h"

#include <limits>

#include <gtest/gtest.h>

namespace tj {
namespace {

// The id is fixed at 7, so a test can tell an id passed through from one put in its place. By
// default no button is held, which makes a plain Move a hover.
PointerSample sample(PointerKind kind, PointerPhase phase, glm::vec2 css, int button = 0, int buttons = 0) {
    PointerSample s;
    s.kind = kind;
    s.phase = phase;
    s.pointerId = 7;
    s.css = css;
    s.button = button;
    s.buttons = buttons;
    return s;
}

TEST(CanvasPixels, FollowsTheDevicePixelRatio) {
    EXPECT_EQ(canvasPixels({390.0f, 844.0f}, 3.0), glm::ivec2(1170, 2532));
    // 100.2 * 2 is 200.4, which comes out as 200 whole pixels.
    EXPECT_EQ(canvasPixels({390.5f, 100.2f}, 2.0), glm::ivec2(781, 200));
}

TEST(CanvasPixels, StaysUsableForOddSizesAndRatios) {
    EXPECT_EQ(canvasPixels({0.0f, 0.0f}, 2.0), glm::ivec2(1, 1));
    // A ratio of zero, or one that is not a number, counts as 1.
    EXPECT_EQ(canvasPixels({100.0f, 50.0f}, 0.0), glm::ivec2(100, 50));
    EXPECT_EQ(canvasPixels({100.0f, 50.0f}, std::numeric_limits<double>::quiet_NaN()), glm::ivec2(100, 50));
    // The sides are limited separately: 400000 is cut to the maximum while 10 * 4 stays 40, so the
    // shape is not kept.
    EXPECT_EQ(canvasPixels({100000.0f, 10.0f}, 4.0), glm::ivec2(kMaxCanvasSide, 40));
}

TEST(MapPointer, TouchIsAFingerInCanvasPixelsFromTheBottom) {
    InputEvent e;
    // The scale is 1170 / 390 = 3. A point 200 down the page is 600 pixels from the top, so 1932
    // from the bottom.
    ASSERT_TRUE(mapPointer(sample(PointerKind::Touch, PointerPhase::Down, {100.0f, 200.0f}), {390.0f, 844.0f},
                           {1170, 2532}, DeviceType::Handheld, e));
    EXPECT_EQ(e.type, InputEvent::Type::TouchDown);
    EXPECT_EQ(e.fingerId, 7);
    EXPECT_FLOAT_EQ(e.position.x, 300.0f);
    EXPECT_FLOAT_EQ(e.position.y, 2532.0f - 600.0f);
    ASSERT_TRUE(mapPointer(sample(PointerKind::Touch, PointerPhase::Cancel, {1.0f, 1.0f}), {390.0f, 844.0f},
                           {1170, 2532}, DeviceType::Handheld, e));
    EXPECT_EQ(e.type, InputEvent::Type::TouchCancel);
}

TEST(MapPointer, PenTouchesButDoesNotHover) {
    InputEvent e;
    EXPECT_FALSE(mapPointer(sample(PointerKind::Pen, PointerPhase::Move, {5.0f, 5.0f}), {10.0f, 10.0f}, {10, 10},
                            DeviceType::Desktop, e));
    // The held button makes the difference: the same move without one gave no event.
    ASSERT_TRUE(mapPointer(sample(PointerKind::Pen, PointerPhase::Move, {5.0f, 5.0f}, 0, 1), {10.0f, 10.0f}, {10, 10},
                           DeviceType::Desktop, e));
    EXPECT_EQ(e.type, InputEvent::Type::TouchMove);
}

TEST(MapPointer, MouseButtonsTakeOurNumbering) {
    InputEvent e;
    // The browser counts 1 as middle and 2 as right; the game's events have these two swapped.
    ASSERT_TRUE(mapPointer(sample(PointerKind::Mouse, PointerPhase::Down, {1.0f, 1.0f}, 2), {10.0f, 10.0f}, {10, 10},
                           DeviceType::Desktop, e));
    EXPECT_EQ(e.type, InputEvent::Type::MouseDown);
    EXPECT_EQ(e.button, 1);  // right
    ASSERT_TRUE(mapPointer(sample(PointerKind::Mouse, PointerPhase::Up, {1.0f, 1.0f}, 1), {10.0f, 10.0f}, {10, 10},
                           DeviceType::Desktop, e));
    EXPECT_EQ(e.type, InputEvent::Type::MouseUp);
    EXPECT_EQ(e.button, 2);  // middle
    EXPECT_FALSE(mapPointer(sample(PointerKind::Mouse, PointerPhase::Down, {1.0f, 1.0f}, 3), {10.0f, 10.0f}, {10, 10},
                            DeviceType::Desktop, e));
    // A mouse has no cancel event of its own, so a cancel releases the button and it does not stay
    // held.
    ASSERT_TRUE(mapPointer(sample(PointerKind::Mouse, PointerPhase::Cancel, {1.0f, 1.0f}), {10.0f, 10.0f}, {10, 10},
                           DeviceType::Desktop, e));
    EXPECT_EQ(e.type, InputEvent::Type::MouseUp);
}

TEST(MapPointer, MousePlaysTheFingerOnAHandheld) {
    InputEvent e;
    ASSERT_TRUE(mapPointer(sample(PointerKind::Mouse, PointerPhase::Down, {1.0f, 1.0f}), {10.0f, 10.0f}, {10, 10},
                           DeviceType::Handheld, e));
    EXPECT_EQ(e.type, InputEvent::Type::TouchDown);
    // The mouse gets its own finger id here instead of the sample's 7.
    EXPECT_EQ(e.fingerId, kWebMouseFingerId);
    EXPECT_FALSE(mapPointer(sample(PointerKind::Mouse, PointerPhase::Move, {2.0f, 2.0f}), {10.0f, 10.0f}, {10, 10},
                            DeviceType::Handheld, e));
    EXPECT_FALSE(mapPointer(sample(PointerKind::Mouse, PointerPhase::Down, {1.0f, 1.0f}, 2), {10.0f, 10.0f}, {10, 10},
                            DeviceType::Handheld, e));
}

}  // namespace
}  // namespace tj
