#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "support/TempDir.h"
#include "core/clGameRefs.h"
#include "menus/clMenuManager.h"
#include "menus/clPopupManager.h"
#include "menus/clSubMenu.h"
#include "messaging/clNotificationCenter.h"
#include "platform/Application.h"
#include "platform/Render.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "services/clNewsManager.h"

namespace {

using State = clMenuManager::STATE;

// A screen that writes "<tag>:in", "<tag>:out", "<tag>:reg", "<tag>:unreg"
// to a shared trace.
struct ProbeScreen : clSubMenu {
    std::string tag;
    std::vector<std::string>* trace = nullptr;
    void SpringInComponents() override { trace->push_back(tag + ":in"); }
    void SpringOutComponents() override { trace->push_back(tag + ":out"); }
    void RegisterObservers() override { trace->push_back(tag + ":reg"); }
    void UnRegisterObservers() override { trace->push_back(tag + ":unreg"); }
};

class MenuManager : public ::testing::Test {
protected:
    tjtest::TestWorld t;
    std::vector<std::string> trace;
    clMenuManager* manager = nullptr;

    // Screen templates A, B, C (indices 0, 1, 2), "Bare" (index 3, no screen
    // script) and index 4 naming a template that does not exist.
    void SetUp() override {
        for (const char* tag : {"A", "B", "C"}) {
            t.world.resources().registerTemplate(std::string("Menus/SubMenus/Test") + tag,
                                                 [this, tag](tj::SceneObject& root) {
                                                     auto& probe = root.addComponent<ProbeScreen>();
                                                     probe.tag = tag;
                                                     probe.trace = &trace;
                                                 });
        }
        t.world.resources().registerTemplate("Menus/SubMenus/TestBare", [](tj::SceneObject&) {});
    }

    void make(bool withPopups = true) {
        tj::SceneObject& root = t.world.createObject("MenuManager");
        manager = &root.addComponent<clMenuManager>();
        manager->pSubMenus = {"TestA", "TestB", "TestC", "TestBare", "TestMissing"};
        if (withPopups) manager->pPopupManager = &t.world.createObject("PopupManager", &root).addComponent<clPopupManager>();
        t.step();  // before its first frame
    }

    // Initialised with screen 0 recorded as active.
    void makeShowingMain() {
        make();
        manager->Initialize();
        t.step(3);
        ASSERT_EQ(manager->activeSubMenuIndex, 0);
        trace.clear();
    }

    // Steps until the machine rests again (at least one update).
    void settle() {
        for (int i = 0; i < 10; ++i) {
            t.step();
            if (manager->IsMenuIdle()) return;
        }
    }

    // Live screen objects of a tag (not counting those already being destroyed).
    int screens(const std::string& tag) const {
        int n = 0;
        for (tj::SceneObject* o : t.world.objects())
            if (auto* p = o->getComponent<ProbeScreen>(); p && p->tag == tag && !o->destroyPending()) ++n;
        return n;
    }
    static void post(std::string_view name, std::shared_ptr<clNotification::DataTable> data = nullptr) {
        clNotificationCenter::PostNotification(nullptr, name, std::move(data));
    }
};

TEST_F(MenuManager, FirstScreenSwitchAndClearFollowTheFrameRhythm) {
    make();
    EXPECT_EQ(clMenuManager::GetInstance(), manager);
    EXPECT_EQ(manager->pCurrentState, State::NOT_INITIALIZED);
    manager->Initialize();
    EXPECT_EQ(manager->pCurrentState, State::INITIALIZE);

    // First screen: requested in the first update, made in the second,
    // recorded in the third.
    t.step();
    EXPECT_EQ(manager->pCurrentState, State::IDLE);
    EXPECT_EQ(manager->requestedMenuIndexBuffer, 0);
    EXPECT_EQ(screens("A"), 0);
    t.step();
    EXPECT_EQ(manager->pCurrentState, State::TRANSITION_IN);
    ASSERT_EQ(screens("A"), 1);
    const clSubMenu* shown = manager->pSubMenu.get();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->object().parent(), &manager->object());
    EXPECT_EQ(manager->activeSubMenuIndex, -1);
    EXPECT_FALSE(manager->IsMenuIdle());
    t.step();
    EXPECT_EQ(manager->pCurrentState, State::IDLE);
    EXPECT_EQ(manager->activeSubMenuIndex, 0);
    EXPECT_EQ(manager->requestedMenuIndexBuffer, -1);
    EXPECT_EQ(trace, (std::vector<std::string>{"A:in", "A:reg"}));

    // Switch: out, then in (both in the scene), then recorded.
    trace.clear();
    manager->RequestMenuIndex(1);
    t.step();
    EXPECT_EQ(manager->pCurrentState, State::TRANSITION_OUT);
    EXPECT_EQ(screens("B"), 0);
    t.step();
    EXPECT_EQ(manager->pCurrentState, State::TRANSITION_IN);
    EXPECT_EQ(screens("A"), 1);
    EXPECT_EQ(screens("B"), 1);
    t.step();
    EXPECT_EQ(manager->pCurrentState, State::IDLE);
    EXPECT_EQ(manager->activeSubMenuIndex, 1);
    EXPECT_EQ(manager->previousSubMenuIndex, 0);
    // The leaving screen stops observing before the new one starts.
    EXPECT_EQ(trace, (std::vector<std::string>{"A:out", "A:unreg", "B:in", "B:reg"}));

    // Clear: out, then offline with nothing on show.
    trace.clear();
    manager->RequestClearMenu();
    t.step();
    EXPECT_EQ(manager->pCurrentState, State::TRANSITION_OUT);
    t.step();
    EXPECT_EQ(manager->pCurrentState, State::OFFLINE);
    EXPECT_TRUE(manager->IsMenuIdle());
    EXPECT_EQ(manager->activeSubMenuIndex, -1);
    EXPECT_EQ(manager->previousSubMenuIndex, 1);
    EXPECT_FALSE(manager->pSubMenu);
    EXPECT_EQ(trace, (std::vector<std::string>{"B:out", "B:unreg"}));
    t.step(40);
    EXPECT_EQ(screens("A") + screens("B"), 0);
}

TEST_F(MenuManager, RequestingTheScreenOnShowOnlyDropsTheRequest) {
    makeShowingMain();
    manager->RequestMenuIndex(0);
    t.step();
    EXPECT_EQ(manager->pCurrentState, State::IDLE);
    EXPECT_EQ(manager->requestedMenuIndexBuffer, -1);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(screens("A"), 1);
}

TEST_F(MenuManager, OfflineKeepsAClearUntilTheNextRequestCancelsIt) {
    makeShowingMain();
    manager->RequestClearMenu();
    settle();
    ASSERT_EQ(manager->pCurrentState, State::OFFLINE);

    // Offline, a clear waits and nothing happens.
    manager->RequestClearMenu();
    t.step(3);
    EXPECT_EQ(manager->pCurrentState, State::OFFLINE);
    EXPECT_TRUE(manager->requestedClearMenus);

    // A screen request cancels it and is carried out in the next update.
    trace.clear();
    manager->RequestMenuIndex(2);
    EXPECT_EQ(manager->pCurrentState, State::IDLE);
    EXPECT_FALSE(manager->requestedClearMenus);
    t.step();
    EXPECT_EQ(manager->pCurrentState, State::TRANSITION_IN);
    EXPECT_EQ(trace, (std::vector<std::string>{"C:in", "C:reg"}));

    // A clear made after the request, with nothing on show, is dropped in
    // one update; the request follows in the next.
    settle();
    manager->RequestClearMenu();
    settle();
    ASSERT_EQ(manager->pCurrentState, State::OFFLINE);
    trace.clear();
    manager->RequestMenuIndex(1);
    manager->RequestClearMenu();
    t.step();
    EXPECT_EQ(manager->pCurrentState, State::IDLE);
    EXPECT_FALSE(manager->requestedClearMenus);
    EXPECT_TRUE(trace.empty());
    t.step();
    EXPECT_EQ(manager->pCurrentState, State::TRANSITION_IN);
    EXPECT_EQ(trace, (std::vector<std::string>{"B:in", "B:reg"}));
}

TEST_F(MenuManager, NavigationNotifications) {
    makeShowingMain();
    manager->RequestMenuIndex(1);
    settle();
    post("NTF_GO_PREVIOUS");
    settle();
    EXPECT_EQ(manager->activeSubMenuIndex, 0);
    EXPECT_EQ(manager->previousSubMenuIndex, 1);

    // After a clear, previous is the cleared screen, and back brings it back.
    manager->RequestClearMenu();
    settle();
    ASSERT_EQ(manager->pCurrentState, State::OFFLINE);
    EXPECT_EQ(manager->previousSubMenuIndex, 0);
    post("NTF_GO_PREVIOUS");
    EXPECT_EQ(manager->pCurrentState, State::IDLE);
    settle();
    EXPECT_EQ(manager->activeSubMenuIndex, 0);

    manager->RequestMenuIndex(2);
    settle();
    post("NTF_GO_MAIN_MENU");
    settle();
    EXPECT_EQ(manager->activeSubMenuIndex, 0);

    // Observed, but nothing answers it.
    trace.clear();
    post("NTF_CLEAR_ALL_MENUS");
    t.step(3);
    EXPECT_EQ(manager->activeSubMenuIndex, 0);
    EXPECT_TRUE(trace.empty());
}

// The record must name the screen actually on show: a request that arrives
// after the new screen was made waits for the next update.
TEST_F(MenuManager, RequestBetweenTransitionOutAndInIsCarriedOutAfterwards) {
    makeShowingMain();
    manager->RequestMenuIndex(1);
    t.step(2);
    ASSERT_EQ(manager->pCurrentState, State::TRANSITION_IN);
    manager->RequestMenuIndex(2);
    t.step();
    EXPECT_EQ(manager->pCurrentState, State::IDLE);
    EXPECT_EQ(manager->activeSubMenuIndex, 1);
    EXPECT_EQ(screens("B"), 1);
    EXPECT_EQ(screens("C"), 0);
    settle();
    EXPECT_EQ(manager->activeSubMenuIndex, 2);
    EXPECT_EQ(manager->previousSubMenuIndex, 1);
    EXPECT_EQ(screens("C"), 1);
    EXPECT_EQ(trace, (std::vector<std::string>{"A:out", "A:unreg", "B:in", "B:reg", "B:out", "B:unreg", "C:in",
                                               "C:reg"}));
}

TEST_F(MenuManager, NewsfeedResultZeroOpensTheStoreLink) {
    make();
    std::vector<std::string> opened;
    t.world.application().setOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    // Inactive, so that it does not start its own work.
    tj::SceneObject& newsObject = t.world.createObject("NewsManager");
    newsObject.setActive(false);
    auto& news = newsObject.addComponent<clNewsManager>();
    news.pStoreURL = "https://store.example/app";

    // Before a news manager exists nothing happens.
    auto result = [](std::any value) {
        auto data = std::make_shared<clNotification::DataTable>();
        (*data)["result"] = std::move(value);
        return data;
    };
    post("NTF_NEWSFEED_RESULT", result(0));
    EXPECT_TRUE(opened.empty());

    clGameRefs::pNewsManager = &news;
    for (int other : {1, 2, 3, 333}) post("NTF_NEWSFEED_RESULT", result(other));
    post("NTF_NEWSFEED_RESULT");
    post("NTF_NEWSFEED_RESULT", std::make_shared<clNotification::DataTable>());
    post("NTF_RATE_RESULT", result(0));
    EXPECT_TRUE(opened.empty());
    post("NTF_NEWSFEED_RESULT", result(0));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://store.example/app"}));
    clGameRefs::pNewsManager.reset();
}

TEST_F(MenuManager, InitializeReportsMissingTemplateData) {
    make(false);
    manager->pSubMenus = {"TestA", "", "TestB", ""};
    manager->Initialize();
    EXPECT_EQ(manager->pCurrentState, State::INITIALIZE);
    EXPECT_EQ(t.world.log().count("ERROR: PopupManager not assigned!"), 1u);
    EXPECT_EQ(t.world.log().count("ERROR: Sub menu not assigned. Check the submenus array on the MenuManager prefab."), 2u);
    // Without popups the screens still work.
    t.step(3);
    EXPECT_EQ(manager->activeSubMenuIndex, 0);
    EXPECT_EQ(screens("A"), 1);
}

TEST_F(MenuManager, ScreensThatCannotBeMadeOrHaveNoScript) {
    make();
    manager->initializationMenuIndex = 4;  // no such template
    manager->Initialize();
    t.step(4);
    const std::string firstFailure = "Unable to instantiate requested sub menu with index: 4";
    EXPECT_EQ(t.world.log().count(firstFailure), 3u);  // every update while it stands
    EXPECT_EQ(manager->pCurrentState, State::IDLE);

    // A template without a screen script: shown, recorded, springs nothing.
    manager->RequestMenuIndex(3);
    settle();
    EXPECT_TRUE(t.logged("Unable to retrieve subMenu component from subMenu prefab: TestBare(Clone)"));
    EXPECT_EQ(manager->activeSubMenuIndex, 3);
    tj::SceneObject* bare = t.world.find("MenuManager/TestBare(Clone)");
    ASSERT_NE(bare, nullptr);

    // Leaving it: logged, and its object is still shredded.
    manager->RequestMenuIndex(0);
    settle();
    EXPECT_TRUE(t.logged("ERROR: failed to transition out the current subMenu because it's null!"));
    EXPECT_EQ(manager->activeSubMenuIndex, 0);
    t.step(40);
    EXPECT_EQ(t.world.find("MenuManager/TestBare(Clone)"), nullptr);

    manager->RequestMenuIndex(3);
    settle();
    EXPECT_TRUE(t.logged("ERROR: unable to retrieve submenu component class: TestBare(Clone) (SceneObject)"));
    manager->RequestClearMenu();
    settle();
    EXPECT_TRUE(t.logged("Request to clear menu has failed beacuse there is no submenu object instantiated!"));
    EXPECT_EQ(manager->pCurrentState, State::OFFLINE);
}

// When the next screen cannot be made, the manager goes offline with
// nothing on show; the next request recovers.
TEST_F(MenuManager, FailedSwitchGoesOfflineAndTheNextRequestRecovers) {
    makeShowingMain();
    for (int bad : {4, 7}) {
        manager->RequestMenuIndex(bad);
        t.step(2);
        EXPECT_EQ(t.world.log().count("Unable to transition in requested sub menu with index: " + std::to_string(bad)),
                  1u);
        EXPECT_EQ(manager->pCurrentState, State::OFFLINE);
        EXPECT_EQ(manager->activeSubMenuIndex, -1);
        EXPECT_EQ(manager->previousSubMenuIndex, 0);
        t.step(40);
        EXPECT_EQ(screens("A"), 0);
        post("NTF_GO_PREVIOUS");
        settle();
        EXPECT_EQ(manager->activeSubMenuIndex, 0);
        EXPECT_EQ(screens("A"), 1);
    }
}

// The left screen's half second starts in the frame it is handed over (not
// the frame it began to spring out) and runs on game time. Its own textures
// are freed afterwards; the one the next screen shares stays loaded.
TEST_F(MenuManager, LeftScreenIsDestroyedHalfASecondOfGameTimeAfterTransitionOut) {
    const tjtest::TempDir tmp;
    const std::string dir = tmp.str() + "/";
    std::filesystem::create_directories(dir + "Textures");
    for (const char* name : {"shared", "own"}) {
        tj::Texture png(2, 2);
        const auto bytes = png.encodeToPNG();
        std::ofstream(dir + "Textures/" + name + ".png", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    t.world.resources().setAssetRoot(dir);
    auto sprite = [](tj::SceneObject& root, const char* name, const char* texture) {
        tj::SceneObject& o = root.world().createObject(name, &root);
        o.addComponent<tj::SpriteRenderer>().texture = root.world().resources().loadTexture(texture);
    };
    t.world.resources().registerTemplate("Menus/SubMenus/TestA", [&](tj::SceneObject& root) {
        auto& probe = root.addComponent<ProbeScreen>();
        probe.tag = "A";
        probe.trace = &trace;
        sprite(root, "Panel", "Textures/shared");
        sprite(root, "Logo", "Textures/own");
    });
    t.world.resources().registerTemplate("Menus/SubMenus/TestB", [&](tj::SceneObject& root) {
        auto& probe = root.addComponent<ProbeScreen>();
        probe.tag = "B";
        probe.trace = &trace;
        sprite(root, "Panel", "Textures/shared");
    });
    makeShowingMain();
    std::weak_ptr<tj::Texture> shared = t.world.resources().loadTexture("Textures/shared");
    std::weak_ptr<tj::Texture> own = t.world.resources().loadTexture("Textures/own");
    tj::Weak<tj::SceneObject> left = t.world.find("MenuManager/TestA(Clone)");
    ASSERT_NE(left.get(), nullptr);

    const float dt = 0.125f;
    manager->RequestMenuIndex(1);
    t.step(1, dt);  // springs out
    t.step(1, dt);  // handed over: 0.125 s
    t.step(1, dt);  // 0.25 s
    // Paused: the clock stands still.
    t.world.time().timeScale = 0.0f;
    t.step(20, dt);
    EXPECT_NE(left.get(), nullptr);
    t.world.time().timeScale = 1.0f;
    t.step(2, dt);  // 0.375 s, 0.5 s: the wait is over
    const tj::SceneObject* stillThere = left.get();
    ASSERT_NE(stillThere, nullptr);
    EXPECT_FALSE(stillThere->destroyPending());
    t.step(1, dt);  // destroyed
    EXPECT_EQ(left.get(), nullptr);
    t.step(1, dt);  // textures freed
    EXPECT_TRUE(own.expired());
    {
        const auto kept = shared.lock();
        ASSERT_NE(kept, nullptr);
        EXPECT_FALSE(kept->unloaded());
    }
    EXPECT_EQ(manager->objectShredder.shredList.size(), 1u);
    t.step(1, dt);
    EXPECT_TRUE(manager->objectShredder.shredList.empty());
}

}  // namespace
