// The keyboard on the desktop, played through scripted key events on the
// headless backend: the ring over the holes (its walk along rows and
// diagonals, at the edges and corners), Enter playing a jump, the ring over
// the buttons of every screen and popup, Escape's way back on each, and the
// ring staying hidden until a key is used.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/GameProbe.h"
#include "core/clEngine.h"
#include "core/clGameData.h"
#include "core/clGameRefs.h"
#include "flow/clGameManager.h"
#include "flow/clKeyboardFocus.h"
#include "menus/clMenuManager.h"
#include "menus/clPopupManager.h"
#include "menus/components/clMenuTouchComponent.h"
#include "platform/Gui.h"
#include "platform/Render.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "resources/ArtManifest.h"
#include "support/GameSession.h"

namespace {

using tjtest::GameSession;
using Menus = clMenuManager;

clKeyboardFocus& focus(GameSession& s) {
    tj::SceneObject* o = s.world().find("KeyboardFocus");
    if (!o || !o->getComponent<clKeyboardFocus>()) throw std::runtime_error("no keyboard focus");
    return *o->getComponent<clKeyboardFocus>();
}

// The button the ring is on, by what it posts; "" for none.
std::string focused(GameSession& s) {
    const clMenuTouchComponent* b = focus(s).pButton.get();
    return b ? b->touchUpNotification : std::string();
}

// Whether this frame's GUI draws the ring (round or wide).
bool ringDrawn(GameSession& s) {
    const tj::TextureRef round = s.world().resources().loadTexture("Textures/" + std::string(textures::kFocusRing));
    const tj::TextureRef wide = s.world().resources().loadTexture("Textures/" + std::string(textures::kFocusRingWide));
    EXPECT_TRUE(round && wide) << "the ring's art is built";
    for (const tj::GuiCommand& c : s.world().renderFrame().gui)
        if (c.kind == tj::GuiCommand::Kind::Texture && (c.texture == round || c.texture == wide)) return true;
    return false;
}

// One key a line, two frames apart, from the next frame.
std::string keys(const std::vector<std::string>& names) {
    std::string text;
    int frame = 0;
    for (const std::string& n : names) {
        text += std::to_string(frame) + " key " + n + "\n";
        frame += 2;
    }
    return text;
}

// A player who has seen the tutorial, on a fresh board.
bool startGame(GameSession& s) {
    if (!s.boot()) return false;
    if (!s.startGame()) return false;
    return true;
}

// From the middle hole the ring walks the board; after each key it is on
// the hole given. The walk takes every edge and corner: a row's ends stop
// it, the apex and the bottom row stop Up and Down, Up from a bottom corner
// climbs its edge to the apex and Down comes back the same way, ties go to
// the middle, then left, and Tab wraps.
TEST(KeyboardBoard, ArrowsWalkRowsAndDiagonalsAndStopAtTheEdges) {
    GameSession s("walk");
    ASSERT_TRUE(startGame(s));
    struct Step {
        const char* key;
        int hole;
    };
    const Step walk[] = {
        {"up", 4},                                     // the first key only shows the ring
        {"left", 3},     {"left", 3},                  // the row's left end
        {"up", 1},       {"up", 0},      {"up", 0},    // the left edge to the apex, which stops Up
        {"right", 0},                                  // the apex row's end
        {"down", 1},                                   // a tie: the left one
        {"down", 4},                                   // back to the column the ring was put in
        {"down", 7},     {"down", 12},   {"down", 12}, // the bottom row stops Down
        {"right", 13},   {"right", 14},  {"right", 14},// the bottom-right corner
        {"up", 9},       {"up", 5},      {"up", 2},    {"up", 0},  // up the right edge
        {"tab", 1},      {"shift+tab", 0}, {"shift+tab", 14}, {"tab", 0},  // reading order, round
        {"shift+tab", 14}, {"left", 13}, {"left", 12}, {"left", 11}, {"left", 10}, {"left", 10},
        {"up", 6},       {"up", 3},      {"up", 1},    {"up", 0},  // a bottom corner climbs its edge
        {"down", 1},     {"down", 3},    {"down", 6},  {"down", 10},  // and Down comes back
    };
    for (const Step& step : walk) {
        SCOPED_TRACE(step.key);
        ASSERT_TRUE(s.script(std::string("0 key ") + step.key + "\n"));
        EXPECT_EQ(focus(s).pHole, step.hole);
        EXPECT_TRUE(ringDrawn(s));
    }
}

// Enter on a peg selects it, Space on a hole it can reach makes the jump,
// as the same touches would.
TEST(KeyboardBoard, EnterAndSpacePlayAJump) {
    GameSession s("jump");
    ASSERT_TRUE(startGame(s));
    clEngine& engine = *tj::probe::engine();
    const uint32_t before = tj::probe::board(engine);
    int to = -1;
    const int from = tj::Autoplay::pickMove(before, tj::Autoplay::Goal::Win, to);
    ASSERT_GE(from, 0);
    // Tab walks the holes by id from the middle one (4).
    std::vector<std::string> names{"tab"};  // shows the ring
    for (int at = clKeyboardFocus::cMIDDLE_HOLE; at != from; at = (at + 1) % clEngine::cNUMBER_OF_SELECTORS)
        names.push_back("tab");
    names.push_back("enter");
    for (int at = from; at != to; at = (at + 1) % clEngine::cNUMBER_OF_SELECTORS) names.push_back("tab");
    names.push_back("space");
    ASSERT_TRUE(s.script(keys(names)));
    EXPECT_EQ(focus(s).pHole, to);
    ASSERT_TRUE(s.until([&] { return tj::probe::board(engine) != before; }, 120)) << "the jump lands";
    const uint32_t after = tj::probe::board(engine);
    EXPECT_EQ(after & (1u << from), 0u);
    EXPECT_NE(after & (1u << to), 0u);
    EXPECT_EQ(__builtin_popcount(after), __builtin_popcount(before) - 1);
}

// Menus by keys alone, from a new installation: each case plays its keys
// from the main menu at rest, then checks the screen that comes to rest and
// the button the ring is on.
TEST(KeyboardMenus, ArrowsTabEnterAndEscapeOnEveryScreen) {
    struct Case {
        const char* name;
        const char* script;  // frames from the main menu at rest
        int screen;          // the screen at rest afterwards; SUB_IDX_NONE: the board
        const char* ring;    // the button the ring is on then ("" on the board)
    };
    const Case cases[] = {
        {"the first key only shows the ring, on the first button", "0 key down\n", Menus::SUB_IDX_MAIN_MENU,
         "NTF_BTN_PLAY"},
        {"Down, Tab and Shift+Tab walk the buttons", "0 key down\n2 key down\n4 key tab\n6 key shift+tab\n",
         Menus::SUB_IDX_MAIN_MENU, "NTF_BTN_OPTIONS"},
        {"Tab wraps from the last button to the first", "0 key tab\n2 key down\n4 key tab\n6 key tab\n",
         Menus::SUB_IDX_MAIN_MENU, "NTF_BTN_PLAY"},
        {"Up on the first button stays", "0 key up\n2 key up\n", Menus::SUB_IDX_MAIN_MENU, "NTF_BTN_PLAY"},
        {"Enter on Options opens it, on its first button", "0 key down\n2 key down\n4 key enter\n",
         Menus::SUB_IDX_OPTIONS, "NTF_SOUND_BTN"},
        {"Escape leaves Options for the main menu", "0 key down\n2 key down\n4 key enter\n90 key escape\n",
         Menus::SUB_IDX_MAIN_MENU, "NTF_BTN_PLAY"},
        {"Back by the keys does the same", "0 key down\n2 key down\n4 key enter\n90 key shift+tab\n92 key enter\n",
         Menus::SUB_IDX_MAIN_MENU, "NTF_BTN_PLAY"},
        {"Enter on Play shows the tutorial", "0 key enter\n2 key enter\n", Menus::SUB_IDX_TUTORIAL,
         "NTF_GO_GAME_BTN"},
        {"Escape leaves the tutorial for the main menu", "0 key enter\n2 key enter\n90 key escape\n",
         Menus::SUB_IDX_MAIN_MENU, "NTF_BTN_PLAY"},
        {"Space on Go starts the game", "0 key enter\n2 key enter\n90 key space\n", Menus::SUB_IDX_NONE, ""},
        {"Escape in a game pauses, on Continue", "0 key enter\n2 key enter\n90 key space\n200 key escape\n",
         Menus::SUB_IDX_PAUSE, "NTF_CONTINUE_BTN"},
        {"Shift+Tab from Continue wraps to Menu, and Enter leaves",
         "0 key enter\n2 key enter\n90 key space\n200 key escape\n290 key shift+tab\n292 key enter\n",
         Menus::SUB_IDX_MAIN_MENU, "NTF_BTN_PLAY"},
        {"Enter on Continue resumes", "0 key enter\n2 key enter\n90 key space\n200 key escape\n290 key enter\n",
         Menus::SUB_IDX_NONE, ""},
        {"Escape on the pause screen resumes too",
         "0 key enter\n2 key enter\n90 key space\n200 key escape\n290 key escape\n", Menus::SUB_IDX_NONE, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameSession s("menus");
        ASSERT_TRUE(s.boot());
        ASSERT_TRUE(s.script(c.script));
        if (c.screen == Menus::SUB_IDX_NONE) {
            ASSERT_TRUE(s.until([] {
                const clMenuManager* m = clMenuManager::GetInstance();
                const clGameManager* g = clGameRefs::pGameManager.get();
                return m && m->activeSubMenuIndex == Menus::SUB_IDX_NONE && g &&
                       g->pPrgCtrl == clGameManager::enPrgCtrl::Game && !g->pPaused;
            }));
            s.frames(2);
            EXPECT_TRUE(ringDrawn(s)) << "the ring goes on to the board";
            EXPECT_EQ(focus(s).pHole, clKeyboardFocus::cMIDDLE_HOLE);
        } else {
            ASSERT_TRUE(s.atScreen(c.screen));
            EXPECT_EQ(focused(s), c.ring);
            EXPECT_TRUE(ringDrawn(s));
        }
        EXPECT_FALSE(s.world().quitting());
    }
}

// The end screens open on the way on (Retry), and Enter takes it: a new
// board, one more attempt; Escape there leads to the main menu.
TEST(KeyboardMenus, TheEndScreensOpenOnRetryAndEscapeLeavesThem) {
    for (const bool win : {true, false}) {
        SCOPED_TRACE(win ? "victory" : "game over");
        GameSession s(win ? "won" : "lost");
        ASSERT_TRUE(startGame(s));
        ASSERT_TRUE(s.script("0 key tab\n"));
        ASSERT_TRUE(s.playToEnd(win));
        ASSERT_TRUE(s.atScreen(win ? Menus::SUB_IDX_VICTORY : Menus::SUB_IDX_GAME_OVER));
        EXPECT_EQ(focused(s), "");  // the clicks of the game hid the ring
        ASSERT_TRUE(s.script("0 key down\n2 key enter\n"));
        const clMenuTouchComponent* pressed = focus(s).pButton.get();
        ASSERT_TRUE(pressed);
        EXPECT_EQ(pressed->touchUpNotification, win ? "NTF_RETRY_BTN" : "NTF_TRY_AGAIN_BTN");
        ASSERT_TRUE(s.until([] {
            const clEngine* e = tj::probe::engine();
            const clMenuManager* m = clMenuManager::GetInstance();
            return e && m && e->pProcess == clEngine::enProcess::GetSource && !m->pSubMenu.get();
        }));
        EXPECT_EQ(clGameData::pProperties.pScore, 2) << "a new board, a new attempt";
        ASSERT_TRUE(s.playToEnd(win));
        ASSERT_TRUE(s.atScreen(win ? Menus::SUB_IDX_VICTORY : Menus::SUB_IDX_GAME_OVER));
        ASSERT_TRUE(s.script("0 key escape\n"));
        ASSERT_TRUE(s.atScreen(Menus::SUB_IDX_MAIN_MENU));
        EXPECT_EQ(tj::probe::engine(), nullptr) << "the game is gone";
        EXPECT_FALSE(s.world().quitting());
    }
}

// A popup in front takes the keys: the ring walks its buttons only, and
// Escape closes it as its cancel, leaving the screen behind as it was; the
// next Escape is the screen's.
TEST(KeyboardMenus, EscapeClosesThePopupInFrontFirst) {
    GameSession s("popup");
    ASSERT_TRUE(s.boot());
    ASSERT_TRUE(s.script("0 key down\n2 key down\n4 key enter\n"));
    ASSERT_TRUE(s.atScreen(Menus::SUB_IDX_OPTIONS));
    // From the switches back past Back to the tutorial reset, which says so in a popup.
    EXPECT_EQ(focused(s), "NTF_SOUND_BTN");
    ASSERT_TRUE(s.script("0 key shift+tab\n2 key shift+tab\n"));
    ASSERT_EQ(focused(s), "NTF_RESET_TUTORIAL_BTN");
    ASSERT_TRUE(s.script("0 key enter\n"));
    clMenuManager* menus = clMenuManager::GetInstance();
    ASSERT_TRUE(menus);
    const clPopupManager* popups = menus->pPopupManager.get();
    ASSERT_TRUE(popups);
    ASSERT_EQ(popups->popupList.size(), 1u);
    ASSERT_TRUE(s.script("30 key tab\n32 key tab\n"));
    EXPECT_EQ(focused(s), "NTF_POPUP_BTN_PRESSED_A") << "its one button, whatever Tab does";
    ASSERT_TRUE(s.script("0 key escape\n"));
    EXPECT_TRUE(popups->popupList.empty());
    EXPECT_FALSE(s.world().quitting());
    s.frames(5);
    EXPECT_EQ(menus->activeSubMenuIndex, Menus::SUB_IDX_OPTIONS);
    ASSERT_TRUE(s.script("0 key escape\n"));
    ASSERT_TRUE(s.atScreen(Menus::SUB_IDX_MAIN_MENU));
    // Escape on the main menu quits, and only there.
    ASSERT_TRUE(s.script("0 key escape\n"));
    EXPECT_TRUE(s.world().quitting());
}

// No ring before a key; a key shows it; a mouse move, a click or a touch
// hides it again until the next key.
TEST(KeyboardRing, HiddenUntilAKeyAndHiddenAgainByThePointer) {
    for (const tj::DeviceType device : {tj::DeviceType::Desktop, tj::DeviceType::Handheld}) {
        SCOPED_TRACE(device == tj::DeviceType::Desktop ? "desktop" : "handheld");
        GameSession s(device == tj::DeviceType::Desktop ? "mouse" : "touch", device);
        ASSERT_TRUE(s.boot());
        s.frames(30);
        EXPECT_FALSE(ringDrawn(s));
        EXPECT_FALSE(focus(s).pShown);
        ASSERT_TRUE(s.script("0 key tab\n"));
        EXPECT_TRUE(ringDrawn(s));
        const char* pointer = device == tj::DeviceType::Desktop ? "0 mouse move 10 10\n" : "0 touch down 0 10 10\n1 touch up 0 10 10\n";
        ASSERT_TRUE(s.script(pointer));
        EXPECT_FALSE(ringDrawn(s));
        s.frames(10);
        EXPECT_FALSE(ringDrawn(s));
        ASSERT_TRUE(s.script("0 key right\n"));
        EXPECT_TRUE(ringDrawn(s));
        EXPECT_EQ(focused(s), "NTF_BTN_PLAY") << "the key that brings the ring back only shows it";
    }
}

}  // namespace
