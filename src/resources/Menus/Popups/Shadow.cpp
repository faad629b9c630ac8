// "Menus/Popups/Shadow": the darkening layer behind a popup (and usable
// behind a screen). A warm near-black veil, a little darker towards the
// screen's edges, that fades in over 0.25 s and out again on request. Made
// at depth 0: its owner moves it to just behind what it darkens.
//
// It covers far more than any screen shows (the menu camera sees 9.6 units
// of height), so no edge is ever in view.

#include "menus/components/clFadeShadow.h"
#include "menus/components/clMenuColorFader.h"
#include "platform/Render.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "resources/Menus/Popups/PopupParts.h"

TJ_TEMPLATE("Menus/Popups/Shadow", root) {
    popupparts::mToUiLayer(root);
    auto& sprite = root.addComponent<tj::SpriteRenderer>();
    sprite.texture = root.world().resources().loadTexture("Textures/ui_popup_shadow");
    sprite.size = glm::vec2(16.0f, 16.0f);
    const glm::vec3 veil{0.07f, 0.035f, 0.015f};
    sprite.color = glm::vec4(veil, 0.0f);
    auto& fader = root.addComponent<clMenuColorFader>();
    fader.fadeSprite = &sprite;
    fader.fadedOutColor = glm::vec4(veil, 0.0f);
    fader.fadedInColor = glm::vec4(veil, 0.62f);
    fader.lerpRgb = false;
    fader.interpolationTime = 0.25f;
    // The shadow starts the fade itself, before its first frame.
    fader.initialState = clMenuColorFader::STATE_IDLE;
    auto& shadow = root.addComponent<clFadeShadow>();
    shadow.fader = &fader;
}
