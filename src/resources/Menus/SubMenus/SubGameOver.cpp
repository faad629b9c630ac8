// "Menus/SubMenus/SubGameOver": shown over the board (and the manager's
// shadow) when no jump is left. A walnut panel drops in from above with the
// message, try again (the main way on) and menu.

#include "menus/clSubGameOver.h"
#include "platform/Render.h"
#include "menus/components/clMenuPositionComponent.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "resources/Menus/SubMenus/ScreenKit.h"

TJ_TEMPLATE("Menus/SubMenus/SubGameOver", root) {
    using namespace screens;
    auto& screen = root.addComponent<clSubGameOver>();
    screen.pMenuName = "GameOver";
    clMenuPositionComponent& pivot = addPivot(root, glm::vec3(0.0f, 11.0f, 0.0f));
    screen.pMainPivot = &pivot;
    tj::SceneObject& content = pivot.object();

    addPanel(content, glm::vec3(0.0f, 0.2f, 0.0f), glm::vec2(4.3f, 5.4f));
    addLabel(content, "Caption", "Game over", glm::vec3(0.0f, 2.2f, -0.05f), 0.6f, kCream).bold = true;
    screen.txtMessage = &addLabel(content, "Message", "No jump is left.\nTry another way through!",
                                  glm::vec3(0.0f, 1.15f, -0.05f), 0.3f, kCreamSoft);

    tj::SceneObject& again = addNode(content, "TryAgainPulse", glm::vec3(0.0f, -0.35f, 0.0f));
    addPulse(again, 0.04f);
    addButton(again, "BtnTryAgain", "NTF_TRY_AGAIN_BTN", "Try again", glm::vec3(0.0f), glm::vec2(3.2f, 0.95f),
              ButtonLook::Wide, 0.44f);
    addButton(content, "BtnMenu", "NTF_GO_MENU_BTN", "Menu", glm::vec3(0.0f, -1.55f, 0.0f), glm::vec2(3.2f, 0.85f));

    finish(root);
}
