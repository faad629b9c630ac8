// "Menus/SubMenus/SubTutorial": shown before the player's first game. A
// tall walnut panel comes in from the right with a picture of one jump
// (made of the game's own pegs: two pegs and a hole, the arc of the jump,
// then the hole, the hole and the peg that landed), the rule in a few
// words and the go button.

#include "menus/clSubTutorial.h"
#include "platform/Render.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "resources/Menus/SubMenus/ScreenKit.h"

namespace {

// One row of three holes; aFull says which hold a peg.
void addRow(tj::SceneObject& aParent, const std::string& aName, float aY, const bool (&aFull)[3]) {
    using namespace screens;
    constexpr float step = 0.95f;
    constexpr float size = 0.78f;
    tj::SceneObject& row = addNode(aParent, aName, glm::vec3(0.0f, aY, 0.0f));
    for (int i = 0; i < 3; ++i) {
        tj::SceneObject& hole =
            addNode(row, "Hole" + std::to_string(i), glm::vec3(static_cast<float>(i - 1) * step, 0.0f, -0.01f));
        addSprite(hole, aFull[i] ? "set1_full_idle" : "set1_empty_idle", glm::vec2(size),
                  aFull[i] ? glm::vec4(0.86f, 0.66f, 0.36f, 1.0f) : glm::vec4(0.22f, 0.14f, 0.08f, 1.0f));
    }
}

}  // namespace

TJ_TEMPLATE("Menus/SubMenus/SubTutorial", root) {
    using namespace screens;
    auto [screen, content] = addMenuScreen<clSubTutorial>(root, "Tutorial", glm::vec3(9.0f, 0.0f, 0.0f));
    addCaptionedPanel(content, glm::vec3(0.0f, 0.1f, 0.0f), glm::vec2(4.3f, 8.3f), "How to play", 3.55f, 0.55f);

    tj::SceneObject& picture = addNode(content, "Picture", glm::vec3(0.0f, 1.55f, -0.02f));
    addSprite(picture, "screen_tutorial_back", glm::vec2(3.6f, 2.9f), glm::vec4(0.55f, 0.36f, 0.19f, 1.0f));
    addRow(picture, "Before", 0.62f, {true, true, false});
    tj::SceneObject& arc = addNode(picture, "JumpArc", glm::vec3(0.0f, 1.02f, -0.03f));
    addSprite(arc, "screen_tutorial_arc", glm::vec2(2.2f, 0.62f), glm::vec4(1.0f, 0.9f, 0.55f, 0.0f));
    tj::SceneObject& down = addNode(picture, "Then", glm::vec3(0.0f, -0.2f, -0.03f));
    addSprite(down, "screen_arrow_down", glm::vec2(0.42f), glm::vec4(1.0f, 0.9f, 0.55f, 0.0f));
    addRow(picture, "After", -0.92f, {false, false, true});

    tj::TextLabel& rule = addLabel(content, "Rule",
                                   "Touch a peg, then the empty hole\ntwo steps away. It jumps there,\n"
                                   "and the peg it jumps is taken off.\nLeave a single peg to win!",
                                   glm::vec3(0.0f, -0.75f, -0.05f), 0.25f, kCream);
    rule.wrapWidth = 3.8f;
    rule.lineSpacing = 1.1f;

    tj::SceneObject& go = addNode(content, "GoPulse", glm::vec3(0.0f, -2.65f, 0.0f));
    addPulse(go);
    addButton(go, "BtnGo", "NTF_GO_GAME_BTN", "Go!", glm::vec3(0.0f), glm::vec2(2.8f, 1.0f), ButtonLook::Wide, 0.52f);

    finish(root);
}
