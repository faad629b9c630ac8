/*
 * Supplies the pieces from which menu screens are put together: nodes, sprites, labels, panels,
 * buttons, a moving pivot and a few larger groups made of these. A screen normally hangs its
 * content under the pivot, so that one position component moves all of it, while the backdrop
 * hangs from the root and stays put. The helpers set no layer while building; finish gives the
 * whole tree its layer, so it has to be called after the last object is added. The closing
 * functions answer whether an optional feature can be offered at all.
 */
#include "resources/Menus/SubMenus/ScreenKit.h"

#include <vector>

#include "core/clGameDefs.h"
#include "core/clGameRefs.h"
#include "menus/components/clMenuPositionComponent.h"
#include "menus/components/clMenuScaler.h"
#include "menus/components/clPulseRest.h"
#include "menus/components/clMenuTouchComponent.h"
#include "menus/components/clSpring2D.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/SocialService.h"
#include "platform/World.h"
#include "services/clGameCenterWrapper.h"
#include "services/clIAPManager.h"

namespace screens {

namespace {

// Depths in front of the panel (cameras look along +z: smaller is nearer).
constexpr float kButtonDepth = -0.1f;
constexpr float kLabelDepth = -0.05f;  // in front of its own plate
// Positive, so it lies farther from the camera than content near depth 0.
constexpr float kBackdropDepth = 5.0f;

// Tall panels (height over width above this) take the tall art.
constexpr float kTallPanelRatio = 1.5f;

// Walks the whole subtree, because setting a parent's layer is not relied on to reach its
// children.
void setLayer(tj::SceneObject& aObject, int aLayer) {
    aObject.setLayer(aLayer);
    for (tj::SceneObject* c : aObject.children()) setLayer(*c, aLayer);
}

}  // namespace

// Made in the current world, with a position local to the parent; the layer is left for finish.
tj::SceneObject& addNode(tj::SceneObject& aParent, const std::string& aName, glm::vec3 aPosition) {
    tj::SceneObject& o = tj::world().createObject(aName, &aParent);
    o.transform().localPosition = aPosition;
    return o;
}

tj::SpriteRenderer& addSprite(tj::SceneObject& aObject, const std::string& aTexture, glm::vec2 aSize,
                              glm::vec4 aFallback) {
    auto& sprite = aObject.addComponent<tj::SpriteRenderer>();
    sprite.texture = tj::world().resources().loadTexture("Textures/" + aTexture);
    sprite.size = aSize;
    // White leaves the texture's own colours unchanged. The fallback tints the bare shape only
    // when there is no texture, so a caller wanting a tinted texture must set the colour
    // afterwards, as addBackdrop does.
    sprite.color = sprite.texture ? glm::vec4(1.0f) : aFallback;
    return sprite;
}

tj::TextLabel& addLabel(tj::SceneObject& aParent, const std::string& aName, const std::string& aText,
                        glm::vec3 aPosition, float aCharacterSize, glm::vec4 aColor) {
    tj::SceneObject& o = addNode(aParent, aName, aPosition);
    auto& label = o.addComponent<tj::TextLabel>();
    label.text = aText;
    label.characterSize = aCharacterSize;
    label.color = aColor;
    label.anchor = tj::TextAnchor::MiddleCenter;
    label.alignment = tj::TextAlignment::Center;
    return label;
}

tj::SpriteRenderer& addPanel(tj::SceneObject& aParent, glm::vec3 aPosition, glm::vec2 aSize) {
    tj::SceneObject& o = addNode(aParent, "Panel", aPosition);
    // The comparison is strict: a panel 4 wide needs a height above 6 for the tall art.
    const bool tall = aSize.y > aSize.x * kTallPanelRatio;
    return addSprite(o, tall ? "screen_panel_tall" : "screen_panel", aSize, kWalnut);
}

// The button lies 0.1 nearer than the position given, and its label another 0.05, so a button
// placed at z 0 has its text at -0.15. A round button ignores aText, and a wide one with empty
// text gets no label object.
tj::SceneObject& addButton(tj::SceneObject& aParent, const std::string& aName, const std::string& aNotification,
                           const std::string& aText, glm::vec3 aPosition, glm::vec2 aSize, ButtonLook aLook,
                           float aCharacterSize) {
    tj::SceneObject& o = addNode(aParent, aName, aPosition + glm::vec3(0.0f, 0.0f, kButtonDepth));
    addSprite(o, aLook == ButtonLook::Round ? "screen_button_round" : "screen_button", aSize, kHoney);
    auto& collider = o.addComponent<tj::BoxCollider2D>();
    collider.size = aSize;
    o.addComponent<tj::Rigidbody2D>();
    auto& touch = o.addComponent<clMenuTouchComponent>();
    touch.touchEventsEnabled = true;
    // The press is reported by this name alone, so it must match what the receiving screen listens
    // for.
    touch.touchUpNotification = aNotification;
    touch.soundOnTouchDown = true;
    touch.touchDownSoundID = clGameDefs::cSOUND_CLICK_TAP;
    if (aLook == ButtonLook::Wide && !aText.empty()) {
        // A touch lower than the centre: the plate's bevel is lit from above.
        tj::TextLabel& label =
            addLabel(o, "Label", aText, glm::vec3(0.0f, -0.02f * aSize.y, kLabelDepth), aCharacterSize, kInk);
        label.bold = true;
    }
    return o;
}

// Loops between the normal size and one larger by aAmount, with aLegSeconds as the time of one
// leg: 0.04 gives scales from 1.00 to 1.04. Depth isn't scaled, so labels keep their distance from
// their plates.
void addPulse(tj::SceneObject& aObject, float aAmount, float aLegSeconds) {
    auto& scaler = aObject.addComponent<clMenuScaler>();
    scaler.style = clMenuScaler::STYLE_LOOP;
    scaler.initialState = clMenuScaler::STATE_SCALE_IN;
    scaler.scaledOutScale = glm::vec3(1.0f);
    scaler.scaledInScale = glm::vec3(1.0f + aAmount, 1.0f + aAmount, 1.0f);
    scaler.interpolationTime = aLegSeconds;
    // A screen left alone comes to rest, and sleeps.
    aObject.addComponent<clPulseRest>();
}

// Starts in the hidden state, so content built under it stays out of the way until the screen is
// told to show. Showing is always the root's origin; aHidden decides where the content comes from.
clMenuPositionComponent& addPivot(tj::SceneObject& aRoot, glm::vec3 aHidden) {
    tj::SceneObject& o = addNode(aRoot, "MainPivot", glm::vec3(0.0f));
    auto& spring = o.addComponent<clSpring2D>();
    // A little stiffer than the default: the content settles in about half
    // a second with one small overshoot.
    spring.springForce = 3.0f;
    spring.dampFactor = 0.75f;
    auto& pivot = o.addComponent<clMenuPositionComponent>();
    pivot.isHidding = true;
    pivot.showingPosition = glm::vec3(0.0f);
    pivot.hiddenPosition = aHidden;
    return pivot;
}

// Hands back two views of one object: the position component through aMainPivot, for the screen to
// move, and the object itself as the parent for its content.
tj::SceneObject& addContent(tj::SceneObject& aRoot, clMenuPositionComponent*& aMainPivot, glm::vec3 aHidden) {
    clMenuPositionComponent& pivot = addPivot(aRoot, aHidden);
    aMainPivot = &pivot;
    return pivot.object();
}

// The caption is a sibling of the panel, not its child. aCaptionY is therefore measured from the
// content's origin and doesn't follow aPanelPosition, and the panel's z must stay above -0.05 or
// it covers the caption.
void addCaptionedPanel(tj::SceneObject& aContent, glm::vec3 aPanelPosition, glm::vec2 aPanelSize,
                       const std::string& aCaption, float aCaptionY, float aCaptionSize) {
    addPanel(aContent, aPanelPosition, aPanelSize);
    addLabel(aContent, "Caption", aCaption, glm::vec3(0.0f, aCaptionY, -0.05f), aCaptionSize, kCream).bold = true;
}

void addAgainAndMenu(tj::SceneObject& aContent, const std::string& aName, const std::string& aNotification, float aY,
                     float aMenuY) {
    // The pulse runs on a node around the button, which leaves the button's own scale free. That
    // node already carries the height, so the button sits at zero inside it; giving aY to both
    // would count it twice.
    tj::SceneObject& again = addNode(aContent, aName + "Pulse", glm::vec3(0.0f, aY, 0.0f));
    addPulse(again, 0.04f);
    addButton(again, "Btn" + aName, aNotification, kAgainText, glm::vec3(0.0f), glm::vec2(3.2f, 0.95f), ButtonLook::Wide,
              0.44f);
    addButton(aContent, "BtnMenu", "NTF_GO_MENU_BTN", "Menu", glm::vec3(0.0f, aMenuY, 0.0f), glm::vec2(3.2f, 0.85f));
}

void addBackdrop(tj::SceneObject& aRoot) {
    tj::SceneObject& o = addNode(aRoot, "Backdrop", glm::vec3(0.0f, 0.0f, kBackdropDepth));
    // The board's own 3:4, large enough for wide windows and notched phones.
    tj::SpriteRenderer& sprite = addSprite(o, "board", glm::vec2(10.8f, 14.4f), glm::vec4(0.45f, 0.29f, 0.16f, 1.0f));
    // A little darker than in play, so panels and buttons stand out.
    if (sprite.texture) sprite.color = glm::vec4(0.78f, 0.74f, 0.70f, 1.0f);
}

// Holes are numbered from the top, row by row and left to right: 0, then 1 and 2, then 3 to 5,
// down to 10 to 14. A set bit in aFullHoles means a peg in the hole of that number, and bits above
// 14 are ignored. The returned pointers follow the same numbering, so a caller can change a single
// hole later; they don't own the sprites.
std::array<tj::SpriteRenderer*, 15> addPegTriangle(tj::SceneObject& aParent, glm::vec3 aPosition, float aPegSize,
                                                   unsigned aFullHoles) {
    std::array<tj::SpriteRenderer*, 15> sprites{};
    tj::SceneObject& o = addNode(aParent, "Pegs", aPosition);
    // 0.866 is about half the square root of 3, the row height at which neighbouring holes form
    // equilateral triangles.
    const float rowStep = aPegSize * 0.866f;
    int id = 0;
    for (int row = 0; row < 5; ++row)
        for (int k = 0; k <= row; ++k, ++id) {
            // Each row is centred on x 0, and the middle row on y 0. With a peg size of 1, hole 3
            // (row 2, k 0) lands at x -1, y 0, and hole 14 (row 4, k 4) at x 2, y -1.732.
            const float x = (static_cast<float>(k) - static_cast<float>(row) * 0.5f) * aPegSize;
            const float y = (2.0f - static_cast<float>(row)) * rowStep;
            tj::SceneObject& peg = addNode(o, "Peg" + std::to_string(id), glm::vec3(x, y, -0.01f));
            const bool empty = (aFullHoles & (1u << id)) == 0;
            sprites[static_cast<size_t>(id)] =
                &addSprite(peg, empty ? "set1_empty_idle" : "set1_full_idle", glm::vec2(aPegSize * 0.92f),
                           empty ? glm::vec4(0.22f, 0.14f, 0.08f, 1.0f) : glm::vec4(0.86f, 0.66f, 0.36f, 1.0f));
        }
    return sprites;
}

// The shadow copy lies 0.05 to the right of the name, 0.05 below it and 0.01 behind it. Both must
// carry the same text and size, or the shadow shows as a second word.
void addTitle(tj::SceneObject& aParent, glm::vec3 aPosition) {
    tj::SceneObject& title = addNode(aParent, "Title", aPosition);
    addSprite(title, "screen_title_plaque", glm::vec2(4.3f, 1.75f), kWalnut);
    // A drop shadow under the name keeps it crisp on the grain.
    addLabel(title, "NameShadow", "Trijump", glm::vec3(0.05f, 0.13f, -0.04f), 0.95f, kTitleShadow).bold = true;
    addLabel(title, "Name", "Trijump", glm::vec3(0.0f, 0.18f, -0.05f), 0.95f, kCream).bold = true;
    addLabel(title, "Tagline", "the triangle peg puzzle", glm::vec3(0.0f, -0.5f, -0.05f), 0.27f, kCreamSoft);
}

// Objects added after this call keep the layer they were created with. When no UI layer exists the
// lookup is negative and the tree is left as it is.
void finish(tj::SceneObject& aRoot) {
    const int ui = tj::world().layerFromName("UI");
    if (ui >= 0) setLayer(aRoot, ui);
}

// Needs both a working social service and a leaderboard id, since without an id there is no board
// to open.
bool scoresAvailable() {
    return tj::socialService().available() && !clGameCenterWrapper::cANDROID_LEADERBOARD_ID.empty();
}

bool storeAvailable() {
    const clIAPManager* store = clGameRefs::pIAPManager.get();
    // A store manager that hasn't been registered counts as no store, so this can be asked before
    // the services are up.
    return store && store->mHasStore();
}

// Tests only that an address has been filled in, not that it is well formed or can be reached.
bool pageConfigured(const std::string& aAddress) { return !aAddress.empty(); }

}  // namespace screens
