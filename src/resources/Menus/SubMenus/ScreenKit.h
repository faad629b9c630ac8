#pragma once
// Building blocks shared by the six screen templates: wooden panels, honey
// buttons that post a notification when released, cream labels on walnut,
// the sliding pivot and the board backdrop.
//
// Layout. The screens are laid out in menu-camera units for the design
// screen (768 x 1024: 9.6 units tall, 7.2 wide). Content stays within 2.15
// units of the centre line, so a 20:9 phone (4.3 units wide) still shows
// every button whole; only the backdrop reaches past that.
//
// Depth. Within a screen, nearer is drawn on top: the backdrop lies far
// back, panels at the pivot's depth, buttons and labels a little in front.
// Popups sit several units further in front of all of it.

#include <array>
#include <string>

#include <glm/glm.hpp>

#include "platform/Render.h"
#include "platform/SceneObject.h"

class clMenuPositionComponent;

namespace screens {

// The palette: walnut panels, honey buttons, cream and dark-brown text.
inline constexpr glm::vec4 kCream{1.0f, 0.94f, 0.80f, 1.0f};
inline constexpr glm::vec4 kCreamSoft{0.93f, 0.84f, 0.68f, 1.0f};
inline constexpr glm::vec4 kInk{0.22f, 0.11f, 0.04f, 1.0f};
inline constexpr glm::vec4 kTitleShadow{0.10f, 0.05f, 0.02f, 0.85f};
inline constexpr glm::vec4 kHoney{0.93f, 0.72f, 0.40f, 1.0f};
inline constexpr glm::vec4 kWalnut{0.30f, 0.17f, 0.08f, 0.96f};

// Half-width of the content area, world units.
inline constexpr float kContentHalfWidth = 2.15f;

enum class ButtonLook { Wide, Round };

// A child object of aParent at aPosition.
tj::SceneObject& addNode(tj::SceneObject& aParent, const std::string& aName, glm::vec3 aPosition);
// A sprite showing "Textures/<aTexture>", or a flat aFallback where the art
// is missing.
tj::SpriteRenderer& addSprite(tj::SceneObject& aObject, const std::string& aTexture, glm::vec2 aSize,
                              glm::vec4 aFallback);
tj::TextLabel& addLabel(tj::SceneObject& aParent, const std::string& aName, const std::string& aText,
                        glm::vec3 aPosition, float aCharacterSize, glm::vec4 aColor);
// A panel of walnut; tall panels use their own art so the rim keeps its width.
tj::SpriteRenderer& addPanel(tj::SceneObject& aParent, glm::vec3 aPosition, glm::vec2 aSize);
// A button: plate, collider, body and a touch component that posts
// aNotification when released over it (with the click on the press) and
// grows while pressed. Wide buttons carry aText on their plate; round ones
// carry nothing (the screen puts an icon on them). The label, if any, is the
// button's child "Label".
tj::SceneObject& addButton(tj::SceneObject& aParent, const std::string& aName, const std::string& aNotification,
                           const std::string& aText, glm::vec3 aPosition, glm::vec2 aSize,
                           ButtonLook aLook = ButtonLook::Wide, float aCharacterSize = 0.42f);
// A slow breathing of the object's scale, to draw the eye to a main button.
void addPulse(tj::SceneObject& aObject, float aAmount = 0.05f, float aLegSeconds = 0.9f);
// The pivot "MainPivot" that slides the content: it starts hidden at
// aHidden and springs to the screen's centre when the screen springs in.
clMenuPositionComponent& addPivot(tj::SceneObject& aRoot, glm::vec3 aHidden);
// That pivot, kept in the screen's aMainPivot; answers the pivot's object,
// which carries the content.
tj::SceneObject& addContent(tj::SceneObject& aRoot, clMenuPositionComponent*& aMainPivot, glm::vec3 aHidden);
// A panel with the screen's bold cream caption "Caption" on it at aCaptionY.
void addCaptionedPanel(tj::SceneObject& aContent, glm::vec3 aPanelPosition, glm::vec2 aPanelSize,
                       const std::string& aCaption, float aCaptionY, float aCaptionSize);
// The wooden board behind a full-screen menu; it stays while the content
// slides, so the screens change over a still background.
void addBackdrop(tj::SceneObject& aRoot);

template <class Screen>
struct stMenuScreen {
    Screen& screen;
    tj::SceneObject& content;
};
// The start of a full-screen menu: its script on aRoot, named aName, the
// backdrop, and the content on the pivot hidden at aHidden (the script's
// pMainPivot).
template <class Screen>
stMenuScreen<Screen> addMenuScreen(tj::SceneObject& aRoot, const std::string& aName, glm::vec3 aHidden) {
    auto& screen = aRoot.addComponent<Screen>();
    screen.pMenuName = aName;
    addBackdrop(aRoot);
    return {screen, addContent(aRoot, screen.pMainPivot, aHidden)};
}
// The start of a screen over a game (pause, game over, victory): no
// backdrop, so the board shows behind the shadow, and the content drops in
// from above.
template <class Screen>
stMenuScreen<Screen> addOverlayScreen(tj::SceneObject& aRoot, const std::string& aName) {
    auto& screen = aRoot.addComponent<Screen>();
    screen.pMenuName = aName;
    return {screen, addContent(aRoot, screen.pMainPivot, glm::vec3(0.0f, 11.0f, 0.0f))};
}
// The one word for playing a new board, on every button that does it (the
// end screens' and the pause screen's), so the player learns it once.
inline constexpr const char* kAgainText = "Retry";
// The ways on from a screen over a game: another game, the main way on, on
// a breathing button ("<aName>Pulse" holding "Btn<aName>", labelled
// kAgainText) at aY, and the menu button "BtnMenu" at aMenuY.
void addAgainAndMenu(tj::SceneObject& aContent, const std::string& aName, const std::string& aNotification, float aY,
                     float aMenuY);
// The title "Trijump" over a small triangle of pegs.
void addTitle(tj::SceneObject& aParent, glm::vec3 aPosition);
// The game's opening: every hole full but the middle of the third row.
inline constexpr unsigned kOpeningHoles = 0x7FFFu & ~(1u << 4);
// A triangle of fifteen holes aPegSize apart; bit i of aFullHoles puts a
// peg in hole i (row by row from the top). Answers the holes' sprites.
std::array<tj::SpriteRenderer*, 15> addPegTriangle(tj::SceneObject& aParent, glm::vec3 aPosition, float aPegSize,
                                                   unsigned aFullHoles = kOpeningHoles);
// Puts the screen and everything under it on the menu camera's layer.
void finish(tj::SceneObject& aRoot);

// Whether the screens offer the buttons of each outside service: only where
// the service can do something here.
bool scoresAvailable();      // a social service with a leaderboard
bool storeAvailable();       // a purchase manager with a store behind it
bool pageConfigured(const std::string& aAddress);

}  // namespace screens
