#include "resources/Cameras.h"

#include "flow/clMainCamera.h"
#include "flow/clMenuCamera.h"
#include "platform/Camera.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace {

// The scene's own heights. The game camera keeps its size only on screens
// narrower than any it fits itself to; there the taller view keeps the
// board's width. The menus are laid out for the design screen's height.
constexpr float kGameCameraSize = 6.0f;
constexpr float kMenuCameraSize = 4.8f;

}  // namespace

void buildStartCameras(tj::World& aWorld) {
    // Both cameras exist before either registers itself or looks at the
    // other.
    aWorld.beginBuild();
    const int ui = aWorld.layerFromName("UI");
    const int uiMask = ui >= 0 ? (1 << ui) : 0;

    tj::SceneObject& main = aWorld.createObject("MainCamera");
    main.tag = "MainCamera";
    main.transform().localPosition = clMainCamera::cDEFAULT_POS;
    auto& game = main.addComponent<tj::Camera>();
    game.orthographicSize = kGameCameraSize;
    game.depth = 0.0f;
    game.cullingMask = ~uiMask;
    game.backgroundColor = {0.18f, 0.11f, 0.06f, 1.0f};
    main.addComponent<clMainCamera>();

    tj::SceneObject& menu = aWorld.createObject("MenuCamera");
    menu.transform().localPosition = {0.0f, 0.0f, -20.0f};
    auto& menus = menu.addComponent<tj::Camera>();
    menus.orthographicSize = kMenuCameraSize;
    menus.depth = 1.0f;
    menus.cullingMask = uiMask;
    menus.clearColor = false;
    menu.addComponent<clMenuCamera>();
    aWorld.endBuild();
}
