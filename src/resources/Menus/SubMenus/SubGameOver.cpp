// "Menus/SubMenus/SubGameOver": shown over the board (and the manager's
// shadow) when no jump is left. A walnut panel drops in from above with the
// pegs left, the message, retry (the main way on) and menu.

#include "menus/clSubGameOver.h"
#include "platform/Render.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "resources/Menus/SubMenus/ScreenKit.h"

TJ_TEMPLATE("Menus/SubMenus/SubGameOver", root) {
    using namespace screens;
    auto [screen, content] = addOverlayScreen<clSubGameOver>(root, "GameOver");
    addCaptionedPanel(content, glm::vec3(0.0f, 0.3f, 0.0f), glm::vec2(4.3f, 5.6f), "Game over", 2.4f, 0.6f);
    tj::TextLabel& pegsLeft = addLabel(content, "PegsLeft", "", glm::vec3(0.0f, 1.72f, -0.05f), 0.42f, kHoney);
    pegsLeft.bold = true;
    screen.txtPegsLeft = &pegsLeft;
    screen.txtMessage = &addLabel(content, "Message", "No jump is left.\nTry another way through!",
                                  glm::vec3(0.0f, 0.95f, -0.05f), 0.28f, kCreamSoft);

    addAgainAndMenu(content, "Retry", "NTF_TRY_AGAIN_BTN", -0.35f, -1.55f);

    finish(root);
}
