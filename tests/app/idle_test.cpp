// A still screen costs nothing: the driver draws a frame only when it
// differs from the one on screen, and once the screen stands still it waits
// for input until the game next needs a frame; the time waited runs as one
// frame without input, so the game's clocks stay right.

#include "support/Printers.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "app/Driver.h"
#include "backends/headless/HeadlessBackend.h"
#include "menus/clMenuManager.h"
#include "menus/components/clPulseRest.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/Script.h"
#include "platform/Transform.h"
#include "support/DriverBackend.h"
#include "support/GameSession.h"
#include "support/TempDir.h"

namespace {

// Stands still for two seconds of game time, then takes one step to the
// right; a click turns it red. It notes the frame time of every frame.
class Stepper : public tj::Script {
public:
    tj::SpriteRenderer* sprite = nullptr;
    std::vector<float> frameTimes;
    std::vector<bool> clicked;
    double movedAt = -1.0;
    void onStart() override { startRoutine(stepLater()); }
    void onUpdate() override {
        frameTimes.push_back(world().time().deltaTime);
        clicked.push_back(world().input().getMouseButtonDown(0));
        if (clicked.back()) sprite->color = {1.0f, 0.0f, 0.0f, 1.0f};
    }
    tj::Routine stepLater() {
        co_await tj::WaitForSeconds{2.0f};
        transform().localPosition.x += 1.0f;
        movedAt = world().time().time;
    }
};

Stepper* g_stepper = nullptr;

void stepperScene(tj::World& w) {
    auto& cam = w.createObject("MainCamera");
    cam.transform().localPosition = {0, 0, -10};
    cam.addComponent<tj::Camera>();
    auto& o = w.createObject("Peg");
    auto& stepper = o.addComponent<Stepper>();
    stepper.sprite = &o.addComponent<tj::SpriteRenderer>();
    g_stepper = &stepper;
}

struct StepperRun {
    tjtest::TempDir tmp;
    tj::Driver driver{options()};
    std::vector<double> waits;  // asked of the backend, each slept in full

    tj::Options options() const {
        tj::Options o;
        o.headless = true;
        o.saveDir = (tmp / "save").string();
        o.scene = "Stepper";
        return o;
    }
    StepperRun() {
        driver.world().log().setEcho(false);
        driver.world().resources().registerScene("Stepper", stepperScene);
        EXPECT_TRUE(driver.start());
        tjtest::backendAs<tj::HeadlessBackend>(driver).setSleep([this](double s) {
            waits.push_back(s);
            return s;
        });
    }
    // The desktop runner's loop: a step, then a wait through a still screen.
    void loop(int steps) {
        for (int i = 0; i < steps; ++i) {
            driver.step();
            driver.idle();
        }
    }
};

TEST(Idle, AStillScreenIsDrawnOnceAndSleepsUntilTheWaitIsOver) {
    StepperRun run;
    const int still = tj::Driver::kStillFrames;
    run.loop(still);
    // Drawn once; the frames after it drew the same and were not presented.
    EXPECT_EQ(run.driver.framesPresented(), 1);
    EXPECT_EQ(run.driver.stillFrames(), still - 1);
    EXPECT_TRUE(run.waits.empty());

    // Then it sleeps, at most kMaxIdleSeconds at a time, until the routine's
    // two seconds are over, and the step it takes is drawn.
    while (g_stepper->movedAt < 0.0 && run.driver.framesRun() < 100) run.loop(1);
    ASSERT_EQ(run.waits.size(), 4u);
    for (double w : run.waits) EXPECT_LE(w, tj::Driver::kMaxIdleSeconds);
    // The routine began in the first frame: the frames and the waits add up
    // to its two seconds, and it ended at its moment, not a wait or a frame
    // later.
    const double begun = 1.0 / 60.0;
    const double frames = static_cast<double>(run.driver.framesRun()) / 60.0;
    EXPECT_NEAR(std::accumulate(run.waits.begin(), run.waits.end(), 0.0) + frames, begun + 2.0, 1e-4);
    EXPECT_NEAR(g_stepper->movedAt, begun + 2.0, 1e-4);
    EXPECT_EQ(run.driver.framesPresented(), 1);
    run.driver.step();
    EXPECT_EQ(run.driver.framesPresented(), 2);

    // Each wait ran as one frame of its length; every other frame had the
    // ordinary frame time.
    std::vector<float> longer;
    for (float t : g_stepper->frameTimes)
        if (t != 1.0f / 60.0f) longer.push_back(t);
    ASSERT_EQ(longer.size(), run.waits.size());
    for (size_t i = 0; i < longer.size(); ++i) EXPECT_FLOAT_EQ(longer[i], static_cast<float>(run.waits[i]));
}

TEST(Idle, InputWakesAStillScreenIntoAnOrdinaryFrame) {
    StepperRun run;
    run.loop(tj::Driver::kStillFrames + 2);
    ASSERT_FALSE(run.waits.empty());
    EXPECT_GT(run.driver.idleDue(), 0.0);
    const int64_t presented = run.driver.framesPresented();

    tj::InputEvent click;
    click.type = tj::InputEvent::Type::MouseDown;
    run.driver.step(std::vector<tj::InputEvent>{click});
    EXPECT_TRUE(g_stepper->clicked.back());
    EXPECT_FLOAT_EQ(g_stepper->frameTimes.back(), 1.0f / 60.0f);
    EXPECT_EQ(run.driver.framesPresented(), presented + 1);
    EXPECT_EQ(run.driver.stillFrames(), 0);
    // Awake, it takes frames at their pace until the screen stands still again.
    EXPECT_EQ(run.driver.idleDue(), 0.0);
}

// Without a way to wait (a run with --frames, or scripted input still to
// come) every frame is stepped; only the presents of still frames go.
TEST(Idle, ARunThatCannotWaitStepsEveryFrame) {
    StepperRun run;
    tjtest::backendAs<tj::HeadlessBackend>(run.driver).setSleep(nullptr);
    for (int i = 0; i < 150; ++i) {
        run.driver.step();
        EXPECT_FALSE(run.driver.idle());
    }
    // Moved in the first frame after its two seconds.
    EXPECT_GE(g_stepper->movedAt, 2.0 + 1.0 / 60.0 - 1e-6);
    EXPECT_LT(g_stepper->movedAt, 2.0 + 2.0 / 60.0);
    EXPECT_EQ(run.driver.framesPresented(), 2);
}

// The game itself: a paused game stands still and sleeps; the main menu's
// pulsing Play button keeps it drawing.
TEST(Idle, ThePausedGameSleepsAndTheMainMenuKeepsMoving) {
    tjtest::GameSession game("idle");
    ASSERT_TRUE(game.boot());
    tj::Driver& driver = game.driver();
    int64_t presented = driver.framesPresented();
    game.frames(30);
    EXPECT_EQ(driver.framesPresented(), presented + 30);
    EXPECT_EQ(driver.stillFrames(), 0);

    ASSERT_TRUE(game.startGame());
    game.key(tj::Key::P);
    ASSERT_TRUE(game.atScreen(clMenuManager::SUB_IDX_PAUSE));
    game.frames(120);
    presented = driver.framesPresented();
    game.frames(30);
    EXPECT_EQ(driver.framesPresented(), presented);
    EXPECT_EQ(driver.world().nextFrameDue(), tj::kNeverDue);

    std::vector<double> waits;
    tjtest::backendAs<tj::HeadlessBackend>(driver).setSleep([&](double s) {
        waits.push_back(s);
        return s;
    });
    const double before = driver.world().time().realtimeSinceStartup;
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(driver.idle());
        game.frame();
    }
    EXPECT_EQ(waits, std::vector<double>(20, tj::Driver::kMaxIdleSeconds));
    EXPECT_NEAR(driver.world().time().realtimeSinceStartup - before, 20 * (0.5 + 1.0 / 60.0), 1e-6);
    EXPECT_EQ(driver.framesPresented(), presented);
    EXPECT_EQ(clMenuManager::GetInstance()->activeSubMenuIndex, clMenuManager::SUB_IDX_PAUSE);

    // P again: the pause screen leaves, drawn frame by frame.
    game.key(tj::Key::P);
    game.frames(5);
    EXPECT_GT(driver.framesPresented(), presented + 3);
}

// Left alone, the main menu's pulse finishes its way back and rests, and the
// menu sleeps; a touch anywhere brings the pulse back.
TEST(Idle, TheMainMenuLeftAloneComesToRestAndATouchWakesIt) {
    tjtest::GameSession game("menu-rest");
    ASSERT_TRUE(game.boot());
    tj::Driver& driver = game.driver();
    // The node that pulses, Play's parent.
    const tj::SceneObject* play = nullptr;
    ASSERT_TRUE(game.until([&] {
        const tj::SceneObject* button = game.world().find("BtnPlay");
        play = button ? button->parent() : nullptr;
        return play != nullptr;
    }));
    const clPulseRest* rest = play->getComponent<clPulseRest>();
    ASSERT_NE(rest, nullptr);
    ASSERT_TRUE(game.until([&] { return rest->resting(); }, static_cast<int>((rest->restAfter + 4.0f) * 60.0f)));
    EXPECT_EQ(play->transform().localScale, glm::vec3(1.0f)) << "at rest at its own size";
    game.frames(10);
    const int64_t presented = driver.framesPresented();
    game.frames(30);
    EXPECT_EQ(driver.framesPresented(), presented);
    EXPECT_EQ(driver.world().nextFrameDue(), tj::kNeverDue);

    game.tap({5.0f, 5.0f});  // a corner of the screen, on no button
    game.frames(10);
    EXPECT_FALSE(rest->resting());
    EXPECT_GT(driver.framesPresented(), presented + 5);
    EXPECT_EQ(clMenuManager::GetInstance()->activeSubMenuIndex, clMenuManager::SUB_IDX_MAIN_MENU);
}

}  // namespace
