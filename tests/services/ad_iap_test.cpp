// The advertising and purchase facades: what their templates and objects
// set up, the transaction steps a store drives, and what the game does
// around them at game over and on the options screen's restore button,
// played through the real game.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "app/GameProbe.h"
#include "core/clGameRefs.h"
#include "flow/clGameManager.h"
#include "menus/clMenuManager.h"
#include "menus/clPopupManager.h"
#include "menus/clPopupOk.h"
#include "messaging/clNotificationCenter.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/Render.h"
#include "services/clAdManager.h"
#include "services/clIAPManager.h"
#include "support/GameSession.h"

namespace {

using Menus = clMenuManager;

template <class T>
T* instantiate(tjtest::TestWorld& t, const char* path) {
    const tj::Template* made = t.world.resources().load(path);
    if (!made) {
        ADD_FAILURE() << "no template " << path;
        return nullptr;
    }
    return t.world.resources().instantiate(*made).getComponent<T>();
}

TEST(AdManager, TemplateAsksForInterstitialsButNothingIsEverReady) {
    tjtest::TestWorld t;
    auto* ads = instantiate<clAdManager>(t, "Managers/AdManager");
    ASSERT_NE(ads, nullptr);
    EXPECT_TRUE(ads->pRequest.pInterstitial);
    ads->mStart();
    ads->mRequestVideoReward();
    t.step();
    EXPECT_FALSE(ads->mIsInterstitialLoaded());
    EXPECT_FALSE(ads->mIsVideoRewardLoaded());
}

TEST(IAPManager, RegistersItselfWhenMadeAndNeverCallsBack) {
    tjtest::TestWorld t;
    clGameRefs::pIAPManager = nullptr;
    auto* store = instantiate<clIAPManager>(t, "Managers/IAPManager");
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(clGameRefs::pIAPManager.get(), store);
    EXPECT_EQ(store->cSTATUS_MSG_FAILED, "Transaction failed!");

    int results = 0;
    store->mPurchaseProduct(clIAPManager::cPRODUCT_NOADS, [&](int) { ++results; });
    store->mRestoreTransactions([&](int) { ++results; });
    store->mRestoreTransactions();
    t.step(3);
    EXPECT_EQ(results, 0);

    t.world.destroy(&store->object());
    t.step();
    EXPECT_FALSE(clGameRefs::pIAPManager);
}

// A store behind the facade reports through these steps; the caller must
// hear exactly one result, whatever the store repeats.
TEST(IAPManager, ATransactionDeliversOneResultToItsCaller) {
    tjtest::TestWorld t;
    auto& store = t.world.createObject("IAPManager").addComponent<clIAPManager>();
    std::vector<int> heard;

    store.pRestore = true;
    store.mTransactionStart([&](int r) { heard.push_back(r); });
    store.mTransactionStatus(clIAPManager::enTransaction::Restoring, "");
    store.mTransactionStatus(clIAPManager::enTransaction::Restored, store.cSTATUS_MSG_RESTORE);
    EXPECT_EQ(store.pTransaction.pStatus, clIAPManager::enTransaction::Restored);
    EXPECT_EQ(store.pTransaction.pMsg, "Products restored!");
    store.mTransactionCallback(clIAPManager::cRESULT_OK);
    store.mTransactionCallback(clIAPManager::cRESULT_FAILED);  // a store repeating itself
    store.mTransactionEnd();
    store.mTransactionCallback(clIAPManager::cRESULT_OK);  // after the end
    EXPECT_EQ(heard, std::vector<int>{clIAPManager::cRESULT_OK});
    EXPECT_FALSE(store.pRestore);
    EXPECT_EQ(store.pTransaction.pStatus, clIAPManager::enTransaction::None);

    // A caller that buys again from its callback starts a transaction of its own.
    store.mTransactionStart([&](int r) {
        heard.push_back(r);
        store.mTransactionStart([&](int again) { heard.push_back(100 + again); });
    });
    store.mTransactionCallback(clIAPManager::cRESULT_FAILED);
    store.mTransactionCallback(clIAPManager::cRESULT_OK);
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 101}));
}

// An ad network's manager put in the facade's place.
class StandInAds : public clAdManager {
public:
    bool loaded = false;
    int evaluations = 0;
    int shown = 0;
    void mAvaliate() override { ++evaluations; }
    bool mIsInterstitialLoaded() const override { return loaded; }
    void mShowInterstitial() override { ++shown; }
};

clGameManager::enPrgCtrl gameStep() {
    const clGameManager* game = clGameRefs::pGameManager.get();
    return game ? game->pPrgCtrl : clGameManager::enPrgCtrl::Null;
}
int onShow() {
    const clMenuManager* menus = clMenuManager::GetInstance();
    return menus ? menus->activeSubMenuIndex : Menus::SUB_IDX_NONE;
}

// A lost game: the interstitial is shown only when the game asks for one
// and one is ready; then the game-over screen waits for the ad to finish.
TEST(AdsAtGameOver, AnInterstitialOnlyWhenAskedForAndReady) {
    struct Case {
        const char* name;
        bool asked;
        bool loaded;
        bool shown;
    };
    const Case cases[] = {
        {"asked-and-ready", true, true, true},
        {"ready-but-not-asked", false, true, false},
        {"asked-but-not-ready", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tjtest::GameSession s(std::string("ads-at-game-over-") + c.name);
        ASSERT_TRUE(s.boot());
        auto& ads = s.world().createObject("StandInAds").addComponent<StandInAds>();
        ads.pRequest.pInterstitial = c.asked;
        ads.loaded = c.loaded;
        clGameRefs::pAdManager = &ads;

        ASSERT_TRUE(s.startGame());
        ASSERT_TRUE(s.playToEnd(false));
        s.frames(2);
        EXPECT_EQ(ads.evaluations, 1);
        EXPECT_EQ(ads.shown, c.shown ? 1 : 0);
        if (c.shown) {
            EXPECT_EQ(gameStep(), clGameManager::enPrgCtrl::Idle);
            s.frames(120);
            EXPECT_NE(onShow(), Menus::SUB_IDX_GAME_OVER) << "the screen waits for the ad";
            clGameManager* game = clGameRefs::pGameManager.get();
            ASSERT_NE(game, nullptr);
            game->mShowGameResults();  // the ad has closed
        }
        EXPECT_TRUE(s.atScreen(Menus::SUB_IDX_GAME_OVER));
        EXPECT_EQ(ads.shown, c.shown ? 1 : 0);
    }
}

// A store put in the facade's place, answering a restore at once.
class StandInStore : public clIAPManager {
public:
    int answer = 0;
    int restores = 0;
    bool mHasStore() const override { return true; }
    using clIAPManager::mRestoreTransactions;
    void mRestoreTransactions(Callback aCallback) override {
        ++restores;
        if (aCallback) aCallback(answer);
    }
};

std::vector<std::string> openPopups() {
    std::vector<std::string> out;
    const clMenuManager* menus = clMenuManager::GetInstance();
    const clPopupManager* popups = menus ? menus->pPopupManager.get() : nullptr;
    if (!popups) return out;
    for (const auto& popup : popups->popupList) {
        const auto* ok = dynamic_cast<const clPopupOk*>(popup.get());
        if (!ok) {
            out.push_back("?");
            continue;
        }
        const tj::TextLabel* caption = ok->caption.get();
        const tj::TextLabel* message = ok->message.get();
        out.push_back((caption ? caption->text : "") + "|" + (message ? message->text : ""));
    }
    return out;
}

// Without a store the button is not offered, and a restore asked for all
// the same is never answered; a store's answer is shown as its result says.
TEST(RestorePurchases, TheScreenShowsOnlyWhatAStoreAnswers) {
    struct Case {
        const char* name;
        bool standIn;
        int answer;
        std::vector<std::string> popups;
    };
    const Case cases[] = {
        {"facade", false, 0, {}},
        {"failed", true, clIAPManager::cRESULT_FAILED, {"ERROR|Transaction failed!"}},
        {"restored", true, clIAPManager::cRESULT_OK, {"ALERT|Transactions have been restored!"}},
        {"other", true, 7, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tjtest::GameSession s(std::string("restore-purchases-") + c.name);
        ASSERT_TRUE(s.boot());
        ASSERT_TRUE(clGameRefs::pIAPManager) << "the start scene makes the purchase manager";
        StandInStore* store = nullptr;
        if (c.standIn) {
            store = &s.world().createObject("StandInStore").addComponent<StandInStore>();
            store->answer = c.answer;
            ASSERT_EQ(clGameRefs::pIAPManager.get(), store);
        }
        ASSERT_TRUE(s.press("NTF_BTN_OPTIONS"));
        ASSERT_TRUE(s.atScreen(Menus::SUB_IDX_OPTIONS));
        if (store) {
            ASSERT_TRUE(s.press("NTF_RESTORE_PURCHASES_BTN"));
            EXPECT_EQ(store->restores, 1);
        } else {
            EXPECT_FALSE(tj::probe::buttonOnScreen("NTF_RESTORE_PURCHASES_BTN"));
            clNotificationCenter::PostNotification(nullptr, "NTF_RESTORE_PURCHASES_BTN");
        }
        s.frames(90);
        EXPECT_EQ(openPopups(), c.popups);
    }
}

}  // namespace
