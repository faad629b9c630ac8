// "Menus/Popups/PopupNewsfeed" (type 6): the newsfeed picture in a frame and
// two buttons, A (to the store, in the accent colour) and B (close). The
// picture sprite shows a placeholder until clPopupNewsfeed puts the
// downloaded picture on it.

#include "menus/clPopupNewsfeed.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "resources/Menus/Popups/PopupParts.h"

using namespace popupparts;

TJ_TEMPLATE("Menus/Popups/PopupNewsfeed", root) {
    auto& popup = root.addComponent<clPopupNewsfeed>();
    tj::SceneObject& pivot = mMakePivot(root, popup);
    tj::SceneObject& body = mMakeBody(pivot, cNEWSFEED_PANEL_SIZE, "ui_popup_panel_tall", {0.96f, 0.90f, 0.78f, 1.0f});
    popup.newsFeedImage = &mMakeSprite(body, "Picture", {0.0f, 0.55f, -0.01f}, glm::vec2(3.7f),
                                       "ui_newsfeed_placeholder", {0.85f, 0.62f, 0.36f, 1.0f});
    const float x = cBUTTON_WIDE * 0.5f + 0.08f;
    const float y = -cNEWSFEED_PANEL_SIZE.y * 0.5f + 0.2f + cBUTTON_HEIGHT * 0.5f;
    tj::TextLabel* label = nullptr;
    popup.buttonA = &mMakeButton(body, "ButtonA", {x, y}, cBUTTON_WIDE, ButtonStyle::Primary, "Get it", label);
    popup.buttonB = &mMakeButton(body, "ButtonB", {-x, y}, cBUTTON_WIDE, ButtonStyle::Secondary, "Close", label);
}
