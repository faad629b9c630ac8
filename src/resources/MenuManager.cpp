/*
 * Assembles the menu manager and the popup manager under it inside one scene build, handing over
 * the screen list and the menu camera before the build ends.
 */
#include "resources/MenuManager.h"

#include "core/clGameRefs.h"
#include "flow/clMenuCamera.h"
#include "menus/clMenuManager.h"
#include "menus/clPopupManager.h"
#include "platform/Camera.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace {

// Null when neither the registered reference nor an object named MenuCamera yields a camera
// component, and the caller stores that null unchecked.
tj::Camera* mFindMenuCamera(tj::World& aWorld) {
    if (clGameRefs::pMenuCamera && clGameRefs::pMenuCamera->pObject)
        if (auto* camera = clGameRefs::pMenuCamera->pObject->getComponent<tj::Camera>()) return camera;
    // The camera registers itself when it is created, which a scene build
    // may still be holding back.
    if (tj::SceneObject* object = aWorld.find("MenuCamera")) return object->getComponent<tj::Camera>();
    return nullptr;
}

}  // namespace

tj::SceneObject& buildMenuManager(tj::World& aWorld) {
    aWorld.beginBuild();
    // The popup manager is made before the menu manager, whose pPopupManager needs its address.
    tj::SceneObject& root = aWorld.createObject("MenuManager");
    tj::SceneObject& popups = aWorld.createObject("PopupManager", &root);
    auto& popupManager = popups.addComponent<clPopupManager>();

    auto& manager = root.addComponent<clMenuManager>();
    // Position in this list is the screen index, so a reordering must keep SUB_IDX_MAIN_MENU in
    // step.
    manager.pSubMenus = {"SubMain",     "SubOptions", "SubGameOver",  "SubVictory",
                         "SubTutorial", "SubPause",   "SubStatistics"};
    manager.initializationMenuIndex = clMenuManager::SUB_IDX_MAIN_MENU;
    manager.SubMenuShadowPrefab = "Menus/Popups/Shadow";
    manager.pMenuCameraObject = mFindMenuCamera(aWorld);
    manager.pPopupManager = &popupManager;
    aWorld.endBuild();
    return root;
}
