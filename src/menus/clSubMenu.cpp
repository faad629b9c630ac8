#include "menus/clSubMenu.h"

#include "menus/clMenuManager.h"
#include "menus/components/clFadeShadow.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

void clSubMenu::AttachShadow() {
    const clMenuManager* manager = clMenuManager::GetInstance();
    if (!manager) return;
    const tj::Template* shadow = world().resources().load(manager->SubMenuShadowPrefab);
    if (!shadow) return;
    tj::SceneObject& instance = world().resources().instantiate(*shadow);
    instance.transform().localPosition.z += 10.0f;
    pShadowInstance = instance.getComponent<clFadeShadow>();
}

void clSubMenu::RemoveShadow() {
    if (clFadeShadow* shadow = pShadowInstance.get()) shadow->RequestfadeOut();
}
