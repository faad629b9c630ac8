// The "Menus" development scene through the frame loop and real clicks: the
// menu camera over the game camera, a screen button that opens an OK popup
// drawn with its art, the press look of the popup's button, its result, and
// a switch of screens with the old one shredded.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "core/clGameRefs.h"
#include "menus/clMenuManager.h"
#include "menus/clPopup.h"
#include "menus/clPopupManager.h"
#include "menus/clSubMenu.h"
#include "menus/components/clFadeShadow.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Render.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "resources/MenusScene.h"

namespace {

// Every test loads the scene into its own world. The helpers look parts up through the manager's
// current screen, so after a switch the same path resolves in the new screen.
class MenusScene : public ::testing::Test {
protected:
    tjtest::TestWorld t;
    clMenuManager* manager = nullptr;

    void SetUp() override {
        t.world.resources().setAssetRoot(std::string(TRIJUMP_ASSETS) + "/");
        // A failed ASSERT in SetUp makes GoogleTest skip the test body, which is why the tests use
        // the manager without a null check.
        ASSERT_TRUE(t.world.loadScene("Menus"));
        t.step(60);  // started, first screen made and sprung in
        manager = clMenuManager::GetInstance();
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(manager->activeSubMenuIndex, 0);
        ASSERT_TRUE(manager->pSubMenu);
    }
    // These references are static and outlive the world of a single test, so they are cleared
    // before the world goes away.
    void TearDown() override {
        clGameRefs::pMainCamera.reset();
        clGameRefs::pMenuCamera.reset();
    }

    tj::SceneObject* screenPart(const char* aPath) {
        clSubMenu* screen = manager->pSubMenu.get();
        return screen ? screen->object().findPath(aPath) : nullptr;
    }
    std::string screenText(const char* aPath) {
        tj::SceneObject* part = screenPart(aPath);
        const tj::TextLabel* label = part ? part->getComponent<tj::TextLabel>() : nullptr;
        return label ? label->text : std::string("(no label)");
    }
    // Projects through the menu camera and drops the depth. ASSERT macros need a void function, so
    // a missing object or camera is recorded with ADD_FAILURE and the caller carries on with (-1,
    // -1).
    glm::vec2 onScreen(const tj::SceneObject* aObject) const {
        const tj::Camera* camera = manager->pMenuCameraObject.get();
        if (!aObject || !camera) {
            ADD_FAILURE() << "nothing to click";
            return glm::vec2(-1.0f);
        }
        return glm::vec2(camera->worldToScreenPoint(aObject->transform().position()));
    }
    // The move goes ahead of the button event so that the pointer is already at the spot when the
    // button changes. A press stays held until a later call sends MouseUp.
    void mouse(tj::InputEvent::Type aType, glm::vec2 aAt, int aFrames = 1) {
        tj::InputEvent e[2];
        e[0].type = tj::InputEvent::Type::MouseMove;
        e[0].position = aAt;
        e[1].type = aType;
        e[1].position = aAt;
        t.step(aFrames, 1.0f / 60.0f, e);
    }
    // The point is taken once, before the press, so a button that grows while held cannot shift
    // the release. Press and release fall in separate frames.
    void click(const tj::SceneObject* aObject) {
        const glm::vec2 at = onScreen(aObject);
        mouse(tj::InputEvent::Type::MouseDown, at);
        mouse(tj::InputEvent::Type::MouseUp, at);
    }
};

TEST_F(MenusScene, ScreenButtonOpensAnOkPopupWhoseButtonAnswersAndCloses) {
    const tj::Camera* menuCamera = manager->pMenuCameraObject.get();
    ASSERT_NE(menuCamera, nullptr);
    ASSERT_TRUE(clGameRefs::pMainCamera && clGameRefs::pMainCamera->pObject);
    const auto* gameCamera = clGameRefs::pMainCamera->pObject->getComponent<tj::Camera>();
    ASSERT_NE(gameCamera, nullptr);
    EXPECT_GT(menuCamera->depth, gameCamera->depth) << "the menus are drawn over the game";

    click(screenPart(menusscene::kButtonOk));
    clPopupManager* popups = manager->pPopupManager.get();
    ASSERT_NE(popups, nullptr);
    ASSERT_EQ(popups->popupList.size(), 1u);
    clPopup* popup = popups->GetPopupInstanceByID(1);
    ASSERT_NE(popup, nullptr);
    EXPECT_FLOAT_EQ(popup->zOrder, -6.0f);
    ASSERT_TRUE(popup->shadowInstance);
    t.step(30);

    // Every sprite of the popup and its shadow has its art.
    std::vector<tj::SpriteRenderer*> sprites;
    popup->object().getComponentsInChildren(sprites);
    // The shadow is not among the popup's children, so its sprite is added by hand. That lookup
    // can yield null, hence the check inside the loop.
    if (const clFadeShadow* shadow = popup->shadowInstance.get())
        sprites.push_back(shadow->object().getComponent<tj::SpriteRenderer>());
    for (const tj::SpriteRenderer* sprite : sprites) {
        ASSERT_NE(sprite, nullptr);
        EXPECT_TRUE(sprite->texture) << sprite->object().name();
    }

    // Held down, the button grows; released, the popup answers 0 and closes.
    tj::SceneObject* ok = popup->object().findPath("Pivot/Body/ButtonA");
    ASSERT_NE(ok, nullptr);
    // The release below destroys the popup, which leaves popup and ok dangling. Only this weak
    // handle may be tested afterwards.
    const tj::Weak<tj::SceneObject> popupObject(&popup->object());
    const glm::vec2 at = onScreen(ok);
    mouse(tj::InputEvent::Type::MouseDown, at, 5);
    EXPECT_GT(ok->transform().localScale.x, 1.0f);
    // Still unchanged after five held frames: the answer comes with the release, not the press.
    EXPECT_EQ(screenText(menusscene::kResultLine), "No result yet");
    mouse(tj::InputEvent::Type::MouseUp, at);
    EXPECT_EQ(screenText(menusscene::kResultLine), "Last result: 0");
    EXPECT_TRUE(popups->popupList.empty());
    EXPECT_FALSE(popupObject);
}

TEST_F(MenusScene, ThreeButtonAndWaitingPopupsAnswerOrCloseByThemselves) {
    clPopupManager* popups = manager->pPopupManager.get();
    ASSERT_NE(popups, nullptr);
    click(screenPart(menusscene::kButtonChoice));
    t.step(30);
    clPopup* choice = popups->GetPopupInstanceByID(1);
    ASSERT_NE(choice, nullptr);
    // Answers count from zero, so ButtonA gives 0 and ButtonC gives 2.
    click(choice->object().findPath("Pivot/Body/ButtonC"));
    EXPECT_EQ(screenText(menusscene::kResultLine), "Last result: 2");

    click(screenPart(menusscene::kButtonWait));
    // Popup IDs are not reused: the closed choice popup had 1, so this one gets 2.
    ASSERT_NE(popups->GetPopupInstanceByID(2), nullptr);
    // Brackets the timeout at 60 frames a second: a wait of 2 seconds would be checked after 110
    // frames, still open, and after 122, closed. The margins absorb rounding in the summed frame
    // times.
    t.step(static_cast<int>(menusscene::kWaitSeconds * 60.0f) - 10);
    EXPECT_NE(popups->GetPopupInstanceByID(2), nullptr);
    t.step(12);
    EXPECT_EQ(popups->GetPopupInstanceByID(2), nullptr);
}

TEST_F(MenusScene, SwitchShowsTheOtherScreenAndShredsTheOldOne) {
    clSubMenu* shown = manager->pSubMenu.get();
    ASSERT_NE(shown, nullptr);
    const tj::Weak<tj::SceneObject> first(&shown->object());
    click(screenPart(menusscene::kButtonSwitch));
    // One frame each for springing out, making the new screen and recording it as active.
    t.step(3);
    EXPECT_EQ(manager->activeSubMenuIndex, 1);
    EXPECT_EQ(manager->previousSubMenuIndex, 0);
    EXPECT_EQ(screenText("MainPivot/Subtitle"), "Test screen 2");
    EXPECT_TRUE(first) << "still sliding out";
    // The old screen is kept for half a second, 30 frames, after it is handed over and destroyed
    // just after that, so 40 frames are enough.
    t.step(40);
    EXPECT_FALSE(first);
}

}  // namespace
