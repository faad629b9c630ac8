// The popup manager through the frame loop: ids, depths and shadows, failed
// requests, auto-dismiss, the warnings, the checks of the templates.

#include <gtest/gtest.h>

#include "menus/clPopupNoButtons.h"
#include "menus/clPopupOk.h"
#include "menus/components/clFadeShadow.h"
#include "menus/components/clMenuPositionComponent.h"
#include "platform/Resources.h"
#include "platform/World.h"
#include "popup_fixture.h"

namespace {

using popuptest::Stage;

// Opens the plainest popup, for tests in which just the id, the depth or the closing matters.
// Answers the new id, or -1 when the request fails.
int openOk(clPopupManager& m) { return m.RequestPopupOK(clPopupManager::POPUP_ID_OK_A, "Caption", "Message", "OK", ""); }

// Depth of the popup and of its shadow, as placed in the world.
struct stPlaced {
    float popup;
    float shadow;
};

// Reads world depths, not the zOrder field, so it shows whether the depth really reached the
// transforms. A missing shadow gives 999, which no expected depth equals, so the test fails
// without dereferencing null.
stPlaced placed(clPopup& p) {
    const clFadeShadow* shadow = p.shadowInstance.get();
    return {p.pivot->transform().position().z, shadow ? shadow->transform().position().z : 999.0f};
}

TEST(PopupManager, NumbersPopupsAndStacksThemInFrontWithAShadowBehindEach) {
    Stage s;
    clPopupManager& m = *s.manager;
    EXPECT_EQ(openOk(m), 1);
    EXPECT_EQ(m.RequestPopupYesNo(clPopupManager::POPUP_ID_YES_NO_A, "C", "M", "Yes", "No", ""), 2);
    s.t.step(3);
    clPopup* first = m.GetPopupInstanceByID(1);
    clPopup* second = m.GetPopupInstanceByID(2);
    ASSERT_TRUE(first && second);
    // A smaller z is nearer to the front. Depths start at -6 and go down by one per popup, and
    // each shadow lies one behind its popup: -5 behind -6, then -6 behind -7. The second shadow
    // therefore shares the first popup's depth.
    EXPECT_FLOAT_EQ(first->zOrder, -6.0f);
    EXPECT_FLOAT_EQ(second->zOrder, -7.0f);
    EXPECT_FLOAT_EQ(placed(*first).popup, -6.0f);
    EXPECT_FLOAT_EQ(placed(*first).shadow, -5.0f);
    EXPECT_FLOAT_EQ(placed(*second).popup, -7.0f);
    EXPECT_FLOAT_EQ(placed(*second).shadow, -6.0f);
    EXPECT_EQ(first->object().parent(), &m.object());
    EXPECT_EQ(first->popupType, clPopupManager::POPUP_ID_OK_A);
    EXPECT_EQ(second->popupType, clPopupManager::POPUP_ID_YES_NO_A);

    // The next depth is one in front of the last opened that is still open.
    struct Case {
        int close;
        float expected;
    };
    // Both cases start with popups 1 and 2 at -6 and -7. Closing 1 leaves -7 as the last opened,
    // so the next gets -8; closing 2 leaves -6, so the next gets -7. A depth counted from the
    // number of open popups would give -7 in both.
    for (const Case c : {Case{1, -8.0f}, Case{2, -7.0f}}) {
        Stage u;
        openOk(*u.manager);
        openOk(*u.manager);
        ASSERT_TRUE(u.manager->RequestDismissPopUp(c.close));
        const int id = openOk(*u.manager);
        // Closing a popup does not free its id: the third request gets 3 whichever one was closed.
        EXPECT_EQ(id, 3);
        EXPECT_FLOAT_EQ(u.manager->GetPopupInstanceByID(id)->zOrder, c.expected) << "closing " << c.close;
    }
}

TEST(PopupManager, ClosingDestroysThePopupAtFrameEndAndFadesItsShadowAway) {
    Stage s;
    const int id = openOk(*s.manager);
    s.t.step(30);  // the shadow has faded in
    clPopup* popup = s.manager->GetPopupInstanceByID(id);
    ASSERT_TRUE(popup);
    // Both weak handles are taken before the dismissal, because afterwards the manager no longer
    // finds the popup and the raw pointer soon dangles.
    const tj::Weak<tj::SceneObject> popupObject(&popup->object());
    const tj::Weak<clFadeShadow> shadow = popup->shadowInstance;
    ASSERT_TRUE(shadow);

    EXPECT_TRUE(s.manager->RequestDismissPopUp(id));
    // Closing has two stages: the popup leaves the list at once, while its object is detached from
    // the manager's object and destroyed at the end of the frame. Code that runs later in the same
    // frame can still meet the object, but not through the manager.
    EXPECT_TRUE(s.manager->popupList.empty());
    const tj::SceneObject* closing = popupObject.get();
    ASSERT_TRUE(closing) << "it stays until the end of the frame";
    EXPECT_EQ(closing->parent(), nullptr);
    s.t.step();
    EXPECT_FALSE(popupObject);
    // The shadow is not destroyed along with its popup; it needs further frames to fade out.
    ASSERT_TRUE(shadow);
    s.t.step(60);
    EXPECT_FALSE(shadow) << "the shadow removes itself after its fade-out";
    // Dismissing the same id twice is harmless: it answers false and logs a warning.
    EXPECT_FALSE(s.manager->RequestDismissPopUp(id));
    EXPECT_TRUE(s.t.logged("WARNING: Attempt to dismiss inexistent popup with id: 1"));
}

TEST(PopupManager, FailedRequestsAnswerMinusOneAndSpendTheirId) {
    Stage s;
    // The definition now names a template that is not registered, so the type is known but its
    // object cannot be created. Type 99 below fails with the same message, its number in place of
    // 0.
    s.manager->pPopupDefinitions[clPopupManager::POPUP_ID_OK_A] = "NoSuchPopup";
    EXPECT_EQ(openOk(*s.manager), -1);
    EXPECT_TRUE(s.t.logged("ERROR: Unable to instantiate requested popup of type index: 0"));
    EXPECT_EQ(s.manager->RequestPopupOK(99, "C", "M", "OK", ""), -1);
    EXPECT_TRUE(s.t.logged("ERROR: Unable to instantiate requested popup of type index: 99"));

    // A template without a popup script: the object stays, outside the list.
    s.t.world.resources().registerTemplate("Menus/Popups/NotAPopup", [](tj::SceneObject&) {});
    // Definitions hold the bare name, while the template is registered under "Menus/Popups/" plus
    // that name.
    s.manager->pPopupDefinitions[clPopupManager::POPUP_ID_NO_BUTTONS] = "NotAPopup";
    EXPECT_EQ(s.manager->RequestPopupNoButtons(clPopupManager::POPUP_ID_NO_BUTTONS, "C", "M", "", false, 0.0f), -1);
    EXPECT_TRUE(s.t.logged("ERROR: Unable to get popup component out of prefab instance: NotAPopup(Clone) (SceneObject)"));
    EXPECT_TRUE(s.t.world.find("NotAPopup(Clone)"));

    // The three failed requests used up ids 1, 2 and 3, so the first success gets 4. Of the four
    // requests just this one enters the list.
    EXPECT_EQ(s.manager->RequestPopupYesNo(clPopupManager::POPUP_ID_YES_NO_A, "C", "M", "Y", "N", ""), 4);
    EXPECT_EQ(s.manager->popupList.size(), 1u);
}

TEST(PopupManager, AutoDismissClosesInTheFirstFrameTheTimeIsReachedAndPostsNothing) {
    Stage s;
    // A result name is passed on purpose: without one, the silence of the recorder would prove
    // nothing about auto-dismiss.
    const int id = s.manager->RequestPopupNoButtons(clPopupManager::POPUP_ID_NO_BUTTONS, "Wait", "Working...",
                                                    popuptest::cRESULT, true, 2.0f);
    s.recorder->watchedId = id;
    // Seven frames of 0.25 s make 1.75 s, short of the 2.0 s limit; the eighth reaches it exactly
    // and must already close the popup. Multiples of 0.25 are exact in floating point, so no
    // rounding blurs the border.
    s.t.step(7, 0.25f);
    EXPECT_TRUE(s.manager->GetPopupInstanceByID(id)) << "1.75 s counted";
    s.t.step(1, 0.25f);
    EXPECT_FALSE(s.manager->GetPopupInstanceByID(id)) << "2.0 s counted";
    EXPECT_TRUE(s.recorder->seen.empty());
    // This warning would mean that the popup was dismissed again after it had closed.
    EXPECT_FALSE(s.t.logged("WARNING: Attempt to dismiss inexistent popup with id: 1"));

    // Without auto-dismiss a popup stays.
    const int kept = s.manager->RequestPopupNoButtons(clPopupManager::POPUP_ID_NO_BUTTONS, "C", "M", "", false, 0.0f);
    // Five seconds pass. With auto-dismiss off, the time of 0 must not count as already reached.
    s.t.step(20, 0.25f);
    EXPECT_TRUE(s.manager->GetPopupInstanceByID(kept));
}

TEST(PopupManager, WarnsAboutPressesAndClosesOfPopupsThatAreNotOpen) {
    Stage s;
    const int id = openOk(*s.manager);
    // Closing it first makes id 1 one that was given out but is no longer open, as when a release
    // arrives after its popup has closed.
    ASSERT_TRUE(s.manager->RequestDismissPopUp(id));
    struct Case {
        std::string_view name;
        std::string line;
    };
    const Case cases[] = {
        {clPopupManager::NTF_BTN_A, "WARNING: Notification for btn A press on popup that was not found. id = 1"},
        {clPopupManager::NTF_BTN_B, "WARNING: Notification for btn B press on popup that was not found. id = 1"},
        {clPopupManager::NTF_BTN_C, "WARNING: Notification for btn C press on popup that was not found. id = 1"},
        {clPopupManager::NTF_BTN_D, "WARNING: Notification for btn D press on popup that was not found. id = 1"},
        {clPopupManager::NTF_BTN_CANCEL,
         "WARNING: Notification for btn SELF CANCEL press on popup that was not found. id = 1"},
    };
    for (const Case& c : cases) {
        // The id travels as a std::string in the data table, the form in which a menu control
        // posts it; a bare literal would be stored as another type.
        auto data = std::make_shared<clNotification::DataTable>();
        (*data)["dataStr"] = std::string("1");
        clNotificationCenter::PostNotification(nullptr, c.name, data);
        EXPECT_TRUE(s.t.logged(c.line)) << c.line;
    }
    // No data at all counts as id 0.
    clNotificationCenter::PostNotification(nullptr, clPopupManager::NTF_BTN_A);
    EXPECT_TRUE(s.t.logged("WARNING: Notification for btn A press on popup that was not found. id = 0"));

    const size_t before = s.t.lines().size();
    // Id 7 was never given out. The log length is compared rather than a text searched for, so a
    // line of any wording would be noticed.
    EXPECT_FALSE(s.manager->RemovePopupByID(7));
    EXPECT_EQ(s.t.lines().size(), before) << "RemovePopupByID is silent";
    EXPECT_FALSE(s.manager->RemovePopupInstance(nullptr));
    EXPECT_TRUE(s.t.logged("WARNING: popup was not found in popup list! Instance not destroyed..."));
}

TEST(PopupManager, InitializeRestartsIdsAndReportsMissingDefinitions) {
    Stage s;
    openOk(*s.manager);
    openOk(*s.manager);
    s.manager->pPopupDefinitions[5] = "";
    // A second Initialize checks the definitions again, empties the popup list and restarts both
    // ids and depths: the next popup gets id 1 and depth -6, although two were opened before.
    s.manager->Initialize();
    EXPECT_TRUE(s.t.logged("ERROR: Null PopUp Definition found on clPopupManager at index: 5"));
    EXPECT_TRUE(s.manager->popupList.empty());
    EXPECT_EQ(openOk(*s.manager), 1);
    EXPECT_FLOAT_EQ(s.manager->GetPopupInstanceByID(1)->zOrder, -6.0f);
}

TEST(PopupTemplates, EveryTypeOpensAndIncompleteTemplatesAreReported) {
    Stage s;
    // All eight types go through the request without buttons, including those whose templates have
    // buttons, so that request does not insist on one popup kind.
    for (int type = 0; type < 8; ++type) {
        const int id = s.manager->RequestPopupNoButtons(type, "C", "M", "", false, 0.0f);
        EXPECT_GT(id, 0) << "type " << type;
    }
    // The templates are checked for null components in a popup's first frame, so the log says
    // nothing about them until frames have run.
    s.t.step(2);
    for (const std::string& line : s.t.lines()) EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;

    s.t.world.resources().registerTemplate("Menus/Popups/Bare", [](tj::SceneObject& root) {
        root.addComponent<clPopupOk>();
    });
    s.manager->pPopupDefinitions[0] = "Bare";
    // A template with just the popup script still opens and gets a valid id. The request tolerates
    // the missing parts, and the error comes with the first frame.
    ASSERT_GT(openOk(*s.manager), 0);
    s.t.step();
    EXPECT_TRUE(s.t.logged("ERROR: Null components found on popup: Bare(Clone)"));
}

}  // namespace
