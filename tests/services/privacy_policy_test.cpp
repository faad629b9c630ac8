/*
 * Checks that clPrivacyPolicy opens the privacy page when its notification is posted, and only
 * between its first frame and its destruction. The fixture replaces the application's opener with
 * one that records addresses, so no browser starts and a test can count the calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "messaging/clNotificationCenter.h"
#include "platform/Application.h"
#include "platform/SceneObject.h"
#include "platform/Url.h"
#include "services/clPrivacyPolicy.h"
#include "services/clServiceSettings.h"

namespace {

class PrivacyPolicy : public ::testing::Test {
protected:
    void SetUp() override {
        t.world.application().setOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void post() { clNotificationCenter::PostNotification(nullptr, "NTF_PRIVACY_POLICY"); }

    tjtest::TestWorld t;
    std::vector<std::string> opened;
};

TEST_F(PrivacyPolicy, OpensThePageOnlyWhileListening) {
    tj::SceneObject& menuItem = t.world.createObject("Privacy");
    menuItem.addComponent<clPrivacyPolicy>();
    post();  // before its first frame it does not listen yet
    EXPECT_TRUE(opened.empty());

    t.step();
    post();
    // The page is opened within the post itself, with no frame in between.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://" + clServiceSettings::cPRIVACY_POLICY_HOST + "/home/privacy-policy/");
    EXPECT_TRUE(tj::isWebAddress(opened[0])) << "the system's opener would refuse it";

    t.world.destroy(&menuItem);
    t.step();
    post();
    EXPECT_EQ(opened.size(), 1u);
    // It left the center's list rather than being pruned as a dead observer.
    const auto& table = clNotificationCenter::Instance().pNotifications;
    EXPECT_EQ(table.find("NTF_PRIVACY_POLICY"), table.end());
}

// The center goes first, and the menu item must then cope with having nothing to sign off from.
// Looking the center up through a call that creates it on demand would leave a new one behind,
// which the last check would find.
TEST_F(PrivacyPolicy, DestroyedWithoutACenterMakesNone) {
    tj::SceneObject& menuItem = t.world.createObject("Privacy");
    menuItem.addComponent<clPrivacyPolicy>();
    t.step();
    tj::SceneObject* center = t.world.find("Notification Center");
    ASSERT_NE(center, nullptr);
    t.world.destroy(center);
    t.step();
    t.world.destroy(&menuItem);
    t.step();
    EXPECT_EQ(t.world.find("Notification Center"), nullptr);
}

}  // namespace
