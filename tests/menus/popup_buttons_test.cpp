// Popup buttons through real input: a mouse click on a button posts the
// popup's result notification with "result", observed while the popup is
// still open, and then closes the popup.

#include <gtest/gtest.h>

#include "menus/clPopupOk.h"
#include "menus/clPopupYesNo.h"
#include "menus/clPopupYesNoCancel.h"
#include "menus/components/clMenuTouchComponent.h"
#include "platform/World.h"
#include "popup_fixture.h"

namespace {

using popuptest::Stage;

// Picks the request that fits the type, so the texts match the kind's buttons, and answers the
// manager's popup id. The default branch serves more than POPUP_ID_YES_NO_CANCEL_A:
// POPUP_ID_OK_PITCH also lands there and is filled through the three-button request, though its
// case clicks just ButtonA.
int open(clPopupManager& m, int type, const std::string& result) {
    switch (type) {
        case clPopupManager::POPUP_ID_OK_A:
            return m.RequestPopupOK(type, "Thanks", "Your purchase is complete.", "OK", result);
        case clPopupManager::POPUP_ID_YES_NO_A:
            return m.RequestPopupYesNo(type, "Rate us", "Do you like the game?", "Yes", "No", result);
        default:
            return m.RequestPopupYesNoCancel(type, "Reset", "Reset the tutorial?", "Yes", "No", "Cancel", result);
    }
}

TEST(PopupButtons, AClickOnAButtonPostsItsResultThenClosesThePopup) {
    struct Case {
        int type;
        const char* button;
        int result;
    };
    const Case cases[] = {
        {clPopupManager::POPUP_ID_OK_A, "ButtonA", 0},
        {clPopupManager::POPUP_ID_YES_NO_A, "ButtonA", 0},
        {clPopupManager::POPUP_ID_YES_NO_A, "ButtonB", 1},
        {clPopupManager::POPUP_ID_YES_NO_CANCEL_A, "ButtonA", 0},
        {clPopupManager::POPUP_ID_YES_NO_CANCEL_A, "ButtonB", 1},
        {clPopupManager::POPUP_ID_YES_NO_CANCEL_A, "ButtonC", 2},
        {clPopupManager::POPUP_ID_OK_PITCH, "ButtonA", 0},
    };
    // A new stage for each case restarts the ids and empties the recorder, and no popup of an
    // earlier case can lie over the button.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.button);
        Stage s;
        const int id = open(*s.manager, c.type, popuptest::cRESULT);
        // Must be set before the click: the recorder looks this id up inside the notification
        // handler. Left at 0 it would match no popup, since ids start at 1, and popupStillOpen
        // would read false.
        s.recorder->watchedId = id;
        s.t.step(30);  // popped in
        clPopup* popup = s.manager->GetPopupInstanceByID(id);
        ASSERT_TRUE(popup);
        tj::SceneObject* button = Stage::part(*popup, c.button);
        ASSERT_TRUE(button);
        const auto* touch = button->getComponent<clMenuTouchComponent>();
        ASSERT_TRUE(touch);
        // The button carries its popup's id as text, "1" for the first popup; this is how a
        // release can be traced back to the popup it belongs to.
        EXPECT_EQ(touch->touchNotificationHash, std::to_string(id));
        // Taken while the popup still lives. After the click the raw pointers may dangle, whereas
        // the weak handle turns false once the object is destroyed.
        const tj::Weak<tj::SceneObject> popupObject(&popup->object());
        s.click(*button);
        ASSERT_EQ(s.recorder->seen.size(), 1u);
        EXPECT_EQ(s.recorder->seen[0].result, c.result);
        EXPECT_TRUE(s.recorder->seen[0].popupStillOpen);
        EXPECT_FALSE(s.manager->GetPopupInstanceByID(id));
        s.t.step();
        EXPECT_FALSE(popupObject) << "the popup object is gone";
    }
}

// A failed ASSERT leaves this helper but not the test that called it, so the caller's own checks
// still run. A closed popup gives a null button and fails here too, instead of being dereferenced.
void clickB(Stage& s, int id) {
    clPopup* popup = s.manager->GetPopupInstanceByID(id);
    tj::SceneObject* button = popup ? Stage::part(*popup, "ButtonB") : nullptr;
    ASSERT_TRUE(button);
    s.click(*button);
}

TEST(PopupButtons, OnlyTheFrontPopupTakesAClickAndAnEmptyResultNameJustCloses) {
    Stage s;
    const int back = open(*s.manager, clPopupManager::POPUP_ID_YES_NO_A, popuptest::cRESULT);
    const int front = open(*s.manager, clPopupManager::POPUP_ID_YES_NO_A, "");
    s.t.step(30);
    // Both popups have their button B at the same place on screen.
    clickB(s, front);
    EXPECT_FALSE(s.manager->GetPopupInstanceByID(front));
    EXPECT_TRUE(s.manager->GetPopupInstanceByID(back));
    EXPECT_TRUE(s.recorder->seen.empty()) << "no result name, nothing posted";

    s.recorder->watchedId = back;
    // Lets the closed popup's object be destroyed at frame end, so that it no longer covers the
    // spot that is clicked again.
    s.t.step(2);
    clickB(s, back);
    ASSERT_EQ(s.recorder->seen.size(), 1u);
    EXPECT_EQ(s.recorder->seen[0].result, 1);
}

// No template has D or self-cancel buttons; their releases arrive exactly as
// a menu control posts them: the name, with the popup id under "dataStr".
TEST(PopupButtons, ButtonDAndSelfCancelAnswerThreeAnd333) {
    struct Case {
        std::string_view name;
        int result;
    };
    // The answers follow on from 0, 1 and 2 of buttons A to C for D, while self-cancel has 333. No
    // frame is stepped in this loop: posting runs the handlers before it returns, so the result
    // and the closed popup can be checked at once.
    for (const Case c : {Case{clPopupManager::NTF_BTN_D, 3}, Case{clPopupManager::NTF_BTN_CANCEL, 333}}) {
        Stage s;
        const int id = s.manager->RequestPopupCoinPacks(clPopupManager::POPUP_ID_OK_A, popuptest::cRESULT);
        s.recorder->watchedId = id;
        auto data = std::make_shared<clNotification::DataTable>();
        (*data)[clMenuTouchComponent::HASHTABLE_STR] = std::to_string(id);
        (*data)[clMenuTouchComponent::HASHTABLE_STR2] = std::string();
        clNotificationCenter::PostNotification(nullptr, c.name, data);
        ASSERT_EQ(s.recorder->seen.size(), 1u) << c.name;
        EXPECT_EQ(s.recorder->seen[0].result, c.result);
        EXPECT_TRUE(s.recorder->seen[0].popupStillOpen);
        EXPECT_FALSE(s.manager->GetPopupInstanceByID(id));
    }
}

}  // namespace
