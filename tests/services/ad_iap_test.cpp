#include <gtest/gtest.h>

#include "TestWorld.h"
#include "core/clGameRefs.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "services/clAdManager.h"
#include "services/clIAPManager.h"

namespace {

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
    t.step(3);
    EXPECT_EQ(results, 0);

    t.world.destroy(&store->object());
    t.step();
    EXPECT_FALSE(clGameRefs::pIAPManager);
}

}  // namespace
