/*
 * Lets the keyboard move a focus ring over the menu buttons or the board's holes, and turns Enter
 * and Space into a press of whatever the ring is on. Each frame onUpdate hides the ring if the
 * pointer was used, takes at most one key, and asks mButtonsOnShow whether a popup or menu screen
 * is up. If so the key goes to the buttons, otherwise to the board of the running game. The key
 * that brings the ring up does nothing else. onGui then draws from the state the update left
 * behind, with mRingRect working out the place anew.
 */
#include "flow/clKeyboardFocus.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "core/clEngine.h"
#include "core/clGameRefs.h"
#include "core/clSelector.h"
#include "menus/clMenuManager.h"
#include "menus/clPopup.h"
#include "menus/clPopupManager.h"
#include "menus/clSubMenu.h"
#include "menus/components/clMenuTouchComponent.h"
#include "platform/Camera.h"
#include "platform/Gui.h"
#include "platform/Physics.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "resources/ArtManifest.h"

namespace {

// Rows hold 1 to 5 holes, 15 in all, numbered from the top and left to right; the formulas below
// rest on that numbering.
constexpr int cROWS = 5;

// A hole's row and place in it (both from 0), and back.
int rowOf(int aHole) {
    // Row r starts at hole r(r+1)/2, so the count goes up while the next row's start is not past
    // aHole. For hole 7 the starts 1, 3 and 6 are passed and 10 is not, giving row 3.
    int row = 0;
    while ((row + 1) * (row + 2) / 2 <= aHole) ++row;
    return row;
}
int holeAt(int aRow, int aPlace) { return aRow * (aRow + 1) / 2 + aPlace; }
// The board column of a hole, as in the engine's table: rows are centred,
// neighbours in a row two columns apart.
int columnOf(int aRow, int aPlace) { return cROWS - 1 - aRow + 2 * aPlace; }

bool isNavigation(tj::Key aKey) {
    return aKey == tj::Key::Left || aKey == tj::Key::Right || aKey == tj::Key::Up || aKey == tj::Key::Down ||
           aKey == tj::Key::Tab || aKey == tj::Key::BackTab;
}

// The ring keeps this much room around a button, and around a hole's peg.
constexpr float cBUTTON_MARGIN = 0.14f;  // world units
constexpr float cHOLE_RING = 1.14f;      // world units across
// Below the screen fader (-10) so that fades cover it; over the rest.
constexpr int cRING_GUI_DEPTH = -5;
// A button wider than this (over its height) takes the wide ring.
constexpr float cWIDE_RATIO = 1.6f;

// In screen pixels with y pointing up; size is the full width and height, margin included.
struct stButtonRect {
    glm::vec2 centre{0.0f};
    glm::vec2 size{0.0f};
};

// Projects the collider's centre and one corner, and doubles the distance between them. The margin
// is added after scaling, so it is equally wide around large and small buttons: a 2 by 1 box at
// scale 0.5 has half extents of 0.64 by 0.39. Rotation is not taken into account. On false aOut is
// left as it was.
bool buttonRect(const clMenuTouchComponent& aButton, stButtonRect& aOut) {
    const tj::Camera* camera = aButton.pCamera.get();
    const auto* box = aButton.object().getComponent<tj::BoxCollider2D>();
    if (!camera || !box) return false;
    const tj::Transform& t = aButton.object().transform();
    const glm::vec3 scale = t.lossyScale();
    const glm::vec3 centre = t.position() + glm::vec3(box->offset * glm::vec2(scale), 0.0f);
    const glm::vec2 half = box->size * 0.5f * glm::abs(glm::vec2(scale)) + glm::vec2(cBUTTON_MARGIN);
    const glm::vec2 c(camera->worldToScreenPoint(centre));
    const glm::vec2 corner(camera->worldToScreenPoint(centre + glm::vec3(half, 0.0f)));
    aOut.centre = c;
    aOut.size = glm::abs(corner - c) * 2.0f;
    return true;
}

bool takesKeys(const clMenuTouchComponent& aButton) {
    if (!aButton.enabled || !aButton.object().activeInHierarchy() || !aButton.isInputEnabled ||
        !aButton.touchEventsEnabled)
        return false;
    // A button that sends nothing on press or release gets no focus.
    if (aButton.touchUpNotification.empty() && aButton.touchDownNotification.empty()) return false;
    const auto* collider = aButton.object().getComponent<tj::Collider2D>();
    return collider && collider->enabled;
}

// Null when no engine is running or the hole is out of range, so callers have to check.
clSelector* selectorAt(int aHole) {
    clEngine* engine = clGameRefs::pEngine ? clGameRefs::pEngine->pScript : nullptr;
    if (!engine || aHole < 0 || aHole >= clEngine::cNUMBER_OF_SELECTORS) return nullptr;
    return engine->pSelectors[static_cast<size_t>(aHole)];
}

}  // namespace

// aColumn is the column the player is travelling in, and Up and Down leave it alone so that a
// zigzag keeps its heading. From hole 0 with column 4, Down finds columns 3 and 5 equally near and
// takes hole 1; the next Down takes hole 4, back in column 4. Sideways moves and Tab set the
// column anew.
int clKeyboardFocus::mHoleAfter(int aHole, tj::Key aKey, int& aColumn) {
    constexpr int holes = clEngine::cNUMBER_OF_SELECTORS;
    if (aHole < 0 || aHole >= holes) aHole = cMIDDLE_HOLE;
    const int row = rowOf(aHole);
    const int place = aHole - holeAt(row, 0);
    int next = aHole;
    switch (aKey) {
        // Left and Right stop at the row's ends, while Tab and BackTab run through all holes and
        // wrap around.
        case tj::Key::Left: next = place > 0 ? aHole - 1 : aHole; break;
        case tj::Key::Right: next = place < row ? aHole + 1 : aHole; break;
        case tj::Key::Tab: next = (aHole + 1) % holes; break;
        case tj::Key::BackTab: next = (aHole + holes - 1) % holes; break;
        case tj::Key::Up:
        case tj::Key::Down: {
            const int to = aKey == tj::Key::Up ? row - 1 : row + 1;
            if (to < 0 || to >= cROWS) return aHole;
            // The two diagonal neighbours sit at places (place - 1, place)
            // going up and (place, place + 1) going down; a row's end has one.
            const int first = aKey == tj::Key::Up ? place - 1 : place;
            // Always replaced in the loop: whichever hole the move starts from, at least one of
            // the two places exists in a neighbouring row that is on the board.
            int best = -1;
            for (int p = first; p <= first + 1; ++p) {
                if (p < 0 || p > to) continue;
                if (best < 0) {
                    best = p;
                    continue;
                }
                const int d = std::abs(columnOf(to, p) - aColumn), bestD = std::abs(columnOf(to, best) - aColumn);
                // Equal distances go to the place nearer the middle column, and if that ties too,
                // to the left one. From hole 3 with column 2, Down has columns 1 and 3 to choose
                // from and takes 3, which is hole 7.
                const int m = std::abs(columnOf(to, p) - (cROWS - 1)), bestM = std::abs(columnOf(to, best) - (cROWS - 1));
                if (d < bestD || (d == bestD && m < bestM)) best = p;
            }
            return holeAt(to, best);
        }
        default: return aHole;
    }
    // Runs even when the move was stopped at a row's end, so pressing against the edge also resets
    // the travelling column to the hole's own.
    const int nextRow = rowOf(next);
    aColumn = columnOf(nextRow, next - holeAt(nextRow, 0));
    return next;
}

// The last popup in the list wins over those before it, and any popup wins over the menu screen,
// which counts only while the menu is idle. An owner may come back with an empty list: keys then
// reach neither a button nor the board. Null means that nothing covers the board.
tj::SceneObject* clKeyboardFocus::mButtonsOnShow(std::vector<clMenuTouchComponent*>& aButtons) {
    aButtons.clear();
    clMenuManager* menus = clMenuManager::GetInstance();
    if (!menus) return nullptr;
    tj::SceneObject* owner = nullptr;
    if (const clPopupManager* popups = menus->pPopupManager.get()) {
        for (auto it = popups->popupList.rbegin(); it != popups->popupList.rend() && !owner; ++it)
            if (const clPopup* popup = it->get()) owner = &popup->object();
    }
    if (!owner && menus->IsMenuIdle() && menus->activeSubMenuIndex >= 0)
        if (clSubMenu* screen = menus->pSubMenu.get()) owner = &screen->object();
    if (!owner) return nullptr;

    pFound.clear();
    owner->getComponentsInChildren(pFound);
    pPlaced.clear();
    for (clMenuTouchComponent* b : pFound) {
        stButtonRect r;
        // The count before the insertion becomes the button's order, which settles ties in both
        // sorts because std::sort does not keep equal elements in place.
        if (takesKeys(*b) && buttonRect(*b, r)) pPlaced.push_back({b, r.centre, r.size, pPlaced.size()});
    }
    // Reading order: top to bottom, a row being the buttons whose centres lie
    // within half the smaller height of the row's first; left to right in it.
    // Equal places keep the scene's order (sorted in place: a frame with the
    // ring up allocates nothing).
    std::sort(pPlaced.begin(), pPlaced.end(), [](const stPlaced& a, const stPlaced& b) {
        return a.centre.y != b.centre.y ? a.centre.y > b.centre.y : a.order < b.order;
    });
    for (size_t start = 0; start < pPlaced.size();) {
        // Each button is compared with the first of the row, not with the one before it, so a
        // slanting line cannot chain into a single row. With heights of 100 and centres at 500,
        // 470 and 440, the second joins the first (30 is under 50) and the third starts a new row
        // (60 is not).
        size_t end = start + 1;
        while (end < pPlaced.size() && pPlaced[start].centre.y - pPlaced[end].centre.y <
                                           0.5f * std::min(pPlaced[start].size.y, pPlaced[end].size.y))
            ++end;
        std::sort(pPlaced.begin() + static_cast<std::ptrdiff_t>(start), pPlaced.begin() + static_cast<std::ptrdiff_t>(end),
                  [](const stPlaced& a, const stPlaced& b) {
                      return a.centre.x != b.centre.x ? a.centre.x < b.centre.x : a.order < b.order;
                  });
        start = end;
    }
    for (const stPlaced& p : pPlaced) aButtons.push_back(p.button);
    return owner;
}

void clKeyboardFocus::onCreate() {
    pRing = world().resources().loadTexture(std::string("Textures/") + std::string(textures::kFocusRing));
    pRingWide = world().resources().loadTexture(std::string("Textures/") + std::string(textures::kFocusRingWide));
}

// The mouse position is stored on every call, so movement is measured from frame to frame. Only
// new presses and touches count, not ones being held.
bool clKeyboardFocus::mPointerUsed() {
    const tj::Input& input = world().input();
    const glm::vec2 mouse(input.mousePosition());
    bool used = mouse != pMouse;
    pMouse = mouse;
    for (int b = 0; b < tj::Input::kMouseButtons; ++b) used = used || input.getMouseButtonDown(b);
    for (int i = 0; i < input.touchCount(); ++i) used = used || input.getTouch(i).phase == tj::TouchPhase::Began;
    return used;
}

void clKeyboardFocus::onUpdate() {
    // Comes before the keys are read: if both are used in one frame the ring stays up, but the key
    // counts as the first and only shows it.
    if (mPointerUsed()) pShown = false;
    const tj::Input& input = world().input();
    tj::Key key = tj::Key::Other;
    // When several keys go down in the same frame, the earliest in this list is taken and the rest
    // are dropped.
    for (const tj::Key k : {tj::Key::Left, tj::Key::Right, tj::Key::Up, tj::Key::Down, tj::Key::Tab,
                            tj::Key::BackTab, tj::Key::Enter, tj::Key::Space})
        if (input.getKeyDown(k)) {
            key = k;
            break;
        }

    pOnButtons = false;
    // Nothing to look for while the keys are not in use.
    if (key == tj::Key::Other && !pShown) return;
    const bool first = key != tj::Key::Other && !pShown;
    pShown = true;
    // Also reached without a key while the ring is up, so that the focus follows when a screen or
    // popup opens or closes.
    if (tj::SceneObject* owner = mButtonsOnShow(pButtons)) {
        pOnButtons = true;
        mOnButtons(key, first, pButtons, *owner);
    } else if (clGameRefs::pEngine && clGameRefs::pEngine->pScript) {
        mOnBoard(key, first);
    }
}

void clKeyboardFocus::mOnBoard(tj::Key aKey, bool aFirst) {
    const tj::ObjectId game = clGameRefs::pEngine->pScript->object().id();
    // A different engine object means a new game, so the ring returns to the middle hole and
    // column. This precedes the return below, so it also happens on the key that only shows the
    // ring.
    if (game != pEngineObject) {
        pEngineObject = game;
        pHole = cMIDDLE_HOLE;
        pColumn = 4;
    }
    if (aFirst || aKey == tj::Key::Other) return;
    if (isNavigation(aKey)) {
        pHole = mHoleAfter(pHole, aKey, pColumn);
    } else if (clSelector* selector = selectorAt(pHole)) {
        selector->mKeyPress();
    }
}

void clKeyboardFocus::mOnButtons(tj::Key aKey, bool aFirst, const std::vector<clMenuTouchComponent*>& aButtons,
                                 tj::SceneObject& aOwner) {
    clMenuTouchComponent* current = pButton.get();
    const bool here = current && std::find(aButtons.begin(), aButtons.end(), current) != aButtons.end();
    // Focus falls back to the first button in reading order when another screen has taken over or
    // the focused button no longer takes keys. With no buttons at all it becomes null.
    if (aOwner.id() != pButtonsOwner || !here) {
        pButtonsOwner = aOwner.id();
        current = aButtons.empty() ? nullptr : aButtons.front();
        pButton = current;
    }
    if (!current || aFirst || aKey == tj::Key::Other) return;
    // The search cannot fail here: current was either found in the list above or taken from its
    // front, which also means n is not zero.
    const auto at = static_cast<size_t>(std::find(aButtons.begin(), aButtons.end(), current) - aButtons.begin());
    const size_t n = aButtons.size();
    switch (aKey) {
        case tj::Key::Tab: pButton = aButtons[(at + 1) % n]; return;
        case tj::Key::BackTab: pButton = aButtons[(at + n - 1) % n]; return;
        case tj::Key::Enter:
        case tj::Key::Space: current->mKeyPress(); return;
        default: break;
    }
    // The nearest button that way; one off to the side counts as farther.
    glm::vec2 way(0.0f);
    if (aKey == tj::Key::Left) way = {-1.0f, 0.0f};
    if (aKey == tj::Key::Right) way = {1.0f, 0.0f};
    if (aKey == tj::Key::Up) way = {0.0f, 1.0f};
    if (aKey == tj::Key::Down) way = {0.0f, -1.0f};
    stButtonRect from;
    // From here on pButton changes only if a candidate qualifies, so with nothing that way the
    // focus stays where it is.
    if (!buttonRect(*current, from)) return;
    float best = std::numeric_limits<float>::max();
    for (clMenuTouchComponent* b : aButtons) {
        stButtonRect r;
        if (b == current || !buttonRect(*b, r)) continue;
        const glm::vec2 d = r.centre - from.centre;
        const float along = glm::dot(d, way);
        const float across = std::abs(glm::dot(d, glm::vec2(-way.y, way.x)));
        // Ahead of the button's own edge that way, not merely beside it.
        const float reach = 0.25f * std::abs(glm::dot(from.size, glm::abs(way)));
        // A candidate's centre must lie more than a quarter of the current button's size ahead:
        // over 50 pixels to the side for a button 200 wide.
        if (along <= reach) continue;
        // Sideways distance counts double. For Right, a button 300 straight ahead scores 300 and
        // beats one 150 ahead but 100 off to the side, which scores 350.
        const float score = along + 2.0f * across;
        if (score < best) {
            best = score;
            pButton = b;
        }
    }
}

bool clKeyboardFocus::mRingRect(glm::vec2& aCentre, glm::vec2& aSize) const {
    if (!pShown) return false;
    if (pOnButtons) {
        const clMenuTouchComponent* button = pButton.get();
        stButtonRect r;
        // Checked again because the button may have been switched off between the update and the
        // drawing.
        if (!button || !takesKeys(*button) || !buttonRect(*button, r)) return false;
        aCentre = r.centre;
        aSize = r.size;
        return true;
    }
    const clSelector* selector = selectorAt(pHole);
    // Holes are projected with the main camera, whereas each button uses the camera it names
    // itself.
    const tj::Camera* camera = tj::Camera::main();
    if (!selector || !camera) return false;
    const glm::vec3 at = selector->object().transform().position();
    aCentre = glm::vec2(camera->worldToScreenPoint(at));
    const glm::vec2 edge(camera->worldToScreenPoint(at + glm::vec3(cHOLE_RING * 0.5f, 0.0f, 0.0f)));
    // The width measured along x serves as the height too, which keeps the ring round.
    aSize = glm::vec2(std::abs(edge.x - aCentre.x) * 2.0f);
    return true;
}

void clKeyboardFocus::onGui() {
    glm::vec2 centre, size;
    if (!mRingRect(centre, size) || size.x <= 0.0f || size.y <= 0.0f) return;
    // A button of 340 by 200 is over the ratio and gets the wide ring; one of 300 by 200 does not.
    const tj::TextureRef& ring = size.x > size.y * cWIDE_RATIO ? pRingWide : pRing;
    if (!ring) return;
    tj::Gui& gui = world().gui();
    // Depth and colour are shared by everything drawn through this Gui, so they are put back at
    // the end.
    const int depth = gui.depth;
    const glm::vec4 color = gui.color;
    gui.depth = cRING_GUI_DEPTH;
    // A slow breath, so that the ring catches the eye on any background.
    const float breath = 0.5f + 0.5f * std::sin(static_cast<float>(world().time().realtimeSinceStartup) * 4.0f);
    // The opacity swings between 0.8 and 1 about every 1.6 seconds, on real time rather than game
    // time.
    gui.color = glm::vec4(1.0f, 1.0f, 1.0f, 0.8f + 0.2f * breath);
    const float screenH = static_cast<float>(world().screenSize().y);
    // Screen points count y from the bottom but the rectangle wants its top edge counted from the
    // top. On a screen 1000 high, a centre at 700 with a height of 100 gives 1000 - 700 - 50 =
    // 250.
    gui.drawTexture(tj::Rect{centre.x - size.x * 0.5f, screenH - centre.y - size.y * 0.5f, size.x, size.y}, ring);
    gui.depth = depth;
    gui.color = color;
}
