// "Menus/SubMenus/SubPause": shown over the frozen board (and the manager's
// shadow). A walnut panel drops in from above with continue (the main way
// on), retry and menu; its springs run on while game time stands still.

#include "menus/clSubPause.h"
#include "platform/Render.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "resources/Menus/SubMenus/ScreenKit.h"

TJ_TEMPLATE("Menus/SubMenus/SubPause", root) {
    using namespace screens;
    tj::SceneObject& content = addOverlayScreen<clSubPause>(root, "Pause").content;
    addCaptionedPanel(content, glm::vec3(0.0f, 0.2f, 0.0f), glm::vec2(4.3f, 5.8f), "Paused", 2.4f, 0.6f);
    addButton(content, "BtnContinue", "NTF_CONTINUE_BTN", "Continue", glm::vec3(0.0f, 1.0f, 0.0f),
              glm::vec2(3.2f, 0.95f), ButtonLook::Wide, 0.44f);
    addButton(content, "BtnRetry", "NTF_RETRY_BTN", kAgainText, glm::vec3(0.0f, -0.2f, 0.0f), glm::vec2(3.2f, 0.85f));
    addButton(content, "BtnMenu", "NTF_GO_MENU_BTN", "Menu", glm::vec3(0.0f, -1.35f, 0.0f), glm::vec2(3.2f, 0.85f));

    finish(root);
}
