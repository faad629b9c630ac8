#pragma once
// The menu manager: shows at most one sub-menu screen at a time and switches
// between them. Callers only leave a request (show screen N, or clear the
// screen); the manager carries it out in its own update, one step a frame:
// the old screen springs out and stops observing, then the new one is made
// from its template under "Menus/SubMenus/", springs in and starts
// observing, and the old object goes to the shredder, which destroys it
// half a second of game time later. It also holds the popup manager, the
// menu camera and the shadow template the screens put behind themselves.
//
// A script on the start scene's "MenuManager" object; screens become
// children of that object.

#include <memory>
#include <string>
#include <vector>

#include "menus/components/clObjectShredder.h"
#include "messaging/clNotification.h"
#include "platform/Handle.h"
#include "platform/Script.h"

namespace tj {
class Camera;
class SceneObject;
}  // namespace tj

class clSubMenu;
class clPopupManager;

class clMenuManager : public tj::Script {
public:
    // WAITING is declared for completeness and never entered.
    enum class STATE {
        NOT_INITIALIZED = 0,
        INITIALIZE = 1,
        IDLE = 2,
        TRANSITION_OUT = 3,
        TRANSITION_IN = 4,
        OFFLINE = 5,
        WAITING = 6
    };

    // Idle bookkeeping; nothing reads it.
    struct stIdleStateTasks {
        float elapsedTime = 0.0f;
        bool newsfeedDone = false;
        void ResetSystem() {
            elapsedTime = 0.0f;
            newsfeedDone = false;
        }
    };

    static inline const std::string cPREFAB_SUB_MENUS_PATH = "Menus/SubMenus/";
    static constexpr float TIME_TO_DELETE_OLD_SUB_MENU_DELAY = 0.5f;

    static constexpr int SUB_IDX_NONE = -1;
    static constexpr int SUB_IDX_MAIN_MENU = 0;
    static constexpr int SUB_IDX_OPTIONS = 1;
    static constexpr int SUB_IDX_GAME_OVER = 2;
    static constexpr int SUB_IDX_VICTORY = 3;
    static constexpr int SUB_IDX_TUTORIAL = 4;
    static constexpr int SUB_IDX_PAUSE = 5;
    static constexpr int SUB_IDX_STATISTICS = 6;

    // Set when the manager is created; reads as null once its object is gone.
    static tj::Weak<clMenuManager> instance;

    STATE pCurrentState = STATE::NOT_INITIALIZED;
    int initializationMenuIndex = SUB_IDX_MAIN_MENU;  // template
    std::vector<std::string> pSubMenus;                // template: by screen index; "" is unassigned
    int activeSubMenuIndex = SUB_IDX_NONE;
    int previousSubMenuIndex = SUB_IDX_NONE;
    tj::Weak<clSubMenu> pSubMenu;             // script of the screen on show
    std::string SubMenuShadowPrefab;          // template: resource path of the shadow
    tj::Weak<clPopupManager> pPopupManager;   // template
    tj::Weak<tj::Camera> pMenuCameraObject;   // template
    int requestedMenuIndexBuffer = SUB_IDX_NONE;
    bool requestedClearMenus = false;
    bool requestedDisableMenuCamera = false;     // nothing reads it
    float cameraDisableRequestElapsedTime = 0.0f;  // nothing reads it
    stIdleStateTasks idleTasks;
    clObjectShredder objectShredder;

    static clMenuManager* GetInstance() { return instance.get(); }

    // Checks the template data and starts the machine; the next update
    // initialises the popups and requests initializationMenuIndex.
    void Initialize();
    void RequestMenuIndex(int menuIdx);
    void RequestClearMenu();
    void RequestEnableMenuCamera() {}
    void RequestDisableMenuCamera() {}
    bool IsMenuIdle() const;
    void CheckIdleTasks();

    void NTF_GO_PREVIOUS();
    void NTF_GO_MAIN_MENU();
    void NTF_RATE_RESULT(const std::shared_ptr<clNotification>& n);
    void NTF_NEWSFEED_RESULT(const std::shared_ptr<clNotification>& n);
    TJ_HANDLERS(clMenuManager, TJ_HANDLER(clMenuManager, NTF_GO_PREVIOUS), TJ_HANDLER(clMenuManager, NTF_GO_MAIN_MENU),
                TJ_HANDLER(clMenuManager, NTF_RATE_RESULT), TJ_HANDLER(clMenuManager, NTF_NEWSFEED_RESULT))

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;
    void onUpdate() override;
    double dueIn() const override;

private:
    // A new object from the screen template of `aIndex`, or null.
    tj::SceneObject* mLoadSubMenu(int aIndex);
    // Springs the screen on show out and stops its observers.
    void mLeaveSubMenu(const char* aMissingMessage);
    // Hands the screen object on show (if any) to the shredder.
    void mShredSubMenu();
    void mShowSubMenu(tj::SceneObject& aObject);

    // The object of the screen on show, kept apart from pSubMenu so that a
    // screen whose template lacks a screen script is still shredded.
    tj::Weak<tj::SceneObject> pSubMenuObject;
    // Index of the screen made by the last creating step.
    int pLoadedMenuIndex = SUB_IDX_NONE;
};
