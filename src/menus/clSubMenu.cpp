/*
 * Gives the full-screen menus their shared springing, shadow, notification and back behaviour. The
 * backing chosen at construction decides whether springing in and out also attaches and removes a
 * shadow.
 */
#include "menus/clSubMenu.h"

#include <vector>

#include "core/clGameRefs.h"
#include "flow/clGameManager.h"
#include "menus/clMenuManager.h"
#include "menus/components/clFadeShadow.h"
#include "menus/components/clMenuPositionComponent.h"
#include "menus/components/clMenuTouchComponent.h"
#include "messaging/clNotificationCenter.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

void clSubMenu::SpringInComponents() {
    if (pMainPivot) pMainPivot->SpringToShowingPosition(0.0f);
    if (mBacking == eBacking::SHADOW) AttachShadow();
}

// Tests the same backing as SpringInComponents, so the two calls form a pair.
void clSubMenu::SpringOutComponents() {
    if (pMainPivot) pMainPivot->SpringToHiddenPosition(0.0f);
    if (mBacking == eBacking::SHADOW) RemoveShadow();
}

void clSubMenu::RegisterObservers() {
    for (const tj::HandlerTable::Entry& handler : handlers().entries())
        clNotificationCenter::AddObserver(this, handler.name);
}

// Walks the same table as RegisterObservers, so exactly the names added there are removed.
void clSubMenu::UnRegisterObservers() {
    for (const tj::HandlerTable::Entry& handler : handlers().entries())
        clNotificationCenter::RemoveObserver(this, handler.name);
}

void clSubMenu::AttachShadow() {
    const clMenuManager* manager = clMenuManager::GetInstance();
    if (!manager) return;
    const tj::Template* shadow = world().resources().load(manager->SubMenuShadowPrefab);
    if (!shadow) return;
    tj::SceneObject& instance = world().resources().instantiate(*shadow);
    instance.transform().localPosition.z += 10.0f;
    // Only the latest shadow is remembered: attaching twice without a removal between would leave
    // the first one beyond RemoveShadow's reach.
    pShadowInstance = instance.getComponent<clFadeShadow>();
}

void clSubMenu::RemoveShadow() {
    if (clFadeShadow* shadow = pShadowInstance.get()) shadow->RequestfadeOut();
}

bool clSubMenu::mBack() {
    std::vector<clMenuTouchComponent*> buttons;
    object().getComponentsInChildren(buttons);
    // Names form the outer loop, so a "BtnBack" anywhere among the children wins over a "BtnMenu"
    // listed before it.
    for (const char* name : {"BtnBack", "BtnMenu"})
        for (clMenuTouchComponent* button : buttons)
            if (button->object().name() == name) {
                button->mKeyPress();
                return true;
            }
    return false;
}

void clSubMenu::mLeaveMenus(void (clGameManager::*aCall)()) {
    if (clMenuManager* menus = clMenuManager::GetInstance()) menus->RequestClearMenu();
    if (clGameManager* game = clGameRefs::pGameManager.get()) (game->*aCall)();
}
