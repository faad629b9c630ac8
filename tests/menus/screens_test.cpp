// The six screens as the player meets them: the whole game boots from the
// start scene, buttons are clicked where the menu camera shows them once
// their screen has come to rest, and the effects are read from the game
// manager, the menu manager, the popups and the save folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "audio/clSoundManager.h"
#include "core/clGameData.h"
#include "core/clGameRefs.h"
#include "flow/clGameManager.h"
#include "menus/clMenuManager.h"
#include "menus/clPopupManager.h"
#include "menus/clSubOptions.h"
#include "menus/clSubVictory.h"
#include "menus/components/clMenuTouchComponent.h"
#include "messaging/clNotificationCenter.h"
#include "persistence/clProfileManager.h"
#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/Files.h"
#include "platform/Render.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/SocialService.h"
#include "services/clIAPManager.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Both atScreen and press count frames against this number before they go on. Raising it makes
// each wait longer; lowering it lets a click go out while a button is still moving.
constexpr int kRestFrames = 6;

// The object behind a registry slot that the booted game must have; a
// missing one fails the test (gtest reports the exception).
template <class T>
T& must(T* aObject, const char* aWhat) {
    // The exception leaves the helper and the running test body at once, so callers can chain on
    // the returned reference without a null check of their own.
    if (!aObject) throw std::runtime_error(std::string("missing: ") + aWhat);
    return *aObject;
}  // a button that stood still this long has sprung in

// A purchase manager with a store behind it.
class StoreIAP : public clIAPManager {
public:
    bool mHasStore() const override { return true; }
};

// A social service that is there, for the scores button.
class PresentSocial : public tj::SocialService {
public:
    bool available() const override { return true; }
};

class Screens : public ::testing::Test {
protected:
    tjtest::TempDir tmp;  // outlives the world, which may still save
    tjtest::TestWorld t;
    fs::path dir;

    void SetUp() override {
        dir = tmp.path();
        // Both paths are set before a test loads a scene or a template. From then on the save
        // files land in this test's own folder, which is where saved() looks for them.
        t.world.application().persistentDataPath = dir.string();
        t.world.resources().setAssetRoot(std::string(TRIJUMP_ASSETS) + "/");
    }
    void TearDown() override {
        // The world quits first, while its save folder still exists. What clGameData holds is
        // static and would carry over into the next test in the same process, so the score and the
        // pause flag are put back by hand.
        t.world.quit();
        clGameData::mReset();
        clGameData::pPaused = false;
    }

    // Steps first and asks afterwards, so at least one frame passes even when the condition
    // already holds. Returns false once `budget` frames have gone by without success, which the
    // callers turn into a failed assertion instead of an endless loop.
    bool until(const std::function<bool()>& done, int budget = 900) {
        for (int i = 0; i < budget; ++i) {
            t.step();
            if (done()) return true;
        }
        return false;
    }

    static clMenuManager& menus() { return must(clMenuManager::GetInstance(), "menu manager"); }
    // Without a game manager the answer is simply false. This lets until() poll it while the game
    // is still booting, where game() would throw.
    static bool flowIs(clGameManager::enPrgCtrl aState) {
        const clGameManager* g = clGameRefs::pGameManager.get();
        return g && g->pPrgCtrl == aState;
    }
    // Both parts are needed: the engine must exist and the flow must have reached Game. A test
    // that raises a game event right after this holds therefore has a running board.
    static bool inGame() { return clGameRefs::pEngine && flowIs(clGameManager::enPrgCtrl::Game); }
    static clGameManager& game() { return must(clGameRefs::pGameManager.get(), "game manager"); }

    // Gives null while the manager is missing, another screen is active, the menus are still busy
    // or the screen is not a T. It asks GetInstance() directly and not menus(), so that a poll
    // during boot goes on waiting and does not throw.
    template <class T = clSubMenu>
    static T* onShow(int index) {
        clMenuManager* m = clMenuManager::GetInstance();
        if (!m || m->activeSubMenuIndex != index || !m->IsMenuIdle()) return nullptr;
        return dynamic_cast<T*>(m->pSubMenu.get());
    }

    // Stands on the screen `index` once it is on show and at rest.
    bool atScreen(int index) {
        // Counts the frames on which the screen is found on show and idle. With kRestFrames at 6,
        // the sixth such frame ends the wait.
        int still = 0;
        return until([&] { return onShow(index) && ++still >= kRestFrames; });
    }

    // Two waits follow each other: first the game manager has to report its menu as idle, then the
    // main screen has to be at rest. A scene that fails to load ends it at once, without using up
    // the frame budget.
    bool boot() {
        if (!t.world.loadScene("Start")) return false;
        return until([] {
                   const clGameManager* g = clGameRefs::pGameManager.get();
                   return g && g->pMainMenu == clGameManager::enMenuCtrl::Idle;
               }) &&
               atScreen(clMenuManager::SUB_IDX_MAIN_MENU);
    }

    // The menu item that posts `notification`, among the menu manager's
    // children (screens and popups), active or not.
    static tj::SceneObject* item(const std::string& notification) {
        // Hidden buttons are collected too, so a null result means that no such button exists, not
        // that it is switched off. Several screens post the same name, such as NTF_GO_MENU_BTN,
        // and the first match is returned.
        std::vector<clMenuTouchComponent*> all;
        menus().object().getComponentsInChildren(all, true);
        for (clMenuTouchComponent* c : all)
            if (c->touchUpNotification == notification) return &c->object();
        return nullptr;
    }

    static glm::vec2 onScreen(const tj::SceneObject& aObject) {
        const tj::Camera& camera = must(menus().pMenuCameraObject.get(), "menu camera");
        // Only x and y are kept; the depth that the camera also returns has no use for a mouse
        // position.
        return glm::vec2(camera.worldToScreenPoint(aObject.transform().position()));
    }

    void click(glm::vec2 at) {
        // Move and press share one frame, with the move first so that the pointer is already over
        // the button when it goes down. The release comes in a frame of its own, so the button is
        // seen held before it is let go.
        tj::InputEvent down[2];
        down[0].type = tj::InputEvent::Type::MouseMove;
        down[0].position = at;
        down[1].type = tj::InputEvent::Type::MouseDown;
        down[1].position = at;
        t.step(1, 1.0f / 60.0f, down);
        tj::InputEvent up[1];
        up[0].type = tj::InputEvent::Type::MouseUp;
        up[0].position = at;
        t.step(1, 1.0f / 60.0f, up);
    }

    // Clicks the shown button that posts `notification` once it stands still.
    bool press(const std::string& notification) {
        // A start value outside the screen makes the first sighting count as movement. A button
        // that never moves is thus seen once and then has to hold its place for six more frames
        // before it is clicked.
        glm::vec2 last(-1.0f);
        int still = 0;
        const bool found = until([&] {
            const tj::SceneObject* button = item(notification);
            if (!button || !button->activeInHierarchy()) return false;
            const glm::vec2 at = onScreen(*button);
            // A shift of 0.01 pixels or more on either axis sets the count back to zero. The small
            // tolerance keeps rounding in the camera projection from being taken for movement.
            still = glm::all(glm::lessThan(glm::abs(at - last), glm::vec2(0.01f))) ? still + 1 : 0;
            last = at;
            return still >= kRestFrames;
        });
        // When the budget runs out nothing is clicked and the caller gets false. On success the
        // click has already run its two frames, so the tests can look at direct effects right
        // away.
        if (found) click(last);
        return found;
    }

    // The menus let the screen go within the two frames a clear takes.
    bool cleared() {
        // The short budget is the point of this check: with the usual 900 frames a clear that came
        // far too late would still pass.
        return until([] { return menus().activeSubMenuIndex == clMenuManager::SUB_IDX_NONE; }, 3);
    }

    Bytes saved(const char* file) const {
        // A missing or unreadable file gives an empty vector. A comparison with real content
        // therefore also proves that the file was written.
        return tj::Files::readAllBytes((dir / file).string()).value_or(Bytes{});
    }

    // From the main screen into a game, past the tutorial when it shows.
    bool playGame() {
        if (!press("NTF_BTN_PLAY")) return false;
        // The tutorial gets 60 frames to come up. If it does not, the left side is false, no
        // button is pressed and the wait for the game goes on. Only a tutorial that shows but
        // whose button cannot be pressed ends in failure here.
        if (until([] { return onShow(clMenuManager::SUB_IDX_TUTORIAL) != nullptr; }, 60) && !press("NTF_GO_GAME_BTN"))
            return false;
        return until(inGame);
    }

    // Every text shown under the menu manager (screens and popups).
    std::vector<std::string> texts() const {
        std::vector<tj::TextLabel*> labels;
        // Inactive labels are left out here, unlike in item(), because these helpers answer what
        // the player can read.
        menus().object().getComponentsInChildren(labels);
        std::vector<std::string> out;
        for (const tj::TextLabel* l : labels) out.push_back(l->text);
        return out;
    }
    bool shows(const std::string& text) const {
        const std::vector<std::string> all = texts();
        // Compares whole labels, so a text with another line break or an extra space does not
        // count as shown.
        return std::find(all.begin(), all.end(), text) != all.end();
    }

    // The names the notification center delivers to aScreen, sorted.
    static std::vector<std::string> observed(const clSubMenu& aScreen) {
        std::vector<std::string> names;
        const clNotificationCenter* center = clNotificationCenter::pInstance.get();
        if (!center) return names;
        // The weak reference needs a pointer that is not const; the screen itself is only
        // compared, never changed. The check goes by observer and not by button, so it tells what
        // the screen is registered for.
        const tj::Weak<tj::Script> screen(const_cast<clSubMenu*>(&aScreen));
        for (const auto& [name, observers] : center->pNotifications)
            if (std::find(observers.begin(), observers.end(), screen) != observers.end()) names.push_back(name);
        // Sorted so that the result can be compared with a plain list, whatever order the center
        // keeps its names in. The expected lists have to be written in the same alphabetical
        // order.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// --- the main screen and the tutorial --------------------------------------

TEST_F(Screens, MainScreenOpensOptionsAndBackLeadsHome) {
    ASSERT_TRUE(boot());
    ASSERT_TRUE(press("NTF_BTN_OPTIONS"));
    ASSERT_TRUE(atScreen(clMenuManager::SUB_IDX_OPTIONS));
    // Read while the options are at rest, before the back button starts the next change of
    // screens.
    EXPECT_EQ(menus().previousSubMenuIndex, clMenuManager::SUB_IDX_MAIN_MENU);
    ASSERT_TRUE(press("NTF_BACK_BTN_PRESSED"));
    EXPECT_TRUE(atScreen(clMenuManager::SUB_IDX_MAIN_MENU));
}

TEST_F(Screens, FirstPlayShowsTheTutorialAndGoStartsTheGame) {
    ASSERT_TRUE(boot());
    ASSERT_TRUE(press("NTF_BTN_PLAY"));
    ASSERT_TRUE(atScreen(clMenuManager::SUB_IDX_TUTORIAL));
    // The tutorial comes before the game and not over it: no engine may exist until Go is pressed.
    EXPECT_FALSE(clGameRefs::pEngine);
    ASSERT_TRUE(press("NTF_GO_GAME_BTN"));
    // Go clears the screen at once and lets the game manager start.
    EXPECT_TRUE(menus().requestedClearMenus || menus().activeSubMenuIndex == clMenuManager::SUB_IDX_NONE);
    EXPECT_EQ(game().pMainMenu, clGameManager::enMenuCtrl::FadeOut);
    ASSERT_TRUE(until(inGame));
    EXPECT_EQ(menus().activeSubMenuIndex, clMenuManager::SUB_IDX_NONE);
    // The first board already counts as attempt 1, the number the victory text tells for a win at
    // the first try.
    EXPECT_EQ(clGameData::pProperties.pScore, 1);
}

// Scores, no ads, the social pages and the purchase restore can do nothing
// here: the templates carry them, hidden.
TEST_F(Screens, ServiceButtonsStayHiddenWithoutTheirService) {
    ASSERT_TRUE(boot());
    for (const char* name : {"NTF_BTN_SCORES", "NTF_BTN_NO_ADS", "BTN_TWEETER", "BTN_FACEBOOK"}) {
        SCOPED_TRACE(name);
        // The button must exist and be inactive. Checking for null first keeps a button that was
        // dropped from the template from passing as a hidden one.
        const tj::SceneObject* button = item(name);
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->activeInHierarchy());
    }
    // The counterpart to the hidden ones: without it the test would also pass if the whole screen
    // were switched off.
    for (const char* name : {"NTF_BTN_PLAY", "NTF_BTN_OPTIONS"}) EXPECT_TRUE(item(name)->activeInHierarchy()) << name;

    ASSERT_TRUE(press("NTF_BTN_OPTIONS"));
    ASSERT_TRUE(atScreen(clMenuManager::SUB_IDX_OPTIONS));
    ASSERT_NE(item("NTF_RESTORE_PURCHASES_BTN"), nullptr);
    EXPECT_FALSE(item("NTF_RESTORE_PURCHASES_BTN")->activeInHierarchy());
}

TEST_F(Screens, ServiceButtonsShowWhereAStoreAndAScoreServiceExist) {
    PresentSocial social;
    // Both services are in place before the templates are instantiated, and the buttons are
    // checked without a frame in between. The visibility is therefore settled while the screen is
    // being created; a service set later would come too late for this check.
    tj::SocialService* before = tj::setSocialService(&social);
    StoreIAP* store = &t.world.createObject("Store").addComponent<StoreIAP>();
    clGameRefs::pIAPManager = store;
    for (const char* path : {"Menus/SubMenus/SubMain", "Menus/SubMenus/SubOptions"}) {
        const tj::Template* tpl = t.world.resources().load(path);
        ASSERT_NE(tpl, nullptr);
        tj::SceneObject& screen = t.world.resources().instantiate(*tpl);
        std::vector<clMenuTouchComponent*> buttons;
        screen.getComponentsInChildren(buttons, true);
        for (const clMenuTouchComponent* b : buttons) {
            SCOPED_TRACE(b->touchUpNotification);
            // Only the social pages need addresses, which this build leaves empty.
            const bool page = b->touchUpNotification == "BTN_TWEETER" || b->touchUpNotification == "BTN_FACEBOOK";
            EXPECT_EQ(b->object().activeInHierarchy(), !page);
        }
    }
    // The social service lives on this test's stack, so the former one has to be put back before
    // the function returns, or the global pointer would outlive its object.
    tj::setSocialService(before);
    clGameRefs::pIAPManager.reset();
}

// --- the options -------------------------------------------------------------

TEST_F(Screens, SoundAndMusicSwitchesFlipDimAndSave) {
    ASSERT_TRUE(boot());
    clSoundManager& sound = must(clGameRefs::pSoundManager.get(), "sound manager");
    ASSERT_TRUE(press("NTF_BTN_OPTIONS"));
    ASSERT_TRUE(atScreen(clMenuManager::SUB_IDX_OPTIONS));
    auto* options = onShow<clSubOptions>(clMenuManager::SUB_IDX_OPTIONS);
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(options->btnSfx && options->btnMusic);
    // On and off differ in brightness, not only in hue.
    EXPECT_GE(options->soundColorOnState.a - options->soundColorOffState.a, 0.4f);

    // A new installation starts with both off ("sound.dat" is music, sound).
    ASSERT_EQ(saved("sound.dat"), (Bytes{0, 0}));
    EXPECT_EQ(options->btnSfx->color, options->soundColorOffState);
    EXPECT_EQ(options->btnMusic->color, options->soundColorOffState);

    struct Step {
        const char* button;
        Bytes file;
        bool music, sound;
    };
    // The file holds music first, then sound. From 0,0 the presses lead to 0,1, then 1,1, then 1,0
    // and back to 0,0. Each press changes one byte and leaves the other alone, so a switch that
    // touched its neighbour would be caught.
    const Step steps[] = {
        {"NTF_SOUND_BTN", {0, 1}, false, true},
        {"NTF_MUSIC_BTN", {1, 1}, true, true},
        {"NTF_SOUND_BTN", {1, 0}, true, false},
        {"NTF_MUSIC_BTN", {0, 0}, false, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.button) + " -> " + testing::PrintToString(s.file));
        ASSERT_TRUE(press(s.button));
        // Each press is checked in three places: the state in memory, the bytes on disk and the
        // colour of both switches. Looking at both colours also shows that the switch not pressed
        // keeps its look.
        EXPECT_EQ(sound.pCapabilities.pMusic.pCanPlay, s.music);
        EXPECT_EQ(sound.pCapabilities.pSound.pCanPlay, s.sound);
        EXPECT_EQ(saved("sound.dat"), s.file);
        EXPECT_EQ(options->btnMusic->color, s.music ? options->soundColorOnState : options->soundColorOffState);
        EXPECT_EQ(options->btnSfx->color, s.sound ? options->soundColorOnState : options->soundColorOffState);
    }
}

TEST_F(Screens, OptionsShowTheSavedSwitchesAndTheVersion) {
    // Written before the boot, so the game finds it as the save of an earlier session. The two
    // bytes differ on purpose: with equal values, mixing up music and sound would go unnoticed.
    ASSERT_TRUE(tj::Files::writeAllBytes((dir / "sound.dat").string(), Bytes{1, 0}));
    ASSERT_TRUE(boot());
    ASSERT_TRUE(press("NTF_BTN_OPTIONS"));
    ASSERT_TRUE(atScreen(clMenuManager::SUB_IDX_OPTIONS));
    auto* options = onShow<clSubOptions>(clMenuManager::SUB_IDX_OPTIONS);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->btnMusic->color, options->soundColorOnState);
    EXPECT_EQ(options->btnSfx->color, options->soundColorOffState);
    ASSERT_NE(options->txtCopyright, nullptr);
    // Only the version has to occur somewhere in the label; the text around it is free to change.
    EXPECT_NE(options->txtCopyright->text.find("1.1.2"), std::string::npos);
}

TEST_F(Screens, ResetTutorialSavesTheFlagAndSaysSoEachTime) {
    ASSERT_TRUE(boot());
    clProfileManager& profile = must(clGameRefs::pProfileManager.get(), "profile manager");
    // A new profile still has the tutorial ahead of it, so the flag is cleared and saved first.
    // Otherwise the reset would have nothing to change and the test would pass without it.
    profile.pData.pTutorial = false;  // a player who has seen it
    ASSERT_TRUE(profile.mSaveData());
    // The tutorial flag is the fifth byte of the file, 0 for seen and 1 for due. A file shorter
    // than that makes at() throw, which fails the test instead of reading past the end.
    ASSERT_EQ(saved("profiles.dat").at(4), 0);

    ASSERT_TRUE(press("NTF_BTN_OPTIONS"));
    ASSERT_TRUE(atScreen(clMenuManager::SUB_IDX_OPTIONS));
    clPopupManager& popups = must(menus().pPopupManager.get(), "popup manager");
    const std::string message = "The tutorial will show\nnext time you play the game!";
    for (size_t n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        // The first popup covers the button: the second press comes as the
        // button's own notification.
        if (n == 1) {
            ASSERT_TRUE(press("NTF_RESET_TUTORIAL_BTN"));
        } else {
            clNotificationCenter::PostNotification(nullptr, "NTF_RESET_TUTORIAL_BTN");
        }
        t.step(2);
        EXPECT_TRUE(profile.pData.pTutorial);
        EXPECT_EQ(saved("profiles.dat").at(4), 1);
        // The popups add up: one after the first press, two after the second. A reset that stayed
        // silent because the flag was already set would leave the count at 1 in the second round.
        EXPECT_EQ(popups.popupList.size(), n);
        EXPECT_TRUE(shows(message));
        EXPECT_TRUE(shows("Tutorial"));
    }
}

// --- the victory text ----------------------------------------------------------

TEST_F(Screens, VictoryTellsTheAttemptsOnTwoLines) {
    struct Case {
        int attempts;
        const char* text;
    };
    // Only 1 takes the singular; 0 and the larger numbers share the other form. The texts are
    // compared whole, with the space before the first line break and the break at the end.
    const Case cases[] = {
        {1, "You solved the triangle \nin 1 attempt!\n"},
        {2, "You solved the triangle \nin 2 attemps!\n"},
        {0, "You solved the triangle \nin 0 attemps!\n"},
        {117, "You solved the triangle \nin 117 attemps!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attempts);
        // The screen takes its number from here, so it is set before the template is instantiated.
        clGameData::pProperties.pScore = c.attempts;
        const tj::Template* tpl = t.world.resources().load("Menus/SubMenus/SubVictory");
        ASSERT_NE(tpl, nullptr);
        tj::SceneObject& screen = t.world.resources().instantiate(*tpl);
        t.step();  // the text is set before the screen's first frame
        const clSubVictory* victory = screen.getComponent<clSubVictory>();
        ASSERT_TRUE(victory && victory->pAttempts);
        EXPECT_EQ(victory->pAttempts->text, c.text);
        // A destroyed object goes at the end of the frame, so the step after it removes this
        // screen before the next case creates its own.
        t.world.destroy(&screen);
        t.step();
    }
}

// --- the screens over a game -----------------------------------------------------

// Each leaving button clears the menus and hands over to the game manager.
TEST_F(Screens, PauseButtonsResumeRetryOrLeave) {
    struct Case {
        const char* button;
        clGameManager::enPrgCtrl flow;
        clGameManager::enResetGame target;
    };
    // A target of Null marks the one case that starts no reset; there the flow state is checked
    // instead. Every round begins on the main screen, because playGame() needs the play button,
    // and so has to find its way back there.
    const Case cases[] = {
        {"NTF_CONTINUE_BTN", clGameManager::enPrgCtrl::Game, clGameManager::enResetGame::Null},
        {"NTF_RETRY_BTN", clGameManager::enPrgCtrl::Reset, clGameManager::enResetGame::PlayLevel},
        {"NTF_GO_MENU_BTN", clGameManager::enPrgCtrl::Reset, clGameManager::enResetGame::MainMenu},
    };
    ASSERT_TRUE(boot());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(playGame());
        clNotificationCenter::PostNotification(nullptr, "NTF_PAUSE");
        ASSERT_TRUE(atScreen(clMenuManager::SUB_IDX_PAUSE));
        ASSERT_TRUE(game().pPaused);
        ASSERT_TRUE(press(c.button));
        EXPECT_FALSE(game().pPaused);
        EXPECT_TRUE(cleared());
        if (c.target != clGameManager::enResetGame::Null) {
            // The target is compared and not the flow, since cleared() has let frames pass in
            // which the game manager may have moved on.
            EXPECT_EQ(game().pResetTarget, c.target);
        } else {
            EXPECT_EQ(game().pPrgCtrl, c.flow);
            // Continue leaves the game on: pause again and go to the menu.
            clNotificationCenter::PostNotification(nullptr, "NTF_PAUSE");
            ASSERT_TRUE(atScreen(clMenuManager::SUB_IDX_PAUSE));
            ASSERT_TRUE(press("NTF_GO_MENU_BTN"));
        }
        // Only the retry case gets in here: after continue, the menu button pressed above has
        // already set the target to MainMenu. The new board has to be running before it can be
        // paused and left.
        if (game().pResetTarget == clGameManager::enResetGame::PlayLevel) {
            ASSERT_TRUE(until(inGame));
            clNotificationCenter::PostNotification(nullptr, "NTF_PAUSE");
            ASSERT_TRUE(atScreen(clMenuManager::SUB_IDX_PAUSE));
            ASSERT_TRUE(press("NTF_GO_MENU_BTN"));
        }
        ASSERT_TRUE(atScreen(clMenuManager::SUB_IDX_MAIN_MENU));
    }
}

TEST_F(Screens, EndScreensOfferAnotherGameOrTheMenu) {
    struct Case {
        int screen;
        const char* again;
    };
    const Case cases[] = {{clMenuManager::SUB_IDX_GAME_OVER, "NTF_TRY_AGAIN_BTN"},
                          {clMenuManager::SUB_IDX_VICTORY, "NTF_RETRY_BTN"}};
    ASSERT_TRUE(boot());
    ASSERT_TRUE(playGame());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        // Both end screens are left by both buttons, which makes four rounds. Each one starts
        // inside a running game, as the end events need a game to end.
        for (const char* button : {c.again, "NTF_GO_MENU_BTN"}) {
            SCOPED_TRACE(button);
            // Compared as a string, because two char pointers would compare their addresses and
            // not their text.
            const bool again = std::string(button) == c.again;
            // Kept before the screen is left: a retry must raise the count by exactly one, so a
            // third attempt is followed by a fourth.
            const int attempt = clGameData::pProperties.pScore;
            if (c.screen == clMenuManager::SUB_IDX_VICTORY)
                game().mEventPlayerVictory();
            else
                game().mEventPlayerGameOver();
            ASSERT_TRUE(atScreen(c.screen));
            ASSERT_TRUE(press(button));
            EXPECT_TRUE(cleared());
            EXPECT_EQ(game().pPrgCtrl, clGameManager::enPrgCtrl::Reset);
            EXPECT_EQ(game().pResetTarget,
                      again ? clGameManager::enResetGame::PlayLevel : clGameManager::enResetGame::MainMenu);
            if (again) {
                ASSERT_TRUE(until(inGame));
                EXPECT_EQ(clGameData::pProperties.pScore, attempt + 1);
            } else {
                ASSERT_TRUE(atScreen(clMenuManager::SUB_IDX_MAIN_MENU));
                // Going to the menu ends the game, so a new one is started here to give the next
                // round its running board.
                ASSERT_TRUE(playGame());
            }
        }
    }
}

// A new board is asked for with one word wherever it is offered: after a
// loss, after a win and from the pause.
TEST_F(Screens, EveryWayToANewBoardSaysRetry) {
    // Looks at active buttons only. The two texts in brackets stand in for a missing label or
    // button, so a failed comparison tells which of them was not there.
    auto label = [](const char* aNotification) {
        std::vector<clMenuTouchComponent*> buttons;
        menus().object().getComponentsInChildren(buttons);
        for (const clMenuTouchComponent* b : buttons) {
            if (b->touchUpNotification != aNotification) continue;
            const tj::SceneObject* text = b->object().child("Label");
            const tj::TextLabel* l = text ? text->getComponent<tj::TextLabel>() : nullptr;
            return l ? l->text : std::string("(no label)");
        }
        return std::string("(no button)");
    };
    ASSERT_TRUE(boot());
    ASSERT_TRUE(playGame());
    clNotificationCenter::PostNotification(nullptr, "NTF_PAUSE");
    ASSERT_TRUE(atScreen(clMenuManager::SUB_IDX_PAUSE));
    EXPECT_EQ(label("NTF_RETRY_BTN"), "Retry");
    // The pause is left first, so that the loss comes in a game that runs and not in one that is
    // held.
    ASSERT_TRUE(press("NTF_CONTINUE_BTN"));
    game().mEventPlayerGameOver();
    ASSERT_TRUE(atScreen(clMenuManager::SUB_IDX_GAME_OVER));
    EXPECT_EQ(label("NTF_TRY_AGAIN_BTN"), "Retry");
    ASSERT_TRUE(press("NTF_TRY_AGAIN_BTN"));
    ASSERT_TRUE(until(inGame));
    game().mEventPlayerVictory();
    ASSERT_TRUE(atScreen(clMenuManager::SUB_IDX_VICTORY));
    EXPECT_EQ(label("NTF_RETRY_BTN"), "Retry");
}

// Every screen, while on show, hears exactly its buttons' names (and the
// screens over a game have their shadow behind them); from the frame it is
// let go it hears none, though it lives on while it slides out.
TEST_F(Screens, EachScreenHearsItsButtonsOnlyWhileOnShow) {
    // Into the game through aButton, then aThen.
    const auto intoGameThen = [this](const char* aButton, std::function<void()> aThen) {
        // The returned function is called long after this call has ended, so the button name and
        // the action are captured by value.
        return [this, aButton, aThen] {
            if (!press(aButton) || !until(inGame)) return false;
            aThen();
            return true;
        };
    };
    struct Step {
        std::function<bool()> reach;
        int screen;
        std::vector<std::string> names;
        bool shadow;
    };
    // The list also holds buttons that are hidden without their service, such as BTN_FACEBOOK: a
    // screen listens for a name whether or not its button can be seen. It is used three times, as
    // the way through the steps returns to the main screen from the options and from the
    // statistics.
    const std::vector<std::string> mainNames = {"BTN_FACEBOOK",       "BTN_TWEETER",    "NTF_BTN_NO_ADS",
                                                "NTF_BTN_OPTIONS",    "NTF_BTN_PLAY",   "NTF_BTN_SCORES",
                                                "NTF_BTN_STATISTICS", "NTF_REMOVE_ADS_BUTTON"};
    // The order matters: each step starts on the screen where the one before it ended, and its
    // first press needs a button of that screen.
    const Step steps[] = {
        {[this] { return boot(); }, clMenuManager::SUB_IDX_MAIN_MENU, mainNames, false},
        {[this] { return press("NTF_BTN_OPTIONS"); },
         clMenuManager::SUB_IDX_OPTIONS,
         {"NTF_ASSIST_HINT_BTN", "NTF_ASSIST_SOLVABLE_BTN", "NTF_ASSIST_UNDO_BTN", "NTF_BACK_BTN_PRESSED",
          "NTF_MUSIC_BTN", "NTF_PIECES_MARBLE_BTN", "NTF_PIECES_RANDOM_BTN", "NTF_PIECES_WOOD_BTN",
          "NTF_RESET_TUTORIAL_BTN", "NTF_RESTORE_PURCHASES_BTN", "NTF_SOUND_BTN"},
         false},
        {[this] { return press("NTF_BACK_BTN_PRESSED"); }, clMenuManager::SUB_IDX_MAIN_MENU, mainNames, false},
        {[this] { return press("NTF_BTN_STATISTICS"); },
         clMenuManager::SUB_IDX_STATISTICS,
         {"NTF_STATISTICS_BACK_BTN"},
         false},
        {[this] { return press("NTF_STATISTICS_BACK_BTN"); }, clMenuManager::SUB_IDX_MAIN_MENU, mainNames, false},
        {[this] { return press("NTF_BTN_PLAY"); }, clMenuManager::SUB_IDX_TUTORIAL, {"NTF_GO_GAME_BTN"}, false},
        {intoGameThen("NTF_GO_GAME_BTN", [] { clNotificationCenter::PostNotification(nullptr, "NTF_PAUSE"); }),
         clMenuManager::SUB_IDX_PAUSE,
         {"NTF_CONTINUE_BTN", "NTF_GO_MENU_BTN", "NTF_RETRY_BTN"},
         true},
        {intoGameThen("NTF_CONTINUE_BTN", [] { game().mEventPlayerGameOver(); }),
         clMenuManager::SUB_IDX_GAME_OVER,
         {"NTF_GO_MENU_BTN", "NTF_TRY_AGAIN_BTN"},
         true},
        {intoGameThen("NTF_TRY_AGAIN_BTN", [] { game().mEventPlayerVictory(); }),
         clMenuManager::SUB_IDX_VICTORY,
         {"NTF_GO_MENU_BTN", "NTF_RETRY_BTN"},
         true},
    };
    // A weak reference, so that it turns empty when the screen is destroyed and does not keep it
    // alive.
    tj::Weak<clSubMenu> previous;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.screen);
        ASSERT_TRUE(step.reach());
        // Empty in the first step, and also when the old screen is already gone once reach()
        // returns, as can happen after the long wait for a game. The check is then skipped.
        if (const clSubMenu* gone = previous.get()) {
            // Waits until the manager holds another screen or none. From that frame the old one
            // counts as let go and must hear nothing, or a click during the slide would be
            // answered twice.
            ASSERT_TRUE(until([&] { return menus().pSubMenu.get() != gone; }, 60));
            ASSERT_TRUE(previous);  // still sliding out
            EXPECT_TRUE(observed(*gone).empty());
        }
        ASSERT_TRUE(atScreen(step.screen));
        const clSubMenu& shown = must(menus().pSubMenu.get(), "screen");
        EXPECT_EQ(observed(shown), step.names);
        // Compared in both directions: a screen over a game without a shadow fails, and so does a
        // menu screen that has one.
        EXPECT_EQ(shown.pShadowInstance.get() != nullptr, step.shadow);
        previous = menus().pSubMenu;
    }
}

}  // namespace
