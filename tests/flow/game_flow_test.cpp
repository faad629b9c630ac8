// The whole game from the boot, played through real clicks and touches:
// the tutorial on the first play, the attempts counter, the end screens,
// pause and resume, the ways out of a game and what they do to the sound,
// the in-game display's restart, and the boot loader's rhythm.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/GameProbe.h"
#include "audio/clSoundManager.h"
#include "core/clEngine.h"
#include "core/clGameData.h"
#include "core/clGameDefs.h"
#include "core/clGameRefs.h"
#include "core/clPlayfield.h"
#include "flow/clGameManager.h"
#include "flow/clLoader.h"
#include "menus/clMenuManager.h"
#include "platform/Camera.h"
#include "platform/ParticleEmitter.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "TestWorld.h"
#include "platform/Application.h"
#include "support/GameSession.h"

namespace {

using tjtest::GameSession;
using Bytes = std::vector<uint8_t>;
using Menus = clMenuManager;

// "profiles.dat": version 1, tutorial flag, attempts, rating prompt
// (enabled, reviewed, count), no-ads flag.
Bytes profile(bool tutorial, uint8_t attempts) {
    return {0x01, 0x00, 0x00, 0x00, static_cast<uint8_t>(tutorial), attempts, 0x00, 0x00, 0x00,
            0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
}

clGameManager& game() {
    clGameManager* manager = clGameRefs::pGameManager.get();
    if (!manager) throw std::runtime_error("no game manager");
    return *manager;
}
int onShow() {
    const clMenuManager* menus = clMenuManager::GetInstance();
    return menus ? menus->activeSubMenuIndex : Menus::SUB_IDX_NONE;
}

class FirstRun : public ::testing::TestWithParam<tj::DeviceType> {};

// A new player: Play shows the tutorial and the flag is cleared and saved at
// once; Go starts the game, whose attempt is counted and saved before the
// engine exists; the won game ends on the victory screen with "1 attempt!".
// The next run skips the tutorial and reports the second attempt.
TEST_P(FirstRun, TutorialOnceThenEachGameCountsAnAttempt) {
    const std::string name = GetParam() == tj::DeviceType::Handheld ? "first-run-touch" : "first-run-mouse";
    {
        GameSession s(name, GetParam());
        ASSERT_TRUE(s.boot());
        EXPECT_EQ(s.saved("profiles.dat"), profile(true, 0));
        ASSERT_TRUE(s.press("NTF_BTN_PLAY"));
        ASSERT_TRUE(s.atScreen(Menus::SUB_IDX_TUTORIAL));
        EXPECT_EQ(s.saved("profiles.dat"), profile(false, 0));
        EXPECT_EQ(tj::probe::engine(), nullptr);

        ASSERT_TRUE(s.press("NTF_GO_GAME_BTN"));
        ASSERT_TRUE(s.until([] { return clGameRefs::pEngine != nullptr; }));
        EXPECT_EQ(s.saved("profiles.dat"), profile(false, 1)) << "saved before the engine exists";
        EXPECT_EQ(clGameData::pProperties.pScore, 1);

        ASSERT_TRUE(s.until([] {
            const clEngine* e = tj::probe::engine();
            return e && e->pProcess == clEngine::enProcess::GetSource && e->pPrgCtrl == clEngine::enPrgCtrl::Process;
        }));
        ASSERT_TRUE(s.playToEnd(true));
        ASSERT_TRUE(s.atScreen(Menus::SUB_IDX_VICTORY));
        EXPECT_EQ(tj::probe::endScreenText(Menus::SUB_IDX_VICTORY), "You solved the triangle \nin 1 attempt!\n");
    }
    GameSession again(name, GetParam(), /*keepSave=*/true);
    ASSERT_TRUE(again.boot());
    ASSERT_TRUE(again.press("NTF_BTN_PLAY"));
    bool tutorialShown = false;
    ASSERT_TRUE(again.until([&] {
        tutorialShown = tutorialShown || onShow() == Menus::SUB_IDX_TUTORIAL;
        const clEngine* e = tj::probe::engine();
        return e && e->pPrgCtrl == clEngine::enPrgCtrl::Process;
    }));
    EXPECT_FALSE(tutorialShown) << "no tutorial on a later play";
    EXPECT_EQ(again.saved("profiles.dat"), profile(false, 2));
    ASSERT_TRUE(again.playToEnd(true));
    ASSERT_TRUE(again.atScreen(Menus::SUB_IDX_VICTORY));
    EXPECT_EQ(tj::probe::endScreenText(Menus::SUB_IDX_VICTORY), "You solved the triangle \nin 2 attemps!\n");
}

INSTANTIATE_TEST_SUITE_P(Devices, FirstRun, ::testing::Values(tj::DeviceType::Desktop, tj::DeviceType::Handheld),
                         [](const auto& p) { return p.param == tj::DeviceType::Handheld ? "Touch" : "Mouse"; });

// A player who has seen the tutorial, with both sound switches on.
class Played : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        {
            GameSession fresh(name);
            ASSERT_TRUE(fresh.boot());
        }
        std::ofstream(tjtest::GameSession::saveDirFor(name) / "sound.dat", std::ios::binary) << '\x01' << '\x01';
        const Bytes seen = profile(false, 0);
        std::ofstream(tjtest::GameSession::saveDirFor(name) / "profiles.dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(seen.data()), static_cast<std::streamsize>(seen.size()));
        s = std::make_unique<GameSession>(name, tj::DeviceType::Desktop, true);
        ASSERT_TRUE(s->boot());
        ASSERT_TRUE(s->startGame());
    }
    clSoundManager& sound() {
        clSoundManager* manager = clGameRefs::pSoundManager.get();
        if (!manager) throw std::runtime_error("no sound manager");
        return *manager;
    }
    bool musicPlaying() {
        const auto& slot = sound().pAudio.front();
        return slot.pSource && slot.pSource->isPlaying();
    }
    // Effects playing, by clip name.
    std::vector<std::string> effects() {
        std::vector<std::string> names;
        for (size_t i = 1; i < sound().pAudio.size(); ++i) {
            const auto* source = sound().pAudio[i].pSource;
            if (source && source->isPlaying() && source->clip) names.push_back(source->clip->name);
        }
        return names;
    }
    std::string clickName() { return sound().pSoundList[clGameDefs::cSOUND_CLICK_TAP]->name; }
    bool clickHeard() {
        for (const auto& n : effects())
            if (n == clickName()) return true;
        return false;
    }
    std::unique_ptr<GameSession> s;
};

TEST_F(Played, GameOverIsRequestedTheFrameAfterTheReport) {
    ASSERT_TRUE(s->playToEnd(false));
    // playToEnd stops at the report: the engine is done, the manager waits
    // one frame (no interstitial is ever loaded here).
    const clEngine* engine = tj::probe::engine();
    ASSERT_TRUE(engine);
    EXPECT_EQ(game().pPrgCtrl, clGameManager::enPrgCtrl::GameOver);
    s->frame();
    EXPECT_EQ(game().pPrgCtrl, clGameManager::enPrgCtrl::Null);
    EXPECT_EQ(clMenuManager::GetInstance()->requestedMenuIndexBuffer, Menus::SUB_IDX_GAME_OVER);
    ASSERT_TRUE(s->atScreen(Menus::SUB_IDX_GAME_OVER));
    EXPECT_EQ(tj::probe::endScreenText(Menus::SUB_IDX_GAME_OVER).value_or("").rfind("No jump is left.", 0), 0u);
}

// A won board celebrates before its panel: the fanfare plays and chips and
// sparks are thrown from the last peg at the report, and the victory screen
// is asked for once the celebration's time is over, not before.
TEST_F(Played, VictoryCelebratesFromTheLastPegBeforeThePanel) {
    ASSERT_TRUE(s->playToEnd(true));
    const clEngine* engine = tj::probe::engine();
    ASSERT_TRUE(engine);
    const uint32_t board = tj::probe::board(*engine);
    ASSERT_EQ(__builtin_popcount(board), 1);
    const int last = __builtin_ctz(board);
    const auto at = tj::probe::holeOnScreen(last);
    ASSERT_TRUE(at);

    const std::string fanfare = sound().pSoundList[clGameDefs::cSOUND_VICTORY]->name;
    const std::vector<std::string> playing = effects();
    EXPECT_NE(std::find(playing.begin(), playing.end(), fanfare), playing.end()) << "the fanfare plays";
    const clPlayfield* playfield = clGameRefs::pPlayfield ? clGameRefs::pPlayfield->pScript : nullptr;
    ASSERT_TRUE(playfield && playfield->pFolder.pParticles);
    const tj::SceneObject* effect = nullptr;
    for (const tj::SceneObject* o : playfield->pFolder.pParticles->object().children())
        if (o->name().rfind("PAR_Victory", 0) == 0) effect = o;
    ASSERT_TRUE(effect) << "the celebration is thrown";
    tj::Camera* camera = tj::Camera::main();
    ASSERT_TRUE(camera);
    const glm::vec2 from(camera->worldToScreenPoint(effect->transform().position()));
    EXPECT_NEAR(from.x, at->x, 0.5f);
    EXPECT_NEAR(from.y, at->y, 0.5f);

    // The panel waits for the celebration: cVICTORY_CELEBRATION_TIME at the
    // frame time of the run.
    const int expected = static_cast<int>(clGameManager::cVICTORY_CELEBRATION_TIME / (1.0f / 60.0f));
    std::vector<tj::ParticleEmitter*> emitters;
    effect->getComponentsInChildren(emitters);
    ASSERT_FALSE(emitters.empty());
    const clMenuManager* menus = clMenuManager::GetInstance();
    ASSERT_TRUE(menus);
    int frames = 0;
    bool thrown = false;
    while (menus->requestedMenuIndexBuffer != Menus::SUB_IDX_VICTORY && frames < 600) {
        EXPECT_EQ(onShow(), Menus::SUB_IDX_NONE) << "no panel yet, frame " << frames;
        s->frame();
        ++frames;
        // Drawn in the first frames, while the effect surely lives.
        if (frames < 10)
            for (const auto& item : s->world().renderFrame().items)
                thrown = thrown || std::find(emitters.begin(), emitters.end(), item.renderer) != emitters.end();
    }
    EXPECT_GE(frames, expected - 1);
    EXPECT_LE(frames, expected + 1);
    EXPECT_TRUE(thrown) << "its chips and sparks are drawn";
    ASSERT_TRUE(s->atScreen(Menus::SUB_IDX_VICTORY));
    EXPECT_EQ(tj::probe::endScreenText(Menus::SUB_IDX_VICTORY), "You solved the triangle \nin 1 attempt!\n");
}

// Pausing mid-jump: game time stands still and the board with it, while the
// pause screen springs in on its own frame time; Continue picks up the jump.
TEST_F(Played, PauseFreezesTheBoardButNotTheMenus) {
    clEngine& engine = *tj::probe::engine();
    const uint32_t before = tj::probe::board(engine);
    int to = -1;
    const int from = tj::Autoplay::pickMove(before, tj::Autoplay::Goal::Win, to);
    ASSERT_TRUE(s->clickHole(from));
    ASSERT_TRUE(s->clickHole(to));
    ASSERT_EQ(engine.pProcess, clEngine::enProcess::DoMove) << "the peg is in flight";
    s->key(tj::Key::P);
    EXPECT_TRUE(game().pPaused);
    EXPECT_FLOAT_EQ(s->world().time().timeScale, 0.0f);
    const clEngine::enProcess frozen = engine.pProcess;
    ASSERT_TRUE(s->atScreen(Menus::SUB_IDX_PAUSE)) << "the pause screen comes to rest at time scale 0";
    s->frames(30);
    EXPECT_EQ(engine.pProcess, frozen);
    EXPECT_EQ(tj::probe::board(engine), before);

    ASSERT_TRUE(s->press("NTF_CONTINUE_BTN"));
    EXPECT_FALSE(game().pPaused);
    EXPECT_FLOAT_EQ(s->world().time().timeScale, 1.0f);
    ASSERT_TRUE(s->until([&] { return tj::probe::board(engine) != before; }, 120)) << "the jump lands";
}

TEST_F(Played, ThePauseControlOfTheDisplayPauses) {
    const auto pause = tj::probe::hudButtonOnScreen("BtPause");
    ASSERT_TRUE(pause);
    s->tap(*pause);
    EXPECT_TRUE(game().pPaused);
    ASSERT_TRUE(s->atScreen(Menus::SUB_IDX_PAUSE));
}

TEST_F(Played, EscapeAndFocusLossPauseToo) {
    s->key(tj::Key::Escape);
    EXPECT_TRUE(game().pPaused);
    s->key(tj::Key::Escape);
    EXPECT_FALSE(game().pPaused);
    s->loseFocus();
    EXPECT_TRUE(game().pPaused);
    s->loseFocus();
    EXPECT_TRUE(game().pPaused) << "losing the focus again does not resume";
}

// Each pause shows a pause screen of its own whose Continue takes the game
// back, while the one before it, sprung out, waits to be taken away.
TEST_F(Played, ContinueResumesEveryPause) {
    for (int pause = 1; pause <= 3; ++pause) {
        SCOPED_TRACE(pause);
        s->loseFocus();
        ASSERT_TRUE(s->atScreen(Menus::SUB_IDX_PAUSE));
        ASSERT_TRUE(s->press("NTF_CONTINUE_BTN"));
        EXPECT_FALSE(game().pPaused);
    }
}

// Menu from the pause screen: all audio stops, the click plays, and the
// music starts again with the main menu.
TEST_F(Played, MenuFromPauseStopsTheAudioClicksAndRestartsTheMusic) {
    ASSERT_TRUE(musicPlaying());
    s->key(tj::Key::P);
    ASSERT_TRUE(s->press("NTF_GO_MENU_BTN"));
    EXPECT_FALSE(game().pPaused);
    EXPECT_EQ(effects(), std::vector<std::string>{clickName()});
    EXPECT_FALSE(musicPlaying());
    ASSERT_TRUE(s->atScreen(Menus::SUB_IDX_MAIN_MENU));
    EXPECT_TRUE(musicPlaying());
    EXPECT_EQ(clGameRefs::pEngine, nullptr);
    EXPECT_EQ(clGameData::pProperties.pScore, 0);
}

// Menu from an end screen: no click from the manager, and the teardown
// resets the audio (the victory sound is cut off).
TEST_F(Played, MenuFromTheVictoryScreenResetsTheAudioInTheTeardown) {
    ASSERT_TRUE(s->playToEnd(true));
    ASSERT_TRUE(s->atScreen(Menus::SUB_IDX_VICTORY));
    ASSERT_TRUE(s->press("NTF_GO_MENU_BTN"));
    ASSERT_TRUE(s->until([&] { return game().pResetGame == clGameManager::enResetGame::DestroyObjs; }));
    EXPECT_FALSE(musicPlaying());
    EXPECT_TRUE(effects().empty());
    ASSERT_TRUE(s->atScreen(Menus::SUB_IDX_MAIN_MENU));
    EXPECT_TRUE(musicPlaying());
}

// Retry from pause, Retry from game over and the display's restart
// button each count a new attempt; the music runs on.
TEST_F(Played, EveryRetryCountsAnAttempt) {
    const auto attempts = [&] { return s->saved("profiles.dat").at(5); };
    ASSERT_EQ(attempts(), 1);

    s->key(tj::Key::P);
    ASSERT_TRUE(s->press("NTF_RETRY_BTN"));
    EXPECT_FALSE(game().pPaused);
    EXPECT_FALSE(tj::probe::engine()->pEnabled) << "the engine stops at once";
    ASSERT_TRUE(s->until([&] { return attempts() == 2; }, 60));
    EXPECT_TRUE(musicPlaying());

    ASSERT_TRUE(s->until([] {
        const clEngine* e = tj::probe::engine();
        return e && e->pPrgCtrl == clEngine::enPrgCtrl::Process;
    }));
    ASSERT_TRUE(s->playToEnd(false));
    ASSERT_TRUE(s->atScreen(Menus::SUB_IDX_GAME_OVER));
    ASSERT_TRUE(s->press("NTF_TRY_AGAIN_BTN"));
    ASSERT_TRUE(s->until([&] { return attempts() == 3; }, 60));

    ASSERT_TRUE(s->until([] {
        const clEngine* e = tj::probe::engine();
        return e && e->pPrgCtrl == clEngine::enPrgCtrl::Process;
    }));
    const auto restart = tj::probe::hudButtonOnScreen("BtRestart");
    ASSERT_TRUE(restart);
    s->tap(*restart);
    ASSERT_TRUE(s->until([&] { return attempts() == 4; }, 60));
    EXPECT_EQ(clGameData::pProperties.pScore, 4);
}

// After the end of a game the display's button no longer reacts.
TEST_F(Played, TheDisplayIsDisabledAtTheEnd) {
    ASSERT_TRUE(s->playToEnd(false));
    const auto restart = tj::probe::hudButtonOnScreen("BtRestart");
    ASSERT_TRUE(restart);
    s->tap(*restart);
    s->frames(40);
    EXPECT_EQ(s->saved("profiles.dat").at(5), 1);
    EXPECT_EQ(onShow(), Menus::SUB_IDX_GAME_OVER);
}

// The boot: the loader takes one step a frame (the audio step as long as the
// sound manager needs), hands over only once the cover has finished, and
// the splash goes in the frame after the loader.
TEST(Boot, LoaderStepsOnePerFrameAndHandsOverAfterTheCover) {
    GameSession s("boot");
    tj::World& w = s.world();
    std::vector<int> steps;
    int coverFrame = -1, startFrame = -1, loaderGoneFrame = -1, splashGoneFrame = -1;
    for (int f = 0; f < 300 && splashGoneFrame < 0; ++f) {
        s.frame();
        if (f == 0) {
            const tj::SceneObject* picture = w.find("Splash") ? w.find("Splash")->child("Picture") : nullptr;
            ASSERT_TRUE(picture);
            EXPECT_TRUE(picture->activeSelf()) << "the splash shows outside the editor";
        }
        tj::SceneObject* loader = w.find("Loader");
        if (loader) {
            const clLoader* script = loader->getComponent<clLoader>();
            ASSERT_TRUE(script);
            if (script->pTitleCtrl == clLoader::enTitleCtrl::Load) steps.push_back(script->pLoadStep.pOuter);
            if (script->pTitleCtrl == clLoader::enTitleCtrl::FadeOut && coverFrame < 0) coverFrame = f;
        } else if (loaderGoneFrame < 0) {
            loaderGoneFrame = f;
        }
        if (startFrame < 0 && clGameRefs::pGameManager && game().pPrgCtrl == clGameManager::enPrgCtrl::MainMenu)
            startFrame = f;
        if (loaderGoneFrame >= 0 && !w.find("Splash")) splashGoneFrame = f;
    }
    // Steps 0..8 in order, each once except the audio step, which repeats
    // while the sound manager loads (three calls).
    ASSERT_FALSE(steps.empty());
    EXPECT_GE(steps.size(), 9u);
    for (size_t i = 1; i < steps.size(); ++i) EXPECT_LE(steps[i] - steps[i - 1], 1) << "frame " << i;
    EXPECT_EQ(steps.back(), 8);
    ASSERT_GE(coverFrame, 0);
    EXPECT_GE(startFrame - coverFrame, 29) << "the 0.5 s cover comes first";
    EXPECT_EQ(splashGoneFrame, loaderGoneFrame + 1);
}

}  // namespace

namespace {

// In the editor the splash picture stays hidden, and the splash still goes
// once the loader has.
TEST(Boot, InTheEditorTheSplashNeverShowsButStillGoes) {
    tjtest::TestWorld t;
    t.world.application().isEditor = true;
    const auto save = tjtest::GameSession::saveDirFor("editor");
    std::filesystem::create_directories(save);
    t.world.application().persistentDataPath = save.string();
    ASSERT_TRUE(t.world.loadScene("Start"));
    bool shown = false;
    int frames = 0;
    for (; frames < 300 && t.world.find("Splash"); ++frames) {
        t.step();
        const tj::SceneObject* splash = t.world.find("Splash");
        const tj::SceneObject* picture = splash ? splash->child("Picture") : nullptr;
        shown = shown || (picture && picture->activeSelf());
    }
    EXPECT_FALSE(shown);
    EXPECT_LT(frames, 300) << "the splash removes itself";
    EXPECT_EQ(t.world.find("Loader"), nullptr);
}

}  // namespace

namespace {

// A counter that has reached the largest value it can hold stays there:
// the next game is still counted as that attempt, never as a negative one.
TEST(Attempts, StopAtTheLargestCount) {
    const std::string name = "attempts-at-the-top";
    const auto save = tjtest::GameSession::saveDirFor(name);
    std::filesystem::remove_all(save);
    std::filesystem::create_directories(save);
    // Tutorial seen, 2147483647 attempts.
    const Bytes atTheTop = {0x01, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x7F, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    std::ofstream(save / "profiles.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(atTheTop.data()), static_cast<std::streamsize>(atTheTop.size()));
    GameSession s(name, tj::DeviceType::Desktop, /*keepSave=*/true);
    ASSERT_TRUE(s.boot());
    ASSERT_TRUE(s.startGame());
    EXPECT_EQ(clGameData::pProperties.pScore, 2147483647);
    EXPECT_EQ(s.saved("profiles.dat"), atTheTop);

    // The display's restart counts another game, at the same count.
    const auto restart = tj::probe::hudButtonOnScreen("BtRestart");
    ASSERT_TRUE(restart);
    s.tap(*restart);
    ASSERT_TRUE(s.until([] { return game().pPrgCtrl == clGameManager::enPrgCtrl::Reset; }, 120));
    ASSERT_TRUE(s.until([] {
        const clEngine* e = tj::probe::engine();
        return game().pPrgCtrl != clGameManager::enPrgCtrl::Reset && e &&
               e->pProcess == clEngine::enProcess::GetSource && e->pPrgCtrl == clEngine::enPrgCtrl::Process;
    }));
    EXPECT_EQ(clGameData::pProperties.pScore, 2147483647);
    EXPECT_EQ(s.saved("profiles.dat"), atTheTop);

    ASSERT_TRUE(s.playToEnd(true));
    ASSERT_TRUE(s.atScreen(Menus::SUB_IDX_VICTORY));
    EXPECT_EQ(tj::probe::endScreenText(Menus::SUB_IDX_VICTORY), "You solved the triangle \nin 2147483647 attemps!\n");
}

}  // namespace
