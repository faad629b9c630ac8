/*
 * Splits the lower part of the screen into two touch zones and answers queries about them from the
 * current touches. The constructor fixes the zones and the device kind once, and the three public
 * queries share one path that differs only in the touch phase it accepts. Nothing is remembered
 * between calls, so each answer depends on the input at that moment.
 */
#include "util/clControlBox.h"

#include <optional>

#include "platform/Input.h"
#include "platform/World.h"
#include "util/clGeoFunctions.h"

namespace {

// The answer of the last touch in `phase` (any phase when none is given).
bool lastTouchIn(const tj::Rect& aZone, std::optional<tj::TouchPhase> aPhase) {
    const tj::Input& input = tj::world().input();
    bool inside = false;
    for (int i = 0; i < input.touchCount(); ++i) {
        const tj::Touch& touch = input.getTouch(i);
        if (aPhase && touch.phase != *aPhase) continue;
        // The result is overwritten, not accumulated: with touches inside and then outside the
        // zone, both in the wanted phase, the answer is false.
        inside = clGeoFunctions::mPointInRect(touch.position, aZone);
    }
    return inside;
}

}  // namespace

clControlBox::clControlBox() {
    tj::World& w = tj::world();
    pType = w.input().deviceType == tj::DeviceType::Desktop ? enControlType::Keyboard : enControlType::Touch;
    const auto width = static_cast<float>(w.screenSize().x);
    const auto height = static_cast<float>(w.screenSize().y);
    // On a 1000 x 600 screen this zone covers x from 0 to 500 and y from 0 to about 500. The
    // rectangle test is strict, so a touch at exactly x = 500 is in neither zone.
    pTouch.pLeft = tj::Rect{0.0f, 0.0f, width * 0.5f, height / 1.2f};
    // The full width: the zone reaches past the right edge, which no touch
    // can tell apart from ending at it.
    pTouch.pRight = tj::Rect{width * 0.5f, 0.0f, width, height / 1.2f};
    pEnabled = false;
}

void clControlBox::mEnabled(bool aEnable) { pEnabled = aEnable; }

namespace {

bool query(const clControlBox& aBox, clControlBox::enControlButton aID, std::optional<tj::TouchPhase> aPhase) {
    // On a desktop the type is Keyboard, so every query answers false even when enabled.
    if (!aBox.pEnabled || aBox.pType != clControlBox::enControlType::Touch) return false;
    if (tj::world().input().touchCount() == 0) return false;
    switch (aID) {
        case clControlBox::enControlButton::Left:
            return lastTouchIn(aBox.pTouch.pLeft, aPhase);
        case clControlBox::enControlButton::Right:
            return lastTouchIn(aBox.pTouch.pRight, aPhase);
        case clControlBox::enControlButton::Null:
            break;
    }
    return false;
}

}  // namespace

bool clControlBox::mIsControlDown(enControlButton aID) const { return query(*this, aID, tj::TouchPhase::Began); }
bool clControlBox::mIsControlPress(enControlButton aID) const { return query(*this, aID, std::nullopt); }
bool clControlBox::mIsControlUp(enControlButton aID) const { return query(*this, aID, tj::TouchPhase::Ended); }
