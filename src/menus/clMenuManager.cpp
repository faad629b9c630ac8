/*
 * Keeps one sub menu on show and switches between them through a state machine that moves one step
 * a frame. Requests only set a flag or an index; onUpdate acts on them when it reaches a state
 * that reads them. IDLE sends the old screen out, TRANSITION_OUT passes it to the shredder and
 * makes the new one, and TRANSITION_IN records the new index and returns to IDLE. Initialize must
 * be called after onStart, and the first screen comes up in the updates that follow.
 */
#include "menus/clMenuManager.h"

#include <any>
#include <string>

#include "core/clGameRefs.h"
#include "menus/clPopupManager.h"
#include "menus/clSubMenu.h"
#include "messaging/clNotificationCenter.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "services/clNewsManager.h"

tj::Weak<clMenuManager> clMenuManager::instance;

void clMenuManager::onCreate() {
    clNotificationCenter::AddObserver(this, "NTF_GO_PREVIOUS");
    clNotificationCenter::AddObserver(this, "NTF_GO_MAIN_MENU");
    clNotificationCenter::AddObserver(this, "NTF_CLEAR_ALL_MENUS");
    clNotificationCenter::AddObserver(this, "NTF_RATE_RESULT");
    clNotificationCenter::AddObserver(this, "NTF_NEWSFEED_RESULT");
    instance = this;
}

// This overwrites the state, so an Initialize called before it would be lost.
void clMenuManager::onStart() { pCurrentState = STATE::NOT_INITIALIZED; }

// Problems are only logged and do not stop the start: mLoadSubMenu refuses an empty name when that
// screen is asked for. The real setup waits for the next onUpdate.
void clMenuManager::Initialize() {
    if (!pPopupManager) tj::logLine("ERROR: PopupManager not assigned!");
    for (const std::string& name : pSubMenus)
        if (name.empty()) tj::logLine("ERROR: Sub menu not assigned. Check the submenus array on the MenuManager prefab.");
    pCurrentState = STATE::INITIALIZE;
}

// The buffer holds a single index, so a later request replaces an earlier one, and it also
// withdraws a clear not yet carried out. OFFLINE has to be left here because onUpdate reads no
// requests in that state.
void clMenuManager::RequestMenuIndex(int menuIdx) {
    if (pCurrentState == STATE::OFFLINE) pCurrentState = STATE::IDLE;
    requestedClearMenus = false;
    requestedDisableMenuCamera = false;
    requestedMenuIndexBuffer = menuIdx;
}

// The buffered index is left alone. The clear goes first because IDLE and TRANSITION_OUT test its
// flag before they look at the index.
void clMenuManager::RequestClearMenu() { requestedClearMenus = true; }

// OFFLINE counts as idle, and so does IDLE with a request still waiting in the buffer.
bool clMenuManager::IsMenuIdle() const {
    return pCurrentState == STATE::IDLE || pCurrentState == STATE::OFFLINE;
}

void clMenuManager::CheckIdleTasks() { idleTasks.elapsedTime += world().time().deltaTime; }

// Only one step of history is kept. After going from screen 0 to screen 2, this returns to 0 and
// the previous index becomes 2, so calling it again goes forward to 2. After a clear it brings
// back the cleared screen.
void clMenuManager::NTF_GO_PREVIOUS() {
    const int previous = previousSubMenuIndex;
    RequestMenuIndex(previous);
}

void clMenuManager::NTF_GO_MAIN_MENU() { RequestMenuIndex(SUB_IDX_MAIN_MENU); }

void clMenuManager::NTF_RATE_RESULT(const std::shared_ptr<clNotification>& n) { (void)n; }

void clMenuManager::NTF_NEWSFEED_RESULT(const std::shared_ptr<clNotification>& n) {
    if (!n || !n->pData) return;
    const auto found = n->pData->find("result");
    if (found == n->pData->end()) return;
    // The pointer form of any_cast gives null for another type instead of throwing, so a result
    // that is not an int is ignored, just like one other than 0.
    const int* result = std::any_cast<int>(&found->second);
    if (!result || *result != 0) return;
    if (const clNewsManager* news = clGameRefs::pNewsManager.get())
        world().application().openURL(news->pStoreURL);
}

tj::SceneObject* clMenuManager::mLoadSubMenu(int aIndex) {
    // The negative test must come before the cast, which would turn -1 into a huge index. An index
    // out of range, an empty name and a missing template all answer null, and the callers log it.
    if (aIndex < 0 || static_cast<size_t>(aIndex) >= pSubMenus.size()) return nullptr;
    const std::string& name = pSubMenus[static_cast<size_t>(aIndex)];
    if (name.empty()) return nullptr;
    const tj::Template* t = world().resources().load(cPREFAB_SUB_MENUS_PATH + name);
    if (!t) return nullptr;
    return &world().resources().instantiate(*t);
}

// The screen is only told to leave here. Its object and the active index stay as they are until
// TRANSITION_OUT runs on the next update.
void clMenuManager::mLeaveSubMenu(const char* aMissingMessage) {
    if (clSubMenu* sub = pSubMenu.get()) {
        sub->SpringOutComponents();
        sub->UnRegisterObservers();
    } else {
        tj::logLine(aMissingMessage);
    }
}

// The old object lives on for the delay, after the references to it are dropped, so the new screen
// can take them over while the old one is still leaving.
void clMenuManager::mShredSubMenu() {
    if (tj::SceneObject* old = pSubMenuObject.get())
        objectShredder.RegisterForDestruction(old->name(), old, TIME_TO_DELETE_OLD_SUB_MENU_DELAY, true);
    pSubMenuObject.reset();
    pSubMenu.reset();
}

void clMenuManager::mShowSubMenu(tj::SceneObject& aObject) {
    pSubMenuObject = &aObject;
    pLoadedMenuIndex = requestedMenuIndexBuffer;
    pCurrentState = STATE::TRANSITION_IN;
}

// Requests are taken one step a frame, whatever the screen shows.
double clMenuManager::dueIn() const {
    switch (pCurrentState) {
        case STATE::NOT_INITIALIZED:
        case STATE::OFFLINE:
        case STATE::WAITING: break;
        case STATE::IDLE:
            // An idle manager has work of its own only while a request waits; otherwise the
            // shredder alone decides when the next update is due.
            if (requestedClearMenus || requestedMenuIndexBuffer != SUB_IDX_NONE) return 0.0;
            break;
        default: return 0.0;
    }
    return objectShredder.dueIn();
}

// A switch from screen 0 to screen 2 takes three updates: IDLE springs 0 out, TRANSITION_OUT
// shreds it, sets the previous index to 0 and makes 2, and TRANSITION_IN sets the active index to
// 2 and empties the buffer.
void clMenuManager::onUpdate() {
    switch (pCurrentState) {
        case STATE::NOT_INITIALIZED:
        case STATE::OFFLINE:
        case STATE::WAITING:
            break;

        case STATE::INITIALIZE:
            // Without a popup manager (already reported by Initialize) the
            // screens still work; only popups are unavailable.
            if (clPopupManager* popups = pPopupManager.get()) popups->Initialize();
            requestedClearMenus = false;
            requestedDisableMenuCamera = false;
            activeSubMenuIndex = SUB_IDX_NONE;
            previousSubMenuIndex = SUB_IDX_NONE;
            cameraDisableRequestElapsedTime = 0.0f;
            idleTasks.ResetSystem();
            // This replaces any index requested between Initialize and this update. The screen
            // itself is made by IDLE on the next one.
            requestedMenuIndexBuffer = initializationMenuIndex;
            pCurrentState = STATE::IDLE;
            break;

        case STATE::IDLE:
            if (requestedClearMenus) {
                if (activeSubMenuIndex == SUB_IDX_NONE) {
                    requestedClearMenus = false;
                    break;
                }
                mLeaveSubMenu("Request to clear menu has failed beacuse there is no submenu object instantiated!");
                pCurrentState = STATE::TRANSITION_OUT;
            } else if (requestedMenuIndexBuffer == SUB_IDX_NONE) {
                CheckIdleTasks();
            } else if (requestedMenuIndexBuffer == activeSubMenuIndex) {
                // The screen asked for is already up, so the request is dropped and the screen is
                // not made again.
                requestedMenuIndexBuffer = SUB_IDX_NONE;
            } else if (activeSubMenuIndex == SUB_IDX_NONE) {
                // With no old screen to send away, the new one is made at once and TRANSITION_OUT
                // is skipped.
                tj::SceneObject* created = mLoadSubMenu(requestedMenuIndexBuffer);
                if (!created) {
                    tj::logLine("Unable to instantiate requested sub menu with index: " +
                                std::to_string(requestedMenuIndexBuffer));
                    return;
                }
                objectShredder.DoRescueTextures(created->transform());
                // A missing component is only logged: the object is still shown, and mShredSubMenu
                // can remove it later because it works from pSubMenuObject.
                pSubMenu = created->getComponent<clSubMenu>();
                created->setParent(&object());
                if (clSubMenu* sub = pSubMenu.get()) {
                    sub->SpringInComponents();
                    sub->RegisterObservers();
                } else {
                    tj::logLine("Unable to retrieve subMenu component from subMenu prefab: " + created->name());
                }
                mShowSubMenu(*created);
            } else {
                mLeaveSubMenu("ERROR: failed to transition out the current subMenu because it's null!");
                pCurrentState = STATE::TRANSITION_OUT;
            }
            break;

        case STATE::TRANSITION_OUT:
            // A clear asked for after a switch had begun is also taken here, and then no new
            // screen is made.
            if (requestedClearMenus) {
                requestedClearMenus = false;
                previousSubMenuIndex = activeSubMenuIndex;
                activeSubMenuIndex = SUB_IDX_NONE;
                mShredSubMenu();
                pCurrentState = STATE::OFFLINE;
            } else {
                // Recorded before the new screen is tried, so going back can still reach the old
                // one if that fails.
                previousSubMenuIndex = activeSubMenuIndex;
                mShredSubMenu();
                tj::SceneObject* created = mLoadSubMenu(requestedMenuIndexBuffer);
                if (!created) {
                    tj::logLine("Unable to transition in requested sub menu with index: " +
                                std::to_string(requestedMenuIndexBuffer));
                    // The old screen is already on its way out and templates
                    // do not appear later, so retrying would only repeat this
                    // line every frame. Going offline leaves a plain "no
                    // screen" state that the next request (back, main menu,
                    // the game's own) leaves at once.
                    activeSubMenuIndex = SUB_IDX_NONE;
                    requestedMenuIndexBuffer = SUB_IDX_NONE;
                    pCurrentState = STATE::OFFLINE;
                    return;
                }
                objectShredder.DoRescueTextures(created->transform());
                pSubMenu = created->getComponent<clSubMenu>();
                if (clSubMenu* sub = pSubMenu.get()) {
                    sub->SpringInComponents();
                    sub->RegisterObservers();
                } else {
                    tj::logLine("ERROR: unable to retrieve submenu component class: " + created->name() +
                                " (SceneObject)");
                }
                created->setParent(&object());
                mShowSubMenu(*created);
            }
            break;

        case STATE::TRANSITION_IN:
            // The index recorded is the one of the screen actually made; a
            // request that came in since stays buffered for the next update,
            // so the record never names a screen that is not on show.
            activeSubMenuIndex = pLoadedMenuIndex;
            // If screen 3 was made and screen 1 is requested before this update, the active index
            // becomes 3, the buffer keeps 1, and IDLE starts the next switch.
            if (requestedMenuIndexBuffer == pLoadedMenuIndex) requestedMenuIndexBuffer = SUB_IDX_NONE;
            pCurrentState = STATE::IDLE;
            break;
    }
    // This also runs while OFFLINE, so a cleared screen is still destroyed when its delay is over.
    objectShredder.Process();
}

void clMenuManager::onDestroy() { mReleaseHolder(clGameRefs::pMenuManager, object()); }
