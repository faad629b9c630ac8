// "HUD": the in-game display, seen through the menu camera over the board.
// A wooden bar along the top edge; on its left the attempt number of the
// game under its caption, and beside it the pegs left; on its right the
// restart button (the display's own button) and a pause control, so that a
// phone without keys can pause too. With the assists on: a sign by the pegs
// that tells whether a win is still possible, undo and hint buttons under
// the bar's buttons, and a notice near the bottom edge when a hint finds no
// winning jump.
// The display places the entry and the restart button from the screen's
// edges, at its start and when the screen changes size; the pause control is
// placed with them, left of the restart button.

#include <string>
#include <string_view>
#include <tuple>

#include "core/clGameDefs.h"
#include "flow/clHUD.h"
#include "flow/clMenuCamera.h"
#include "menus/components/clMenuTouchComponent.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "resources/ArtManifest.h"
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

tj::TextureRef texture(tj::World& aWorld, std::string_view aName) {
    return aWorld.resources().loadTexture("Textures/" + std::string(aName));
}

tj::TextLabel& label(tj::World& aWorld, tj::SceneObject& aParent, const char* aName, int aLayer, float aY,
                     float aSize, const glm::vec4& aColor) {
    tj::SceneObject& o = aWorld.createObject(aName, &aParent);
    setUiLayer(o, aLayer);
    o.transform().localPosition = {0.0f, aY, 0.0f};
    auto& text = o.addComponent<tj::TextLabel>();
    text.characterSize = aSize;
    text.anchor = tj::TextAnchor::MiddleLeft;
    text.alignment = tj::TextAlignment::Left;
    text.color = aColor;
    text.bold = true;
    return text;
}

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
    // Read at a glance on a small phone: at 360 x 640 the caption's capitals
    // are about 15 px tall and the number's digits about 23 px.
    tj::TextLabel& captionText = label(world, entry, "Caption", ui, 0.132f, 0.36f, cTEXT_DIM);
    captionText.text = "ATTEMPT";
    tj::TextLabel& valueText = label(world, entry, "Value", ui, -0.229f, 0.56f, cTEXT_LIGHT);
    hud.pScore.pTransform = &entry.transform();
    hud.pScore.pCaption = &captionText;
    hud.pScore.pValue = &valueText;

    // The pegs left, the same entry's look; the display places it beside
    // the attempt.
    tj::SceneObject& pegs = world.createObject("Pegs", &root);
    setUiLayer(pegs, ui);
    tj::TextLabel& pegsCaption = label(world, pegs, "Caption", ui, 0.132f, 0.36f, cTEXT_DIM);
    pegsCaption.text = "PEGS";
    tj::TextLabel& pegsValue = label(world, pegs, "Value", ui, -0.229f, 0.56f, cTEXT_LIGHT);
    hud.pPegs.pTransform = &pegs.transform();
    hud.pPegs.pCaption = &pegsCaption;
    hud.pPegs.pValue = &pegsValue;
    tj::SceneObject& sign = world.createObject("Sign", &pegs);
    setUiLayer(sign, ui);
    auto& signSprite = sign.addComponent<tj::SpriteRenderer>();
    signSprite.size = {0.4f, 0.4f};
    signSprite.setSortingLayerName("Layer_1");
    signSprite.sortingOrder = 1;
    sign.setActive(false);
    hud.pSign = &signSprite;
    hud.pSignCanWin = texture(world, textures::kHudSignCanWin);
    hud.pSignNoWin = texture(world, textures::kHudSignNoWin);

    tj::SceneObject& restart = iconButton(world, root, "BtRestart", "icon_restart", ui);
    hud.pBtPause.pTransform = &restart.transform();
    hud.pBtPause.pScript = &restart.addComponent<clButton>();

    tj::SceneObject& pause = iconButton(world, root, "BtPause", "icon_pause", ui);
    pause.addComponent<tj::Rigidbody2D>();
    auto& touch = pause.addComponent<clMenuTouchComponent>();
    touch.touchUpNotification = "NTF_PAUSE";
    touch.touchEventsEnabled = true;
    touch.touchDownSoundID = clGameDefs::cSOUND_CLICK_TAP;
    for (auto [button, name, art] : {std::tuple{&hud.pBtUndo, "BtUndo", textures::kIconUndo},
                                     std::tuple{&hud.pBtHint, "BtHint", textures::kIconHint}}) {
        tj::SceneObject& o = iconButton(world, root, name, std::string(art).c_str(), ui);
        button->pTransform = &o.transform();
        button->pScript = &o.addComponent<clButton>();
        o.setActive(false);
    }

    // The notice: cream words on a dark plaque, near the bottom edge.
    tj::SceneObject& notice = world.createObject("Notice", &root);
    setUiLayer(notice, ui);
    tj::SceneObject& plaque = world.createObject("Plaque", &notice);
    setUiLayer(plaque, ui);
    auto& plaqueSprite = plaque.addComponent<tj::SpriteRenderer>();
    plaqueSprite.texture = texture(world, textures::kHudNotice);
    plaqueSprite.size = {3.9f, 0.78f};
    plaqueSprite.color = plaqueSprite.texture ? glm::vec4(1.0f) : glm::vec4(0.2f, 0.11f, 0.05f, 0.9f);
    plaqueSprite.setSortingLayerName("Layer_1");
    plaqueSprite.sortingOrder = 2;
    tj::TextLabel& noticeText = label(world, notice, "Text", ui, 0.0f, 0.34f, cTEXT_LIGHT);
    noticeText.text = clHUD::cNOTICE_NO_WIN;
    noticeText.anchor = tj::TextAnchor::MiddleCenter;
    noticeText.alignment = tj::TextAlignment::Center;
    noticeText.setSortingLayerName("Layer_1");
    noticeText.sortingOrder = 3;
    notice.setActive(false);
    hud.pNotice = &notice;

    hud.pOnPlaced.push_back([&pause](clHUD& aHUD) {
        const glm::vec2 at = aHUD.mAlign({aHUD.cOFFSET_BTN_PAUSE.x - cPAUSE_FROM_RESTART, aHUD.cOFFSET_BTN_PAUSE.y},
                                         clHUD::enAligment::Right);
        tj::Transform& t = pause.transform();
        t.setPosition({at.x, clMenuCamera::isIphoneX ? 5.3f : at.y, t.position().z});
    });
}
