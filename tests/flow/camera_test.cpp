/*
 * Runs the start scene's two cameras in a small test world and checks what they derive from the
 * screen's shape: orthographic sizes, view sizes, the notch flag and the log. The screen size goes
 * in first, the cameras are built next, and one frame lets them measure and register in the shared
 * slots of clGameRefs, through which the tests reach them. The static notch flag ties the cameras
 * to the later tests, where a menu item and a cover shift by it, so it is set or cleared before a
 * world's first frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestWorld.h"
#include "core/clGameData.h"
#include "core/clGameRefs.h"
#include "flow/clAdsCover.h"
#include "flow/clMainCamera.h"
#include "flow/clMenuCamera.h"
#include "flow/clMenuOffsetComponent.h"
#include "platform/Camera.h"
#include "platform/SceneObject.h"
#include "resources/Cameras.h"

namespace {

// The notch flag lives for the run; each test is a run of its own.
struct GameCamerasTest : ::testing::Test {
    tjtest::TestWorld t;
    GameCamerasTest() { clMenuCamera::isIphoneX = false; }
    ~GameCamerasTest() override {
        clMenuCamera::isIphoneX = false;
        // This body runs before the member world is destroyed, so the global slots are already
        // empty while the cameras' objects go.
        clGameRefs::pMainCamera.reset();
        clGameRefs::pMenuCamera.reset();
    }
    void start(int width, int height) {
        // The size has to be in place before the frame below, in which the cameras read it.
        t.world.setScreenSize({width, height});
        buildStartCameras(t.world);
        t.step();
    }
    // Valid only after start(): the slot is dereferenced without a check.
    tj::Camera& mainCamera() const { return *clGameRefs::pMainCamera->pScript->pCamera; }
    tj::Camera& menuCamera() const { return *clGameRefs::pMenuCamera->pScript->pCamera; }
};

TEST_F(GameCamerasTest, SizesFollowTheScreensShape) {
    struct Case {
        int width, height;
        float gameSize;  // 6.0 where the scene's own size stays
        bool notch;
    };
    const Case cases[] = {
        {1125, 2436, 6.0f, true},   // just above 0.46
        {460, 1000, 6.0f, true},    // 0.46: included
        {1080, 2160, 6.0f, true},   // 0.5 exactly: included
        {1080, 2100, 6.0f, false},  // 0.514: tall, but no notch
        {559, 1000, 6.0f, false},
        {560, 1000, 4.8f, false},   // 0.56 is wide already
        {1080, 1920, 4.8f, false},  // 9:16
        {768, 1024, 4.8f, false},   // 3:4 tablet
        {450, 1000, 6.0f, false},   // 0.45: the scene's size
        {1000, 800, 4.8f, false},   // a landscape window
    };
    for (const Case& c : cases) {
        tjtest::TestWorld w;
        // The flag is static and outlives the previous row's world; without this, the true left by
        // 1080x2160 could pass into 1080x2100, which expects false.
        clMenuCamera::isIphoneX = false;
        w.world.setScreenSize({c.width, c.height});
        buildStartCameras(w.world);
        w.step();
        const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
        ASSERT_TRUE(clGameRefs::pMainCamera && clGameRefs::pMenuCamera) << what;
        const clMainCamera& main = *clGameRefs::pMainCamera->pScript;
        const float a = static_cast<float>(c.width) / static_cast<float>(c.height);
        EXPECT_FLOAT_EQ(main.pCamera->orthographicSize, c.gameSize) << what;
        EXPECT_EQ(clMenuCamera::isIphoneX, c.notch) << what;
        EXPECT_EQ(w.logged("iPhone X detected"), c.notch) << what;
        // The menu size follows the notch alone: 1080x2100 keeps the tall game size of 6.0, yet
        // its menus stay at 4.8.
        EXPECT_FLOAT_EQ(clGameRefs::pMenuCamera->pScript->pCamera->orthographicSize, c.notch ? 5.6f : 4.8f) << what;
        // For 768x1024, a is 0.75, so pAR is 0.5625 and pScaleHeight is (0.5625 - 1) * 2 = -0.875.
        // The view is 9.6 high and 9.6 * 0.75 = 7.2 wide.
        EXPECT_FLOAT_EQ(main.pAR, a / 1.333333f) << what;
        EXPECT_FLOAT_EQ(main.pScaleHeight, (a / 1.333333f - 1.0f) * 2.0f) << what;
        EXPECT_FLOAT_EQ(main.pViewSize.pHeight, 2.0f * c.gameSize) << what;
        EXPECT_FLOAT_EQ(main.pViewSize.pWidth, 2.0f * c.gameSize * a) << what;
        EXPECT_EQ(main.pAperture.pFront, main.pViewSize.pWidth) << what;
        EXPECT_EQ(main.pAperture.pBack, main.pViewSize.pWidth) << what;
    }
}

TEST_F(GameCamerasTest, StartRegistersBothAndLogsTheAspect) {
    // Starts from Low so that High further down can only come from the cameras' start.
    clGameData::pQuality = clGameData::enGameQuality::Low;
    start(768, 1024);
    ASSERT_TRUE(clGameRefs::pMainCamera);
    ASSERT_TRUE(clGameRefs::pMenuCamera);
    EXPECT_EQ(clGameRefs::pMainCamera->pObject->name(), "MainCamera");
    EXPECT_EQ(clGameRefs::pMenuCamera->pObject->name(), "MenuCamera");
    EXPECT_EQ(clGameRefs::pMainCamera->pTransform, &clGameRefs::pMainCamera->pObject->transform());
    EXPECT_EQ(clGameData::pQuality, clGameData::enGameQuality::High);
    EXPECT_EQ(t.world.time().targetFrameRate, 60);
    EXPECT_TRUE(t.logged("AR: 0.75"));
    EXPECT_FALSE(t.logged("iPhone X detected"));
    EXPECT_TRUE(clGameRefs::pMainCamera->pScript->pEnabled);
    EXPECT_EQ(clGameRefs::pMainCamera->pTransform->position(), glm::vec3(0.0f, 0.0f, -20.0f));
    // The game camera is the platform's main camera; the menus draw over it.
    EXPECT_EQ(tj::Camera::main(), &mainCamera());
    EXPECT_GT(menuCamera().depth, mainCamera().depth);
    EXPECT_FALSE(menuCamera().clearColor);
    // 3:4 is narrower than the design aspect's reference: a negative scale.
    EXPECT_LT(clGameRefs::pMainCamera->pScript->pScaleHeight, 0.0f);
}

// The view height is 2 * 4.8 = 9.6, taken from the size before the notch raises it to 5.6;
// measured afterwards it would be 11.2.
TEST_F(GameCamerasTest, NotchedScreenKeepsTheMenuViewSizeItMeasuredFirst) {
    start(1125, 2436);
    EXPECT_TRUE(t.logged("AR: 0.46182266"));
    const clMenuCamera& menu = *clGameRefs::pMenuCamera->pScript;
    EXPECT_FLOAT_EQ(menu.pViewSize.pHeight, 9.6f);
    EXPECT_FLOAT_EQ(menu.pViewSize.pWidth, 9.6f * 1125.0f / 2436.0f);
    EXPECT_FLOAT_EQ(menuCamera().orthographicSize, 5.6f);
    EXPECT_EQ(t.world.log().count("iPhone X detected"), 1u);
    // Thirty more frames add no second log line, so the detection is not repeated per frame.
    t.step(30);
    EXPECT_EQ(t.world.log().count("iPhone X detected"), 1u);
}

TEST_F(GameCamerasTest, ResetPutsTheGameCameraBack) {
    start(1080, 1920);
    clMainCamera& main = *clGameRefs::pMainCamera->pScript;
    main.pTransform->setPosition({3.0f, -2.0f, -5.0f});
    main.pTransform->setLocalEulerAngles({0.0f, 0.0f, 30.0f});
    main.mReset();
    EXPECT_EQ(main.pTransform->position(), glm::vec3(0.0f, 0.0f, -20.0f));
    // glm takes w first, so this is the identity rotation: the 30 degree roll is gone.
    EXPECT_EQ(main.pTransform->rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

TEST_F(GameCamerasTest, DestroyedCamerasLeaveNoDanglingSlot) {
    start(768, 1024);
    t.world.destroy(clGameRefs::pMainCamera->pObject);
    t.world.destroy(clGameRefs::pMenuCamera->pObject);
    t.step();
    EXPECT_FALSE(clGameRefs::pMainCamera);
    EXPECT_FALSE(clGameRefs::pMenuCamera);
}

// The same screen counts as notched when both cameras are built. Here the flag stays false, so the
// menu camera depends on the game camera to raise it.
TEST_F(GameCamerasTest, MenuCameraAloneFindsNoNotch) {
    t.world.setScreenSize({1125, 2436});
    auto& menu = t.world.createObject("MenuCamera");
    menu.addComponent<tj::Camera>().orthographicSize = 4.8f;
    menu.addComponent<clMenuCamera>();
    t.step();
    EXPECT_FALSE(clMenuCamera::isIphoneX);
    EXPECT_FLOAT_EQ(clGameRefs::pMenuCamera->pScript->pViewSize.pHeight, 9.6f);
}

// --- objects that follow the notch flag ---------------------------------------

TEST_F(GameCamerasTest, MenuOffsetMovesOnceAlongItsOwnAxesOnlyOnNotchedScreens) {
    for (const bool notched : {false, true}) {
        tjtest::TestWorld w;
        clMenuCamera::isIphoneX = false;
        w.world.setScreenSize(notched ? glm::ivec2(1125, 2436) : glm::ivec2(1080, 1920));
        buildStartCameras(w.world);
        w.step();
        // Made after the cameras have looked at the screen, turned a quarter.
        auto& item = w.world.createObject("Title");
        item.transform().localPosition = {1.0f, 2.0f, 0.0f};
        item.transform().setLocalEulerAngles({0.0f, 0.0f, 90.0f});
        // Turned 90 degrees about z, the item's own x axis points along its parent's y, so an
        // offset of 0.5 in x takes (1, 2) to (1, 2.5). Ten frames would give y = 7 if the move
        // were repeated.
        item.addComponent<clMenuOffsetComponent>().iPhoneX = {0.5f, 0.0f, 0.0f};
        w.step(10);
        const glm::vec3 p = item.transform().localPosition;
        const glm::vec3 expected = notched ? glm::vec3(1.0f, 2.5f, 0.0f) : glm::vec3(1.0f, 2.0f, 0.0f);
        EXPECT_NEAR(p.x, expected.x, 1e-5f) << notched;
        EXPECT_NEAR(p.y, expected.y, 1e-5f) << notched;
    }
}

TEST_F(GameCamerasTest, AdsCoverHidesItselfAndLowersTheCoverOnceOnANotch) {
    for (const bool notched : {false, true}) {
        tjtest::TestWorld w;
        // No camera exists in this world, so the flag is set by hand.
        clMenuCamera::isIphoneX = notched;
        auto& holder = w.world.createObject("AdsCover");
        auto& cover = w.world.createObject("Cover", &holder);
        cover.transform().localPosition = {0.0f, -4.0f, 0.0f};
        auto& script = holder.addComponent<clAdsCover>();
        script.adsCover = &cover;
        // The holder is inactive as soon as the component is added, before any frame has run.
        EXPECT_FALSE(holder.activeSelf());
        w.step(10);
        EXPECT_EQ(script.elapsedTime, 0.0f);  // hidden: no frame work

        holder.setActive(true);  // shown by other means
        w.step();
        EXPECT_NEAR(cover.transform().localPosition.y, notched ? -4.75f : -4.0f, 1e-6f) << notched;
        EXPECT_NEAR(script.elapsedTime, 1.0f / 60.0f, 1e-6f) << notched;
        // On a notch the script lowers the cover by 0.75 and switches itself off in its first
        // shown frame; otherwise it keeps counting time.
        EXPECT_EQ(script.enabled, !notched) << notched;
        w.step(200);
        EXPECT_NEAR(cover.transform().localPosition.y, notched ? -4.75f : -4.0f, 1e-6f) << notched;
        EXPECT_FALSE(script.enabled);
        // Rests once past two seconds.
        if (!notched) {
            // The 201 shown frames last about 3.35 seconds, so a value below 2.034 proves that the
            // count stopped when the script disabled itself. The upper bound leaves two frames for
            // the step that crosses the limit and for rounding.
            EXPECT_GT(script.elapsedTime, 2.0f);
            EXPECT_LT(script.elapsedTime, 2.0f + 2.0f / 60.0f);
        }
    }
}

}  // namespace
