/*
 * Builds popup content as a chain of objects: a pivot under the root, a body under the pivot, and
 * labels, buttons and sprites under the body. Each object is made by one helper that parents it,
 * places it and puts it on the UI layer. Textures are loaded on the spot, and a missing one leaves
 * a flat coloured shape, so a popup stays usable without its art. The builders return references
 * or fill in the popup's fields, through which the popup reaches its parts later.
 */
#include "resources/Menus/Popups/PopupParts.h"

#include "menus/clPopup.h"
#include "menus/components/clMenuPositionComponent.h"
#include "menus/components/clMenuScaler.h"
#include "menus/components/clMenuTouchComponent.h"
#include "menus/components/clSpring2D.h"
#include "platform/Physics.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/Script.h"
#include "platform/Time.h"
#include "platform/World.h"

namespace {

// Adds each frame's share of the turn to its own angle and writes the result over the object's
// local rotation, so a rotation set from elsewhere is lost on the next update.
class clPopupSpinner : public tj::Script {
public:
    // At 300 degrees a second a full turn takes 1.2 seconds.
    float pDegreesPerSecond = -300.0f;  // clockwise
    float pAngle = 0.0f;

    void onUpdate() override {
        pAngle += pDegreesPerSecond * world().time().unscaledDeltaTime;
        // Keeps the angle small so that float precision doesn't fade during a long wait: -357 less
        // a step of 5 gives -362, which becomes -2. The test only suits a negative speed.
        if (pAngle <= -360.0f) pAngle += 360.0f;
        transform().setLocalEulerAngles({0.0f, 0.0f, pAngle});
    }
};

}  // namespace

namespace popupparts {

// Changes this object alone, not the children it already has; mChild calls it for each new child
// instead.
void mToUiLayer(tj::SceneObject& aObject) { aObject.setLayer(aObject.world().layerFromName("UI")); }

namespace {

// The position is local to the parent, so a z given here adds to the depths of all the objects
// above it.
tj::SceneObject& mChild(tj::SceneObject& aParent, const std::string& aName, glm::vec3 aPosition) {
    tj::SceneObject& o = aParent.world().createObject(aName, &aParent);
    o.transform().localPosition = aPosition;
    mToUiLayer(o);
    return o;
}

// The fallback colour is applied only when the texture fails to load; a textured sprite keeps the
// colour it had. Callers whose size includes a shadow margin must test the texture afterwards and
// take the margin off again.
void mSetLook(tj::SpriteRenderer& aSprite, const std::string& aTexture, glm::vec2 aSize, const glm::vec4& aFallback) {
    aSprite.texture = aSprite.world().resources().loadTexture("Textures/" + aTexture);
    aSprite.size = aSize;
    if (!aSprite.texture) aSprite.color = aFallback;
}

}  // namespace

tj::SceneObject& mMakePivot(tj::SceneObject& aRoot, clPopup& aPopup) {
    mToUiLayer(aRoot);
    tj::SceneObject& pivot = mChild(aRoot, "Pivot", glm::vec3(0.0f));
    pivot.addComponent<clSpring2D>();
    auto& position = pivot.addComponent<clMenuPositionComponent>();
    // Hidden and showing positions are the same, so the pivot has no slide of its own; the visible
    // opening movement is the body's scaling.
    position.showingPosition = glm::vec3(0.0f);
    position.hiddenPosition = glm::vec3(0.0f);
    aPopup.pivot = &position;
    return pivot;
}

// The usual 4.2 by 3.4 panel gets a sprite of 4.6 by 3.8, with 0.2 of shadow on each side, and
// falls back to 4.2 by 3.4 without its texture.
tj::SceneObject& mMakeBody(tj::SceneObject& aPivot, glm::vec2 aPanelSize, const std::string& aTexture,
                           const glm::vec4& aFallback) {
    tj::SceneObject& body = mChild(aPivot, "Body", glm::vec3(0.0f));
    auto& panel = body.addComponent<tj::SpriteRenderer>();
    // A flat fallback has no shadow margin to draw.
    mSetLook(panel, aTexture, aPanelSize + glm::vec2(2.0f * cPANEL_MARGIN), aFallback);
    if (!panel.texture) panel.size = aPanelSize;
    auto& blocker = body.addComponent<tj::BoxCollider2D>();
    // Panel size without the margin, so a touch on the drop shadow doesn't count as one on the
    // panel.
    blocker.size = aPanelSize;
    auto& pop = body.addComponent<clMenuScaler>();
    pop.initialState = clMenuScaler::STATE_SCALE_IN;
    pop.style = clMenuScaler::STYLE_OVERSHOT;
    // Only x and y shrink. A z scale below 1 would squeeze the small depth steps between the
    // panel, its texts and its buttons.
    pop.scaledOutScale = glm::vec3(0.7f, 0.7f, 1.0f);
    pop.scaledInScale = glm::vec3(1.0f);
    pop.overshot = 0.05f;
    pop.interpolationTime = 0.12f;
    return body;
}

tj::SceneObject& mMakePanel(tj::SceneObject& aRoot, clPopup& aPopup) {
    return mMakeBody(mMakePivot(aRoot, aPopup), cPANEL_SIZE, "ui_popup_panel", {0.96f, 0.90f, 0.78f, 1.0f});
}

// Sits 0.01 in front of whatever parent it gets: the panel for a caption, the button for a button
// text.
tj::TextLabel& mMakeLabel(tj::SceneObject& aParent, const std::string& aName, glm::vec2 aPosition, float aSize,
                          const glm::vec4& aColor, bool aBold, float aWrapWidth) {
    tj::SceneObject& o = mChild(aParent, aName, glm::vec3(aPosition, -0.01f));
    auto& label = o.addComponent<tj::TextLabel>();
    label.characterSize = aSize;
    label.color = aColor;
    label.bold = aBold;
    label.wrapWidth = aWrapWidth;
    label.lineSpacing = 1.12f;
    label.anchor = tj::TextAnchor::MiddleCenter;
    label.alignment = tj::TextAlignment::Center;
    return label;
}

// Returns the touch component, not the object, because that is what a popup keeps to recognise its
// button.
clMenuTouchComponent& mMakeButton(tj::SceneObject& aParent, const std::string& aName, glm::vec2 aPosition,
                                  float aWidth, ButtonStyle aStyle, const std::string& aLabel,
                                  tj::TextLabel*& aText) {
    tj::SceneObject& o = mChild(aParent, aName, glm::vec3(aPosition, -0.02f));
    // Only widths below 1.8 take the narrow art and the smaller lettering: 1.22 is narrow, 1.8
    // itself is wide.
    const bool narrow = aWidth < cBUTTON_WIDE;
    const bool primary = aStyle == ButtonStyle::Primary;
    const std::string texture =
        std::string(primary ? "ui_button_primary" : "ui_button_secondary") + (narrow ? "_narrow" : "");
    auto& sprite = o.addComponent<tj::SpriteRenderer>();
    const glm::vec2 size{aWidth, cBUTTON_HEIGHT};
    // A wide button's sprite is 2.0 by 1.04 with its shadow, while the touch area below stays 1.8
    // by 0.84.
    mSetLook(sprite, texture, size + glm::vec2(2.0f * cBUTTON_MARGIN),
             primary ? glm::vec4(0.90f, 0.50f, 0.16f, 1.0f) : glm::vec4(0.76f, 0.58f, 0.38f, 1.0f));
    if (!sprite.texture) sprite.size = size;
    auto& collider = o.addComponent<tj::BoxCollider2D>();
    collider.size = size;
    // Kinematic, so that physics forces such as gravity can't move the button off its place.
    o.addComponent<tj::Rigidbody2D>().isKinematic = true;
    auto& touch = o.addComponent<clMenuTouchComponent>();
    touch.touchEventsEnabled = true;
    touch.soundOnTouchDown = true;
    touch.touchDownSoundID = 0;  // the click
    touch.rolloverEnabled = true;
    touch.rollOverType = clMenuTouchComponent::SCALE;
    tj::TextLabel& text = mMakeLabel(o, "Text", glm::vec2(0.0f, 0.02f), narrow ? 0.27f : 0.31f,
                                     primary ? cLIGHT_INK : cINK, true);
    text.text = aLabel;
    aText = &text;
    return touch;
}

// The type of the last argument picks the overload. The local raw pointer selects the one above,
// which sets it before it is copied into the weak handle.
void mMakeButton(tj::SceneObject& aParent, const std::string& aName, glm::vec2 aPosition, float aWidth,
                 ButtonStyle aStyle, const std::string& aLabel, tj::Weak<clMenuTouchComponent>& aButton,
                 tj::Weak<tj::TextLabel>& aText) {
    tj::TextLabel* text = nullptr;
    aButton = &mMakeButton(aParent, aName, aPosition, aWidth, aStyle, aLabel, text);
    aText = text;
}

// The size is the same with or without the texture, so art passed here must not count on an added
// shadow margin.
tj::SpriteRenderer& mMakeSprite(tj::SceneObject& aParent, const std::string& aName, glm::vec3 aPosition,
                                glm::vec2 aSize, const std::string& aTexture, const glm::vec4& aFallback) {
    tj::SceneObject& o = mChild(aParent, aName, aPosition);
    auto& sprite = o.addComponent<tj::SpriteRenderer>();
    mSetLook(sprite, aTexture, aSize, aFallback);
    return sprite;
}

void mMakeTexts(tj::SceneObject& aBody, tj::Weak<tj::TextLabel>& aCaption, tj::Weak<tj::TextLabel>& aMessage,
                float aCaptionY, float aMessageY) {
    aCaption = &mMakeLabel(aBody, "Caption", {0.0f, aCaptionY}, 0.36f, cINK, true);
    // Wrapping at 3.7 inside a panel 4.2 wide leaves 0.25 free on each side. The caption gets no
    // wrap width and has to be short enough for one line.
    aMessage = &mMakeLabel(aBody, "Message", {0.0f, aMessageY}, 0.26f, cMESSAGE_INK, false, cMESSAGE_WRAP);
}

void mMakeSpinner(tj::SceneObject& aParent, glm::vec3 aPosition, float aSize) {
    tj::SpriteRenderer& sprite =
        mMakeSprite(aParent, "Spinner", aPosition, glm::vec2(aSize), "ui_icon_spinner", glm::vec4(0.90f, 0.55f, 0.20f, 1.0f));
    // The script goes on the sprite's own object, so the wheel turns about its centre and the
    // parent stays still.
    sprite.object().addComponent<clPopupSpinner>();
}

}  // namespace popupparts
