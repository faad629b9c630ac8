#pragma once
// Shared building blocks of the popup templates under "Menus/Popups/": the
// pivot that carries a popup's content at its depth, the panel that pops in,
// labels and buttons. Every object goes on the "UI" layer, which only the
// menu camera draws.
//
// Sizes are world units of the menu camera (9.6 units the height of the
// screen). Panels are at most 4.2 wide, so they fit the narrowest phones
// (20:9 shows 4.32). Buttons are 0.84 tall: at least 53 dp on any phone.
// The art generator draws the panel and button textures for exactly these
// sizes.
//
// Depth inside a popup: the panel at the pivot's z, texts 0.01 and buttons
// 0.02 in front of it, button texts in front of their buttons; popups are a
// whole unit apart, so these never mix with the popup in front.

#include <string>

#include <glm/glm.hpp>

#include "platform/Handle.h"
#include "platform/Render.h"

namespace tj {
class SceneObject;
}
class clPopup;
class clMenuTouchComponent;

namespace popupparts {

constexpr glm::vec2 cPANEL_SIZE{4.2f, 3.4f};
constexpr glm::vec2 cNEWSFEED_PANEL_SIZE{4.2f, 5.4f};
constexpr glm::vec2 cPUCK_SIZE{1.7f, 1.7f};
// The panel textures carry a soft drop shadow this far around the panel.
constexpr float cPANEL_MARGIN = 0.2f;

constexpr float cBUTTON_HEIGHT = 0.84f;
constexpr float cBUTTON_WIDE = 1.8f;    // one or two buttons
constexpr float cBUTTON_NARROW = 1.22f;  // three buttons
constexpr float cBUTTON_MARGIN = 0.1f;  // shadow around a button texture
constexpr float cBUTTON_ROW_Y = -1.05f;

constexpr float cCAPTION_Y = 1.2f;
constexpr float cMESSAGE_Y = 0.33f;
constexpr float cMESSAGE_WRAP = 3.7f;

const glm::vec4 cINK{0.29f, 0.16f, 0.07f, 1.0f};        // caption: dark walnut
const glm::vec4 cMESSAGE_INK{0.36f, 0.22f, 0.11f, 1.0f};
const glm::vec4 cLIGHT_INK{1.0f, 0.97f, 0.90f, 1.0f};   // on the amber button

enum class ButtonStyle { Primary, Secondary };

// Puts the object (and later children made through these helpers) on "UI".
void mToUiLayer(tj::SceneObject& aObject);
// "Pivot" under the root: a clSpring2D and the clMenuPositionComponent the
// popup moves to its depth; `aPopup.pivot` is set to it.
tj::SceneObject& mMakePivot(tj::SceneObject& aRoot, clPopup& aPopup);
// "Body" under the pivot: scales in with a small overshoot when the popup
// opens and carries the panel sprite (`aTexture`, drawn with its shadow
// margin), with a collider so that touches on the panel do not reach what
// lies behind it.
tj::SceneObject& mMakeBody(tj::SceneObject& aPivot, glm::vec2 aPanelSize, const std::string& aTexture,
                           const glm::vec4& aFallback);
// Pivot and body with the usual cream panel; answers the body.
tj::SceneObject& mMakePanel(tj::SceneObject& aRoot, clPopup& aPopup);
tj::TextLabel& mMakeLabel(tj::SceneObject& aParent, const std::string& aName, glm::vec2 aPosition, float aSize,
                          const glm::vec4& aColor, bool aBold, float aWrapWidth = 0.0f);
// A touchable button with its label as a child (the roll-over scale grows
// both); `aText` receives the label.
clMenuTouchComponent& mMakeButton(tj::SceneObject& aParent, const std::string& aName, glm::vec2 aPosition,
                                  float aWidth, ButtonStyle aStyle, const std::string& aLabel,
                                  tj::TextLabel*& aText);
// The same, kept with its label in the popup's fields.
void mMakeButton(tj::SceneObject& aParent, const std::string& aName, glm::vec2 aPosition, float aWidth,
                 ButtonStyle aStyle, const std::string& aLabel, tj::Weak<clMenuTouchComponent>& aButton,
                 tj::Weak<tj::TextLabel>& aText);
// A plain sprite of `aSize`, its texture or a flat colour when the texture
// is missing.
tj::SpriteRenderer& mMakeSprite(tj::SceneObject& aParent, const std::string& aName, glm::vec3 aPosition,
                                glm::vec2 aSize, const std::string& aTexture, const glm::vec4& aFallback);
// Caption and divider-free message of the usual popup kinds, kept in the
// popup's fields.
void mMakeTexts(tj::SceneObject& aBody, tj::Weak<tj::TextLabel>& aCaption, tj::Weak<tj::TextLabel>& aMessage,
                float aCaptionY = cCAPTION_Y, float aMessageY = cMESSAGE_Y);
// Turns its object at a steady pace in real time, so it also turns while the
// game is paused.
void mMakeSpinner(tj::SceneObject& aParent, glm::vec3 aPosition, float aSize);

}  // namespace popupparts
