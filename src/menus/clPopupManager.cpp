/*
 * Carries a popup from request to removal. A request makes the object through mOpen, fills in
 * texts and button names, and ends in mFinishOpening, which adds it to popupList. A button release
 * comes back as a notification with the popup's id; mButtonPressed looks that id up in popupList,
 * posts the result and removes the popup. Initialize has to run before any popup is opened, as it
 * registers for the button names and restarts the ids. The list holds weak references, so each
 * lookup skips popups that are already gone.
 */
#include "menus/clPopupManager.h"

#include <algorithm>
#include <any>
#include <charconv>
#include <initializer_list>
#include <iterator>

#include "menus/clMenuManager.h"
#include "menus/clPopup.h"
#include "menus/components/clMenuTouchComponent.h"
#include "messaging/clNotificationCenter.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace {

// The popup id a button sent under "dataStr"; 0 when there is none or it
// is not a decimal number.
int mPopupIdOf(const std::shared_ptr<clNotification>& aNotification) {
    // 0 works as "no popup" because mOpen raises the counter before using it, so the first id is
    // 1.
    if (!aNotification || !aNotification->pData) return 0;
    const auto it = aNotification->pData->find("dataStr");
    if (it == aNotification->pData->end()) return 0;
    std::string_view text;
    // any_cast matches the exact stored type, hence one attempt for each form of text and one for
    // a plain int. The text is only viewed, and the notification keeps it alive during the parse.
    if (const auto* s = std::any_cast<std::string>(&it->second)) text = *s;
    else if (const auto* v = std::any_cast<std::string_view>(&it->second)) text = *v;
    else if (const auto* c = std::any_cast<const char*>(&it->second)) text = *c ? *c : "";
    else if (const auto* i = std::any_cast<int>(&it->second)) return *i;
    int id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    // The whole text has to be a number: "12" gives 12, while "12x" stops early and gives 0, as do
    // empty text and a value too large for int.
    if (error != std::errc() || end != text.data() + text.size()) return 0;
    return id;
}

// Buttons A, B and C of the asking popups, in the order their texts come.
struct stTextButton {
    // Calls through these member pointers are still virtual, so they reach the override of the
    // actual popup kind.
    void (clPopup::*setText)(const std::string&);
    void (clPopup::*setNotification)(const std::string&);
    std::string_view notification;
};
constexpr stTextButton cTEXT_BUTTONS[] = {
    {&clPopup::SetButtonAText, &clPopup::SetButtonANotification, clPopupManager::NTF_BTN_A},
    {&clPopup::SetButtonBText, &clPopup::SetButtonBNotification, clPopupManager::NTF_BTN_B},
    {&clPopup::SetButtonCText, &clPopup::SetButtonCNotification, clPopupManager::NTF_BTN_C},
};

}  // namespace

// Clearing the list only forgets popups and destroys none. An empty definition is just logged
// here; a later request for that type fails and answers -1.
void clPopupManager::Initialize() {
    popupGUID_Generator = 0;
    popupList.clear();
    for (size_t i = 0; i < pPopupDefinitions.size(); ++i)
        if (pPopupDefinitions[i].empty())
            tj::logLine("ERROR: Null PopUp Definition found on clPopupManager at index: " + std::to_string(i));
    // Each name is spelled like the handler method listed for it in the header's TJ_HANDLERS; the
    // two have to stay in step.
    clNotificationCenter::AddObserver(this, NTF_BTN_CANCEL);
    clNotificationCenter::AddObserver(this, NTF_BTN_A);
    clNotificationCenter::AddObserver(this, NTF_BTN_B);
    clNotificationCenter::AddObserver(this, NTF_BTN_C);
    clNotificationCenter::AddObserver(this, NTF_BTN_D);
}

// The list is in opening order and later entries overwrite earlier ones, so this is the depth of
// the newest live popup, or -5 when none is open. Popups therefore open at -6, -7 and so on; if
// the one at -7 closes, the next takes -7 again.
float clPopupManager::GetNewPopupZOrder() const {
    float z = POPUP_DEFAULT_START_Z_ORDER;
    for (const auto& entry : popupList)
        if (const clPopup* popup = entry.get(); popup && popup->zOrder < POPUP_DEFAULT_START_Z_ORDER) z = popup->zOrder;
    return z;
}

bool clPopupManager::InstantiatePopupPrefab(int typeID, clPopup*& popupScript) {
    popupScript = nullptr;
    tj::Resources& resources = world().resources();
    // A type outside the definitions finds no template, like a missing one.
    const tj::Template* popupTemplate = nullptr;
    // The range is tested before indexing, and the sign first, since a negative type would turn
    // into a huge index when cast to size_t.
    if (typeID >= 0 && static_cast<size_t>(typeID) < pPopupDefinitions.size() &&
        !pPopupDefinitions[static_cast<size_t>(typeID)].empty())
        popupTemplate = resources.load(std::string(cPREFAB_POPUP_PATH) + pPopupDefinitions[static_cast<size_t>(typeID)]);
    if (!popupTemplate) {
        tj::logLine("ERROR: Unable to instantiate requested popup of type index: " + std::to_string(typeID));
        return false;
    }
    tj::SceneObject& popupObject = resources.instantiate(*popupTemplate);
    if (clMenuManager* menus = clMenuManager::GetInstance()) menus->RequestEnableMenuCamera();
    popupObject.setParent(&object());
    popupScript = popupObject.getComponent<clPopup>();
    if (!popupScript) {
        tj::logLine("ERROR: Unable to get popup component out of prefab instance: " + popupObject.name() +
                    " (SceneObject)");
        return false;
    }
    // The new popup is not in popupList yet, so the depth comes from those opened before it.
    popupScript->SetZorder(GetNewPopupZOrder() - 1.0f);
    return true;
}

// Returns null on failure, which the callers turn into -1. If the first request fails, the next
// popup gets id 2.
clPopup* clPopupManager::mOpen(int aTypeID, const std::string& aResultNotification, bool aAutoDismiss,
                               float aAutoDismissTime) {
    // Spent even when the popup cannot be made.
    ++popupGUID_Generator;
    clPopup* popup = nullptr;
    if (!InstantiatePopupPrefab(aTypeID, popup)) return nullptr;
    popup->managerRef = this;
    popup->popupType = aTypeID;
    popup->resultNotificationName = aResultNotification;
    popup->autoDismiss = aAutoDismiss;
    popup->autoDismissTime = aAutoDismissTime;
    popup->autoDismissElapsedTime = 0.0f;
    // First: the notification setters copy it into the buttons.
    popup->popupID = popupGUID_Generator;
    return popup;
}

// Needs managerRef and the depth already set, because the shadow takes its template path and
// position from them. A missing shadow template is only logged, and the popup still opens.
int clPopupManager::mFinishOpening(clPopup& aPopup) {
    aPopup.AttachShadow();
    // Popups destroyed from outside (a scene change) leave empty entries.
    std::erase_if(popupList, [](const tj::Weak<clPopup>& p) { return p.isGone(); });
    popupList.emplace_back(&aPopup);
    return aPopup.popupID;
}

// Buttons are wired by position: two texts fill A and B and leave C untouched, and an empty list
// wires none. Texts beyond the three table rows are dropped.
int clPopupManager::mFillAndFinish(clPopup* aPopup, const std::string& aCaption, const std::string& aMessage,
                                   std::initializer_list<std::string_view> aButtonTexts) {
    if (!aPopup) return -1;
    aPopup->SetCaption(aCaption);
    aPopup->SetMessage(aMessage);
    const stTextButton* button = cTEXT_BUTTONS;
    for (std::string_view text : aButtonTexts) {
        if (button == std::end(cTEXT_BUTTONS)) break;
        (aPopup->*button->setText)(std::string(text));
        (aPopup->*button->setNotification)(std::string(button->notification));
        ++button;
    }
    return mFinishOpening(*aPopup);
}

int clPopupManager::RequestPopupOK(int typeID, const std::string& caption, const std::string& message,
                                   const std::string& btnText, const std::string& resultNotification) {
    // The braces hold only views of the caller's strings, which is enough because they are copied
    // into new strings before this call returns.
    return mFillAndFinish(mOpen(typeID, resultNotification, false, 0.0f), caption, message, {btnText});
}

int clPopupManager::RequestPopupYesNo(int typeID, const std::string& caption, const std::string& message,
                                      const std::string& btnAText, const std::string& btnBText,
                                      const std::string& resultNotification) {
    return mFillAndFinish(mOpen(typeID, resultNotification, false, 0.0f), caption, message, {btnAText, btnBText});
}

int clPopupManager::RequestPopupYesNoCancel(int typeID, const std::string& caption, const std::string& message,
                                            const std::string& btnAText, const std::string& btnBText,
                                            const std::string& btnCText, const std::string& resultNotification) {
    return mFillAndFinish(mOpen(typeID, resultNotification, false, 0.0f), caption, message,
                          {btnAText, btnBText, btnCText});
}

// Sets no texts, so the template's own remain. It wires the names directly because button D and
// self-cancel have no row in cTEXT_BUTTONS.
int clPopupManager::RequestPopupCoinPacks(int typeID, const std::string& resultNotification) {
    clPopup* popup = mOpen(typeID, resultNotification, false, 0.0f);
    if (!popup) return -1;
    popup->SetButtonANotification(std::string(NTF_BTN_A));
    popup->SetButtonBNotification(std::string(NTF_BTN_B));
    popup->SetButtonCNotification(std::string(NTF_BTN_C));
    popup->SetButtonDNotification(std::string(NTF_BTN_D));
    popup->SetButtonSelfCancelNotification(std::string(NTF_BTN_CANCEL));
    return mFinishOpening(*popup);
}

// With autoDismiss set, the popup counts the time in its own update and then calls
// RequestDismissPopUp with its id.
int clPopupManager::RequestPopupNoButtons(int typeID, const std::string& caption, const std::string& message,
                                          const std::string& resultNotification, bool autoDismiss,
                                          float autoDismissAfterElapsedTime) {
    return mFillAndFinish(mOpen(typeID, resultNotification, autoDismiss, autoDismissAfterElapsedTime), caption,
                          message, {});
}

clPopup* clPopupManager::GetPopupInstanceByID(int id) const {
    for (const auto& entry : popupList)
        if (clPopup* popup = entry.get(); popup && popup->popupID == id) return popup;
    return nullptr;
}

bool clPopupManager::RemovePopupInstance(clPopup* instance) {
    // A destroyed entry also reads as null, so without the test on instance a null argument would
    // match it and be dereferenced below.
    const auto it = std::find_if(popupList.begin(), popupList.end(), [instance](const tj::Weak<clPopup>& p) {
        return instance && p.get() == instance;
    });
    if (it == popupList.end()) {
        tj::logLine("WARNING: popup was not found in popup list! Instance not destroyed...");
        return false;
    }
    // Off the list before it is destroyed, so a later button release or dismissal with this id
    // finds nothing and cannot close it twice.
    popupList.erase(it);
    instance->Cleanup();
    tj::SceneObject& popupObject = instance->object();
    popupObject.setParent(nullptr);
    world().destroy(&popupObject);
    return true;
}

// Closes without posting the popup's result notification; only a button release posts that.
bool clPopupManager::RequestDismissPopUp(int theID) {
    clPopup* popup = GetPopupInstanceByID(theID);
    if (!popup) {
        tj::logLine("WARNING: Attempt to dismiss inexistent popup with id: " + std::to_string(theID));
        return false;
    }
    return RemovePopupInstance(popup);
}

bool clPopupManager::RemovePopupByID(int targetID) {
    clPopup* popup = GetPopupInstanceByID(targetID);
    return popup ? RemovePopupInstance(popup) : false;
}

// Releasing button B of popup 3 arrives with "3", posts that popup's result name with "result" =
// 1, and then closes it. An id that matches no open popup is logged and nothing is posted.
void clPopupManager::mButtonPressed(const std::shared_ptr<clNotification>& aNotification, int aResult,
                                    std::string_view aWarning) {
    const int id = mPopupIdOf(aNotification);
    clPopup* found = GetPopupInstanceByID(id);
    if (!found) {
        tj::logLine(std::string(aWarning) + std::to_string(id));
        return;
    }
    // Observers of the result run now and still find the popup open.
    const tj::Weak<clPopup> popup(found);
    if (!found->resultNotificationName.empty()) {
        // Stored as an int, so observers have to read it back as exactly that type.
        auto data = std::make_shared<clNotification::DataTable>();
        (*data)[std::string(HASH_RESULT)] = aResult;
        clNotificationCenter::PostNotification(this, found->resultNotificationName, std::move(data));
    }
    // An observer may have closed the popup already. The weak reference then reads as null or the
    // popup is no longer listed, and the removal only logs a warning.
    RemovePopupInstance(popup.get());
}

// The five handlers differ only in the result code and the warning text they pass on.
void clPopupManager::NTF_POPUP_BTN_PRESSED_SELF_CANCEL(const std::shared_ptr<clNotification>& aNotification) {
    mButtonPressed(aNotification, RESULT_BTN_SELF_CANCEL,
                   "WARNING: Notification for btn SELF CANCEL press on popup that was not found. id = ");
}

void clPopupManager::NTF_POPUP_BTN_PRESSED_A(const std::shared_ptr<clNotification>& aNotification) {
    mButtonPressed(aNotification, RESULT_BTN_A, "WARNING: Notification for btn A press on popup that was not found. id = ");
}

void clPopupManager::NTF_POPUP_BTN_PRESSED_B(const std::shared_ptr<clNotification>& aNotification) {
    mButtonPressed(aNotification, RESULT_BTN_B, "WARNING: Notification for btn B press on popup that was not found. id = ");
}

void clPopupManager::NTF_POPUP_BTN_PRESSED_C(const std::shared_ptr<clNotification>& aNotification) {
    mButtonPressed(aNotification, RESULT_BTN_C, "WARNING: Notification for btn C press on popup that was not found. id = ");
}

// Among the requests here, only RequestPopupCoinPacks gives a button this name.
void clPopupManager::NTF_POPUP_BTN_PRESSED_D(const std::shared_ptr<clNotification>& aNotification) {
    mButtonPressed(aNotification, RESULT_BTN_D, "WARNING: Notification for btn D press on popup that was not found. id = ");
}
