// The popup kinds as the manager fills them in: each text lands in its own
// label, and a popup missing any of its kind's parts says so before its
// first frame.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "menus/clPopupYesNo.h"
#include "menus/clPopupYesNoCancel.h"
#include "platform/Render.h"
#include "popup_fixture.h"

namespace {

using popuptest::Stage;

// Reads a label by its path under the body, such as "ButtonA/Text". A missing object and a missing
// label both give "<no label>", so the comparison fails with a readable text instead of a crash.
std::string textAt(clPopup& aPopup, const std::string& aPath) {
    tj::SceneObject* o = Stage::part(aPopup, aPath);
    const tj::TextLabel* label = o ? o->getComponent<tj::TextLabel>() : nullptr;
    return label ? label->text : "<no label>";
}

TEST(PopupKinds, EveryRequestWritesEachTextIntoItsOwnLabel) {
    Stage s;
    clPopupManager& m = *s.manager;
    struct Case {
        int id;
        std::vector<std::pair<std::string, std::string>> texts;  // path under the body, text
    };
    // The requests run while this array is being built, in order, so all four popups are open
    // together with ids 1 to 4. No frame is stepped before the labels are read: the texts must be
    // in place when a request returns.
    const Case cases[] = {
        {m.RequestPopupOK(clPopupManager::POPUP_ID_OK_A, "Thanks", "All done.", "Fine", ""),
         {{"Caption", "Thanks"}, {"Message", "All done."}, {"ButtonA/Text", "Fine"}}},
        {m.RequestPopupYesNo(clPopupManager::POPUP_ID_YES_NO_A, "Rate", "Like it?", "Sure", "Nope", ""),
         {{"Caption", "Rate"}, {"Message", "Like it?"}, {"ButtonA/Text", "Sure"}, {"ButtonB/Text", "Nope"}}},
        {m.RequestPopupYesNoCancel(clPopupManager::POPUP_ID_YES_NO_CANCEL_A, "Reset", "Really?", "One", "Two",
                                   "Three", ""),
         {{"Caption", "Reset"},
          {"Message", "Really?"},
          {"ButtonA/Text", "One"},
          {"ButtonB/Text", "Two"},
          {"ButtonC/Text", "Three"}}},
        {m.RequestPopupNoButtons(clPopupManager::POPUP_ID_NO_BUTTONS, "Wait", "Working.", "", false, 0.0f),
         {{"Caption", "Wait"}, {"Message", "Working."}}},
    };
    for (const Case& c : cases) {
        ASSERT_GT(c.id, 0);
        clPopup* popup = m.GetPopupInstanceByID(c.id);
        ASSERT_TRUE(popup);
        // The texts within one popup all differ, so two labels swapped by mistake would show up
        // here.
        for (const auto& [path, text] : c.texts) EXPECT_EQ(textAt(*popup, path), text) << "popup " << c.id << ", " << path;
    }
    // The three-button kind is a kind of its own, not a two-button popup.
    EXPECT_EQ(dynamic_cast<clPopupYesNo*>(m.GetPopupInstanceByID(cases[2].id)), nullptr);
}

TEST(PopupKinds, AMissingPartOfTheAskingKindsIsReportedBeforeTheFirstFrame) {
    struct Case {
        const char* what;
        int type;
        // Clears one reference held by the popup. The casts are to references, so a popup of the
        // wrong kind throws std::bad_cast and fails the test rather than leaving the part in
        // place. The pivot needs no cast, being a member of clPopup.
        std::function<void(clPopup&)> drop;
    };
    const Case cases[] = {
        {"yes/no without button B's text", clPopupManager::POPUP_ID_YES_NO_A,
         [](clPopup& p) { dynamic_cast<clPopupYesNo&>(p).buttonBText.reset(); }},
        {"yes/no without its pivot", clPopupManager::POPUP_ID_YES_NO_A, [](clPopup& p) { p.pivot.reset(); }},
        {"three buttons without button C", clPopupManager::POPUP_ID_YES_NO_CANCEL_A,
         [](clPopup& p) { dynamic_cast<clPopupYesNoCancel&>(p).buttonC.reset(); }},
        {"three buttons without button C's text", clPopupManager::POPUP_ID_YES_NO_CANCEL_A,
         [](clPopup& p) { dynamic_cast<clPopupYesNoCancel&>(p).buttonCText.reset(); }},
        {"three buttons without its caption", clPopupManager::POPUP_ID_YES_NO_CANCEL_A,
         [](clPopup& p) { dynamic_cast<clPopupYesNoCancel&>(p).caption.reset(); }},
    };
    // The stage holds the log, so a new one per case keeps an earlier case's report, which may
    // carry the same popup name, from satisfying the check.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stage s;
        // The request must match the type, because the drop functions cast to that kind.
        const int id = c.type == clPopupManager::POPUP_ID_YES_NO_A
                           ? s.manager->RequestPopupYesNo(c.type, "C", "M", "A", "B", "")
                           : s.manager->RequestPopupYesNoCancel(c.type, "C", "M", "A", "B", "C", "");
        clPopup* popup = s.manager->GetPopupInstanceByID(id);
        ASSERT_TRUE(popup);
        // The part has to go after the request and before the first step, since the check for null
        // components runs within that step.
        c.drop(*popup);
        s.t.step();
        // The name is read from the popup after the step: a popup with a missing part is reported
        // but stays open.
        EXPECT_TRUE(s.t.logged("ERROR: Null components found on popup: " + popup->object().name()));
    }
}

}  // namespace
