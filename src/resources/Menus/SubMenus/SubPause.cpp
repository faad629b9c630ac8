// "Menus/SubMenus/SubPause": shown over the frozen board (and the manager's
// shadow). A walnut panel drops in from above with continue (the main way
// on), retry and menu; its springs run on while game time stands still.

#include "menus/clSubPause.h"
#include "platform/Render.h"
#include "menus/components/clMenuPositionComponent.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "resources/Menus/SubMenus/ScreenKit.h"

TJ_TEMPLATE("Menus/SubMenus/SubPause", root) {
    using namespace screens;
    auto& screen = root.addComponent<clSubPause>();
    screen.pMenuName = "Pause";
    clMenuPositionComponent& pivot = addPivot(root, glm::vec3(0.0f, 11.0f, 0.0f));
    screen.pMainPivot = &pivot;
    tj::SceneObject& content = pivot.object();

    addPanel(content, glm::vec3(0.0f, 0.2f, 0.0f), glm::vec2(4.3f, 5.8f));
    addLabel(content, "Caption", "Paused", glm::vec3(0.0f, 2.4f, -0.05f), 0.6f, kCream).bold = true;
    addButton(content, "BtnContinue", "NTF_CONTINUE_BTN", "Continue", glm::vec3(0.0f, 1.0f, 0.0f),
              glm::vec2(3.2f, 0.95f), ButtonLook::Wide, 0.44f);
    addButton(content, "BtnRetry", "NTF_RETRY_BTN", "Retry", glm::vec3(0.0f, -0.2f, 0.0f), glm::vec2(3.2f, 0.85f));
    addButton(content, "BtnMenu", "NTF_GO_MENU_BTN", "Menu", glm::vec3(0.0f, -1.35f, 0.0f), glm::vec2(3.2f, 0.85f));

    finish(root);
}
