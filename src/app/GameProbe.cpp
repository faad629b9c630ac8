/*
 * Looks up press targets and end-screen text by walking the live game objects on each call. Holes
 * are projected through the main camera, menu and in-game display buttons through the menu
 * manager's camera. The lookups keep nothing between calls and answer null or nullopt when a link
 * is missing, so a caller can ask again every frame. StillButton does keep state, and its owner
 * feeds it one position per frame.
 */
#include "app/GameProbe.h"

#include <vector>

#include "core/clEngine.h"
#include "core/clGameRefs.h"
#include "core/clSelector.h"
#include "menus/clMenuManager.h"
#include "menus/clSubGameOver.h"
#include "menus/clSubMenu.h"
#include "menus/clSubVictory.h"
#include "menus/components/clMenuTouchComponent.h"
#include "platform/Camera.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"

namespace tj::probe {

clEngine* engine() {
    return clGameRefs::pEngine && clGameRefs::pEngine->pScript ? clGameRefs::pEngine->pScript : nullptr;
}

uint32_t board(const clEngine& engine) { return engine.mBoardMask(); }

std::optional<glm::vec2> holeOnScreen(int hole) {
    clEngine* e = engine();
    Camera* camera = Camera::main();
    // The range is tested before the cast to size_t, which would turn -1 into a huge index.
    // PageProbe relies on this when it has no move to show.
    if (!e || !camera || hole < 0 || hole >= clEngine::cNUMBER_OF_SELECTORS) return std::nullopt;
    const clSelector* selector = e->pSelectors[static_cast<size_t>(hole)];
    if (!selector) return std::nullopt;
    return glm::vec2(camera->worldToScreenPoint(selector->object().transform().position()));
}

clSubMenu* screenOnShow(int index) {
    clMenuManager* menus = clMenuManager::GetInstance();
    // The index alone is not enough: while the menus are busy no screen counts as on show.
    if (!menus || menus->activeSubMenuIndex != index || !menus->IsMenuIdle()) return nullptr;
    return menus->pSubMenu.get();
}

namespace {

// Whether the object belongs to a screen that is no longer the one on show
// (left, and waiting to be taken away): its buttons stay where they sprang
// out to.
bool belongsToLeftScreen(clMenuManager& menus, const SceneObject& object) {
    // Climbs from the object itself, and the nearest screen decides. With no screen above it the
    // answer is false, so the button stays eligible.
    for (const SceneObject* o = &object; o; o = o->parent())
        if (const clSubMenu* screen = o->getComponent<clSubMenu>()) return screen != menus.pSubMenu.get();
    return false;
}

}  // namespace

std::optional<glm::vec2> buttonOnScreen(const char* notification) {
    clMenuManager* menus = clMenuManager::GetInstance();
    const Camera* camera = menus ? menus->pMenuCameraObject.get() : nullptr;
    if (!menus || !camera) return std::nullopt;
    std::vector<clMenuTouchComponent*> buttons;
    // The menu manager's object holds the screen and the popup manager.
    menus->object().getComponentsInChildren(buttons);
    for (clMenuTouchComponent* button : buttons) {
        if (button->touchUpNotification != notification || !button->object().activeInHierarchy()) continue;
        // A leaving screen may still hold a button with the same notification, and the first match
        // is the one answered.
        if (belongsToLeftScreen(*menus, button->object())) continue;
        return glm::vec2(camera->worldToScreenPoint(button->object().transform().position()));
    }
    return std::nullopt;
}

std::optional<glm::vec2> hudButtonOnScreen(const char* name) {
    clMenuManager* menus = clMenuManager::GetInstance();
    const Camera* camera = menus ? menus->pMenuCameraObject.get() : nullptr;
    const SceneObject* hud = clGameRefs::pHUD ? clGameRefs::pHUD->pObject : nullptr;
    const SceneObject* button = hud ? hud->child(name) : nullptr;
    if (!camera || !button) return std::nullopt;
    return glm::vec2(camera->worldToScreenPoint(button->transform().position()));
}

bool StillButton::settled(glm::vec2 at) {
    // Compares with the previous frame on both axes. A button first seen at (100, 50) gives 0
    // against the initial (-1, -1); six more equal positions count 1 to 6, so the seventh call
    // answers true.
    still_ = glm::all(glm::lessThan(glm::abs(at - last_), glm::vec2(0.01f))) ? still_ + 1 : 0;
    last_ = at;
    return still_ >= kRestFrames;
}

std::optional<std::string> endScreenText(int index) {
    clSubMenu* screen = screenOnShow(index);
    const TextLabel* label = nullptr;
    // A dynamic_cast of null is null, so a screen not on show, or one of another kind, leaves the
    // label null.
    if (auto* victory = dynamic_cast<clSubVictory*>(screen)) label = victory->pAttempts;
    if (auto* over = dynamic_cast<clSubGameOver*>(screen)) label = over->txtMessage;
    if (!label) return std::nullopt;
    return label->text;
}

}  // namespace tj::probe
