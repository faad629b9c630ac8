// "HUD": the in-game display, seen through the menu camera over the board.
// A wooden bar along the top edge; on its left the attempt number of the
// game under its caption; on its right the restart button (the display's own
// button) and a pause control, so that a phone without keys can pause too.
// The display places the entry and the restart button from the screen's
// edges at its start; the pause control places itself the same way, left of
// the restart button.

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

// Icons are 0.62 units wide: about 66 px on the design screen. Their touch
// areas are larger than the picture, well over a thumb's 48 dp.
constexpr float cICON_SIZE = 0.62f;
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

// Puts the pause control beside the restart button, from the right edge.
class HudPauseAnchor : public tj::Script {
public:
    clHUD* pHUD = nullptr;
    void onStart() override {
        if (!pHUD) return;
        const glm::vec2 at = pHUD->mAlign({pHUD->cOFFSET_BTN_PAUSE.x - 0.95f, pHUD->cOFFSET_BTN_PAUSE.y},
                                          clHUD::enAligment::Right);
        tj::Transform& t = object().transform();
        t.setPosition({at.x, clMenuCamera::isIphoneX ? 5.3f : at.y, t.position().z});
    }
};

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
    barSprite.size = {12.0f, 1.5f};  // wider than any screen it is seen on
    barSprite.color = {1.0f, 1.0f, 1.0f, 1.0f};
    barSprite.setSortingLayerName("Layer_1");
    barSprite.sortingOrder = -1;
    hud.pBar = &bar;

    tj::SceneObject& entry = world.createObject("Attempt", &root);
    setUiLayer(entry, ui);
    tj::SceneObject& caption = world.createObject("Caption", &entry);
    setUiLayer(caption, ui);
    caption.transform().localPosition = {0.0f, 0.16f, 0.0f};
    auto& captionText = caption.addComponent<tj::TextLabel>();
    captionText.text = "ATTEMPT";
    captionText.characterSize = 0.2f;
    captionText.anchor = tj::TextAnchor::MiddleLeft;
    captionText.alignment = tj::TextAlignment::Left;
    captionText.color = cTEXT_DIM;
    captionText.bold = true;
    tj::SceneObject& value = world.createObject("Value", &entry);
    setUiLayer(value, ui);
    value.transform().localPosition = {0.0f, -0.14f, 0.0f};
    auto& valueText = value.addComponent<tj::TextLabel>();
    valueText.characterSize = 0.38f;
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
    pause.addComponent<HudPauseAnchor>().pHUD = &hud;
}
