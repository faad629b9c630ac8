// The start scene: the two cameras, the menu manager with its popup
// manager, the purchase manager (which registers itself, so that the
// options screen's restore finds it), the boot loader with its splash, and
// the keys and window events that pause a game, and the keyboard's focus
// ring. The loader makes everything else.

#include "core/clGameDefs.h"
#include "flow/clKeyboardFocus.h"
#include "flow/clLoader.h"
#include "flow/clPauseRequests.h"
#include "platform/Render.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "resources/Cameras.h"
#include "resources/MenuManager.h"

TJ_SCENE("Start", world) {
    buildStartCameras(world);
    buildMenuManager(world);

    if (const tj::Template* iap = world.resources().load(clGameDefs::cPREFAB_MANAGER_PATH +
                                                         clGameDefs::cPREFAB_MANAGER_IAP_NAME)) {
        world.resources().instantiate(*iap).setName(clGameDefs::cPREFAB_MANAGER_IAP_NAME);
    }

    world.createObject("Loader").addComponent<clLoader>();

    // The splash: the title picture over the whole design screen, seen
    // through the menu camera until the loader is gone.
    const int ui = world.layerFromName("UI");
    tj::SceneObject& splash = world.createObject("Splash");
    tj::SceneObject& picture = world.createObject("Picture", &splash);
    if (ui >= 0) picture.setLayer(ui);
    auto& sprite = picture.addComponent<tj::SpriteRenderer>();
    sprite.texture = world.resources().loadTexture("Textures/splash");
    sprite.size = {8.64f, 11.52f};  // 3:4, over the tallest menu view and any portrait width
    picture.setActive(false);
    splash.addComponent<clSplashLoader>().pMesh = &picture;

    world.createObject("PauseRequests").addComponent<clPauseRequests>();
    world.createObject("KeyboardFocus").addComponent<clKeyboardFocus>();
}
