// "HUD": the in-game display, seen through the menu camera over the board.
// A wooden bar along the top edge; on its left the attempt number of the
// game under its caption; on its right the restart button (the display's own
// button) and a pause control, so that a phone without keys can pause too.
// The display places the entry and the restart button from the screen's
// edges, at its start and when the screen changes size; the pause control is
// placed with them, left of the restart button.

#include "core/clGameDefs.h"
#include "flow/clHUD.h"
#include "flow/clMenuCamera.h"
#include "menus/components/clMenuTouchComponent.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "util/clButton.h"

namespace {

// Icons are 0.58 units wide: about 62 px on the design screen, and inside
// the top edge where a notched phone raises them. Their touch areas are
// larger than the picture, well over a thumb's 48 dp.
constexpr float cICON_SIZE = 0.58f;
constexpr float cTOUCH_SIZE = 0.9f;
const glm::vec4 cTEXT_LIGHT(1.0f, 0.94f, 0.82f, 1.0f);
const glm::vec4 cTEXT_DIM(0.95f, 0.82f, 0.62f, 0.85f);

void setUiLayer(tj::SceneObject& aObject, int aLayer) {
    if (aLayer >= 0) aObject.setLayer(aLayer);
}

tj::SceneObject& iconButton(tj::World& aWorld, tj::SceneObject& aParent, const char* aName, const char* aTexture,
                            int aLayer) {
    tj::SceneObject& button = aWorld.createObject(aName, &aParent);
    setUiLayer(button, aLayer);
    auto& collider = button.addComponent<tj::BoxCollider2D>();
    collider.size = {cTOUCH_SIZE, cTOUCH_SIZE};
    tj::SceneObject& icon = aWorld.createObject("Icon", &button);
    setUiLayer(icon, aLayer);
    auto& sprite = icon.addComponent<tj::SpriteRenderer>();
    sprite.texture = aWorld.resources().loadTexture(std::string("Textures/") + aTexture);
    sprite.size = {cICON_SIZE, cICON_SIZE};
    sprite.setSortingLayerName("Layer_1");
    sprite.sortingOrder = 1;
    return button;
}

// The pause control stands left of the restart button, from the same edge.
constexpr float cPAUSE_FROM_RESTART = 0.95f;

}  // namespace

TJ_TEMPLATE("HUD", root) {
    tj::World& world = root.world();
    const int ui = world.layerFromName("UI");
    setUiLayer(root, ui);
    auto& hud = root.addComponent<clHUD>();

    tj::SceneObject& bar = world.createObject("Bar", &root);
    setUiLayer(bar, ui);
    auto& barSprite = bar.addComponent<tj::SpriteRenderer>();
    barSprite.texture = world.resources().loadTexture("Textures/hud_bar");
    // Wider than any screen it is seen on; the wood reaches 1.0 below the
    // top edge, its gold inlay 0.9, clear below the attempt number.
    barSprite.size = {12.0f, 2.2f};
    barSprite.color = {1.0f, 1.0f, 1.0f, 1.0f};
    barSprite.setSortingLayerName("Layer_1");
    barSprite.sortingOrder = -1;
    hud.pBar = &bar;

    tj::SceneObject& entry = world.createObject("Attempt", &root);
    setUiLayer(entry, ui);
    tj::SceneObject& caption = world.createObject("Caption", &entry);
    setUiLayer(caption, ui);
    // Read at a glance on a small phone: at 360 x 640 the caption's capitals
    // are about 15 px tall and the number's digits about 23 px.
    caption.transform().localPosition = {0.0f, 0.132f, 0.0f};
    auto& captionText = caption.addComponent<tj::TextLabel>();
    captionText.text = "ATTEMPT";
    captionText.characterSize = 0.36f;
    captionText.anchor = tj::TextAnchor::MiddleLeft;
    captionText.alignment = tj::TextAlignment::Left;
    captionText.color = cTEXT_DIM;
    captionText.bold = true;
    tj::SceneObject& value = world.createObject("Value", &entry);
    setUiLayer(value, ui);
    value.transform().localPosition = {0.0f, -0.229f, 0.0f};
    auto& valueText = value.addComponent<tj::TextLabel>();
    valueText.characterSize = 0.56f;
    valueText.anchor = tj::TextAnchor::MiddleLeft;
    valueText.alignment = tj::TextAlignment::Left;
    valueText.color = cTEXT_LIGHT;
    valueText.bold = true;
    hud.pScore.pTransform = &entry.transform();
    hud.pScore.pCaption = &captionText;
    hud.pScore.pValue = &valueText;

    tj::SceneObject& restart = iconButton(world, root, "BtRestart", "icon_restart", ui);
    hud.pBtPause.pTransform = &restart.transform();
    hud.pBtPause.pScript = &restart.addComponent<clButton>();

    tj::SceneObject& pause = iconButton(world, root, "BtPause", "icon_pause", ui);
    pause.addComponent<tj::Rigidbody2D>();
    auto& touch = pause.addComponent<clMenuTouchComponent>();
    touch.touchUpNotification = "NTF_PAUSE";
    touch.touchEventsEnabled = true;
    touch.touchDownSoundID = clGameDefs::cSOUND_CLICK_TAP;
    hud.pOnPlaced.push_back([&pause](clHUD& aHUD) {
        const glm::vec2 at = aHUD.mAlign({aHUD.cOFFSET_BTN_PAUSE.x - cPAUSE_FROM_RESTART, aHUD.cOFFSET_BTN_PAUSE.y},
                                         clHUD::enAligment::Right);
        tj::Transform& t = pause.transform();
        t.setPosition({at.x, clMenuCamera::isIphoneX ? 5.3f : at.y, t.position().z});
    });
}
