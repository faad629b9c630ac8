// "Menus/SubMenus/SubVictory": shown over the solved board (and the
// manager's shadow). A walnut panel drops in from above: a caption between
// two stars, the attempts sentence on two lines, a triangle with its one
// peg left, retry and menu.

#include "menus/clSubVictory.h"
#include "platform/Render.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "resources/Menus/SubMenus/ScreenKit.h"

TJ_TEMPLATE("Menus/SubMenus/SubVictory", root) {
    using namespace screens;
    auto [screen, content] = addOverlayScreen<clSubVictory>(root, "Victory");
    addPanel(content, glm::vec3(0.0f, 0.2f, 0.0f), glm::vec2(4.3f, 5.8f));
    tj::SceneObject& caption = addNode(content, "CaptionPulse", glm::vec3(0.0f, 2.45f, -0.05f));
    addPulse(caption, 0.06f, 0.7f);
    addLabel(caption, "Caption", "Solved!", glm::vec3(0.0f), 0.62f, kCream).bold = true;
    for (float side : {-1.0f, 1.0f}) {
        tj::SceneObject& star = addNode(caption, side < 0.0f ? "StarLeft" : "StarRight",
                                        glm::vec3(side * 1.55f, 0.02f, 0.0f));
        addSprite(star, "screen_star", glm::vec2(0.62f), kHoney);
    }

    // Two lines and the line break the boxing ends with: anchored at the top
    // so the trailing break does not push the sentence up.
    tj::TextLabel& attempts = addLabel(content, "Attempts", "", glm::vec3(0.0f, 1.72f, -0.05f), 0.28f, kCreamSoft);
    attempts.anchor = tj::TextAnchor::UpperCenter;
    attempts.lineSpacing = 1.15f;
    screen.pAttempts = &attempts;

    // The goal reached: a single peg left in the triangle (the screen puts it
    // where the game's last peg stands).
    screen.pPegs = addPegTriangle(content, glm::vec3(0.0f, 0.44f, -0.02f), 0.25f, 1u << 0);

    addAgainAndMenu(content, "Retry", "NTF_RETRY_BTN", -0.72f, -1.87f);

    finish(root);
}
