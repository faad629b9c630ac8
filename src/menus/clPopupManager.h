#pragma once
// Opens, numbers and closes the popups shown in front of every screen. Each
// popup is made from a template under "Menus/Popups/", gets the next id and
// a depth one unit in front of the popup opened before it, and a fading
// shadow one unit behind it. Its buttons post one of five fixed names with
// the popup's id; the manager turns such a release into the popup's own
// result notification ("result" = 0..3, or 333 for the self-cancel button)
// and closes the popup.
//
// A script on a scene object held by the menu manager, which initialises
// it; popup objects become children of that object.

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "messaging/clNotification.h"
#include "platform/Handle.h"
#include "platform/Script.h"

class clPopup;

class clPopupManager : public tj::Script {
public:
    static constexpr std::string_view cPREFAB_POPUP_PATH = "Menus/Popups/";
    static constexpr float POPUP_DEFAULT_START_Z_ORDER = -5.0f;
    static constexpr std::string_view HASH_RESULT = "result";

    static constexpr std::string_view NTF_BTN_CANCEL = "NTF_POPUP_BTN_PRESSED_SELF_CANCEL";
    static constexpr std::string_view NTF_BTN_A = "NTF_POPUP_BTN_PRESSED_A";
    static constexpr std::string_view NTF_BTN_B = "NTF_POPUP_BTN_PRESSED_B";
    static constexpr std::string_view NTF_BTN_C = "NTF_POPUP_BTN_PRESSED_C";
    static constexpr std::string_view NTF_BTN_D = "NTF_POPUP_BTN_PRESSED_D";

    // Popup types: indices into pPopupDefinitions. The offer form of the OK
    // popup (4) carries clPopupOk, the spinner form of the no-buttons popup
    // (5) clPopupNoButtons, and the bare spinner (7) the plain clPopup, which
    // has nothing to fill in and closes by request or by time.
    static constexpr int POPUP_ID_OK_A = 0;
    static constexpr int POPUP_ID_YES_NO_A = 1;
    static constexpr int POPUP_ID_YES_NO_CANCEL_A = 2;
    static constexpr int POPUP_ID_NO_BUTTONS = 3;
    static constexpr int POPUP_ID_OK_PITCH = 4;
    static constexpr int POPUP_ID_NO_BUTTONS_SPINNER = 5;
    static constexpr int POPUP_ID_NEWSFEED = 6;
    static constexpr int POPUP_ID_JUST_SPINNER = 7;

    static constexpr int RESULT_BTN_A = 0;
    static constexpr int RESULT_BTN_B = 1;
    static constexpr int RESULT_BTN_C = 2;
    static constexpr int RESULT_BTN_D = 3;
    static constexpr int RESULT_BTN_SELF_CANCEL = 333;

    // Template data. Template name of each popup type, under
    // cPREFAB_POPUP_PATH; an empty entry counts as missing.
    std::vector<std::string> pPopupDefinitions{
        "PopupOk",           "PopupYesNo",     "PopupYesNoCancel",       "PopupNoButtons",
        "PopupOkPitch",      "PopupNoButtonsSpinner", "PopupNewsfeed",   "PopupJustSpinner"};
    // Resource path of the shadow template (its root carries clFadeShadow).
    std::string pShadowPrefab = "Menus/Popups/Shadow";

    std::vector<tj::Weak<clPopup>> popupList;  // open popups, in opening order
    int popupGUID_Generator = 0;               // the last id handed out

    void Initialize();

    // Each answers the new popup's id, or -1 when it could not be made.
    int RequestPopupOK(int typeID, const std::string& caption, const std::string& message,
                       const std::string& btnText, const std::string& resultNotification);
    int RequestPopupYesNo(int typeID, const std::string& caption, const std::string& message,
                          const std::string& btnAText, const std::string& btnBText,
                          const std::string& resultNotification);
    int RequestPopupYesNoCancel(int typeID, const std::string& caption, const std::string& message,
                                const std::string& btnAText, const std::string& btnBText,
                                const std::string& btnCText, const std::string& resultNotification);
    int RequestPopupCoinPacks(int typeID, const std::string& resultNotification);
    int RequestPopupNoButtons(int typeID, const std::string& caption, const std::string& message,
                              const std::string& resultNotification, bool autoDismiss,
                              float autoDismissAfterElapsedTime);

    bool RequestDismissPopUp(int theID);
    // As RequestDismissPopUp, without the warning when no popup has the id.
    bool RemovePopupByID(int targetID);
    clPopup* GetPopupInstanceByID(int id) const;
    bool RemovePopupInstance(clPopup* instance);
    bool InstantiatePopupPrefab(int typeID, clPopup*& popupScript);
    float GetNewPopupZOrder() const;

    void NTF_POPUP_BTN_PRESSED_SELF_CANCEL(const std::shared_ptr<clNotification>& aNotification);
    void NTF_POPUP_BTN_PRESSED_A(const std::shared_ptr<clNotification>& aNotification);
    void NTF_POPUP_BTN_PRESSED_B(const std::shared_ptr<clNotification>& aNotification);
    void NTF_POPUP_BTN_PRESSED_C(const std::shared_ptr<clNotification>& aNotification);
    void NTF_POPUP_BTN_PRESSED_D(const std::shared_ptr<clNotification>& aNotification);

    TJ_HANDLERS(clPopupManager, TJ_HANDLER(clPopupManager, NTF_POPUP_BTN_PRESSED_SELF_CANCEL),
                TJ_HANDLER(clPopupManager, NTF_POPUP_BTN_PRESSED_A),
                TJ_HANDLER(clPopupManager, NTF_POPUP_BTN_PRESSED_B),
                TJ_HANDLER(clPopupManager, NTF_POPUP_BTN_PRESSED_C),
                TJ_HANDLER(clPopupManager, NTF_POPUP_BTN_PRESSED_D))

private:
    // Steps 1-3 of every request: a new id, the object, the common fields.
    clPopup* mOpen(int aTypeID, const std::string& aResultNotification, bool aAutoDismiss, float aAutoDismissTime);
    // Steps 5-6: the shadow, then into the list.
    int mFinishOpening(clPopup& aPopup);
    // Fills in a popup with texts (caption, message, then each given button
    // text with its button's notification, A first) and finishes opening
    // it; -1 without a popup.
    int mFillAndFinish(clPopup* aPopup, const std::string& aCaption, const std::string& aMessage,
                       std::initializer_list<std::string_view> aButtonTexts);
    void mButtonPressed(const std::shared_ptr<clNotification>& aNotification, int aResult,
                        std::string_view aWarning);
};
