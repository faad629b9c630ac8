/*
 * Tests two process-wide singletons that sit on the social service, with a recorder standing in
 * for it. The wrapper acts only on Android and remembers a successful sign-in in its own flag,
 * while the game center client asks the service whether the player is signed in and keeps a list
 * of loaded achievements. A test makes requests, delivers the held completions with success or
 * failure, and then reads the recorded calls and the log lines. Because the singletons outlive
 * each test, the fixture resets their state before and after.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingSocialService.h"
#include "TestWorld.h"
#include "platform/Application.h"
#include "services/clGameCenter.h"
#include "services/clGameCenterWrapper.h"

namespace {

using Strings = std::vector<std::string>;

// The singletons live for the process: each test starts them signed out and
// with nothing loaded.
class Leaderboards : public ::testing::Test {
protected:
    // The order matters: reset may create the client, whose sign-in leaves a recorded call and a
    // held completion, so both are dropped afterwards and the log is cleared last.
    void SetUp() override {
        reset();
        // Making the client on first use signs in; that is not under test here.
        social.forget();
        t.world.log().clear();
    }
    void TearDown() override { reset(); }
    void reset() {
        clGameCenterWrapper::isGooglePlaySignedIn = false;
        clGameCenterWrapper::pInstance().googlePlayActionRequestType = clGameCenterWrapper::GOOGLE_ACTION_NONE;
        clGameCenter::pInstance().pAchievements.clear();
    }

    // The recorder is destroyed before the world, so the previous service is back in place by the
    // time the world goes.
    tjtest::TestWorld t;
    tjtest::RecordingSocialService social;
};

TEST_F(Leaderboards, WrapperDoesNothingOffAndroid) {
    // The service is signed in and would confirm everything at once, so the platform is all that
    // can stop the wrapper.
    social.answerAtOnce = true;
    social.authenticated = true;
    auto& wrapper = clGameCenterWrapper::pInstance();
    for (auto kind : {tj::PlatformKind::Other, tj::PlatformKind::IPhonePlayer, tj::PlatformKind::WindowsEditor}) {
        t.world.application().platform = kind;
        wrapper.GooglePlaySignIn();
        wrapper.mReportScore(12, "SCORE");
        wrapper.mShowLeaderboard();
        EXPECT_FALSE(wrapper.mIsUserAuthenticated());
    }
    EXPECT_TRUE(social.calls.empty());
    EXPECT_TRUE(t.lines().empty());
}

TEST_F(Leaderboards, WrapperPostsToTheAndroidBoardOnlyAfterASuccessfulSignIn) {
    t.world.application().platform = tj::PlatformKind::Android;
    auto& wrapper = clGameCenterWrapper::pInstance();

    wrapper.mReportScore(5, "SCORE");  // not signed in yet
    EXPECT_TRUE(social.calls.empty());

    wrapper.GooglePlaySignIn();
    // Set by hand to stand for an action waiting on the sign-in; a failed sign-in must clear it
    // again.
    wrapper.googlePlayActionRequestType = clGameCenterWrapper::GOOGLE_ACTION_LEADERBOARD_POST_SCORE;
    social.complete(false);
    EXPECT_FALSE(wrapper.mIsUserAuthenticated());
    EXPECT_EQ(wrapper.googlePlayActionRequestType, clGameCenterWrapper::GOOGLE_ACTION_NONE);
    wrapper.mReportScore(6, "SCORE");
    // The score of 6 left no trace: after the failure there is still just the one sign-in.
    EXPECT_EQ(social.kinds(), Strings{"authenticate"});

    wrapper.GooglePlaySignIn();
    social.complete(true);
    EXPECT_TRUE(wrapper.mIsUserAuthenticated());
    // The board passed in is ignored, and the score goes to the wrapper's Android board constant.
    // Showing the leaderboard adds no call to the service even when signed in.
    wrapper.mReportScore(7, "SOME OTHER BOARD");
    wrapper.mShowLeaderboard();
    ASSERT_EQ(social.kinds(), (Strings{"authenticate", "authenticate", "reportScore"}));
    EXPECT_EQ(social.calls[2].id, clGameCenterWrapper::cANDROID_LEADERBOARD_ID);
    EXPECT_EQ(social.calls[2].value, 7);
    social.complete(false);  // a failed post is ignored
    EXPECT_TRUE(t.lines().empty());
}

TEST_F(Leaderboards, GameCenterSignsInOnInitializeAndLogsTheOutcome) {
    auto& gc = clGameCenter::pInstance();
    gc.mInitialize();
    EXPECT_EQ(social.kinds(), Strings{"authenticate"});
    social.complete(false);
    social.authenticated = true;
    gc.mInitialize();  // already signed in: no second sign-in
    EXPECT_EQ(social.kinds(), Strings{"authenticate"});
    // The first line is logged when the sign-in starts, the second when it fails. The second
    // mInitialize adds neither a line nor a call.
    EXPECT_EQ(t.lines(), (Strings{"User not Authenticated", "Failed to authenticate"}));
}

TEST_F(Leaderboards, GameCenterScoresAndScreensNeedASignedInPlayer) {
    auto& gc = clGameCenter::pInstance();
    gc.mReportScore(42, "board.a");
    gc.mShowAchievementUI();
    gc.mShowLeaderboardUI();
    // Three requests from a signed-out player lead to two sign-ins, and no score or screen request
    // gets through.
    EXPECT_EQ(social.kinds(), (Strings{"authenticate", "authenticate"}));
    // Answers both held sign-ins, hence two equal log lines. It does not change what
    // isAuthenticated reports, so the flag is set separately below.
    social.complete(true);
    EXPECT_EQ(t.lines(), (Strings{"Authenticated, checking achievements", "Authenticated, checking achievements"}));

    t.world.log().clear();
    social.calls.clear();
    social.authenticated = true;
    gc.mShowAchievementUI();
    gc.mShowLeaderboardUI();
    gc.mReportScore(42, "board.a");
    // Each score is answered before the next is sent, which keeps a report and its outcome side by
    // side in the log.
    social.complete(true);
    gc.mReportScore(43, "board.a");
    social.complete(false);
    EXPECT_EQ(social.kinds(),
              (Strings{"showAchievementsScreen", "showLeaderboardScreen", "reportScore", "reportScore"}));
    EXPECT_EQ(social.calls[2].id, "board.a");
    EXPECT_EQ(t.lines(), (Strings{"Reporting score 42 on leaderboard board.a", "Reported score successfully",
                                  "Reporting score 43 on leaderboard board.a", "Failed to report score"}));
}

TEST_F(Leaderboards, LoadedAchievementsAnswerLookupsAndAnEmptyLoadLeavesNone) {
    auto& gc = clGameCenter::pInstance();
    social.achievements = {{"first", 40.0, false}, {"done", 100.0, true}};
    // The recorder delivers a load inside the call, so the lookups can follow directly.
    gc.mLoadAchievements();
    EXPECT_TRUE(gc.mIsAchievementComplete("done"));
    EXPECT_FALSE(gc.mIsAchievementComplete("first"));
    EXPECT_FALSE(gc.mIsAchievementComplete("unknown"));
    ASSERT_TRUE(gc.mGetAchievement("first"));
    EXPECT_EQ(gc.mGetAchievement("first")->percentCompleted, 40.0);
    EXPECT_FALSE(gc.mGetAchievement("unknown"));

    // An empty load replaces the earlier list, so "done" no longer counts as complete.
    social.achievements.clear();
    gc.mLoadAchievements();
    EXPECT_TRUE(gc.pAchievements.empty());
    EXPECT_FALSE(gc.mIsAchievementComplete("done"));
    EXPECT_EQ(t.lines(), (Strings{"Got 2 achievements", "Error: no achievements found"}));
}

TEST_F(Leaderboards, AchievementProgressAnswersTrueOnlyForAConfirmationBeforeReturning) {
    auto& gc = clGameCenter::pInstance();
    EXPECT_FALSE(gc.mReportAchievementProgress("first", 50.0f));
    EXPECT_EQ(t.lines(), Strings{"ERROR: GameCenter user not authenticated"});
    EXPECT_TRUE(social.calls.empty());

    social.authenticated = true;
    social.achievements = {{"first", 40.0, false}, {"done", 100.0, true}};
    // The client has to know that "done" is complete before it can answer for it without asking
    // the service.
    gc.mLoadAchievements();
    social.calls.clear();
    t.world.log().clear();

    EXPECT_TRUE(gc.mReportAchievementProgress("done", 10.0f));  // complete already: nothing sent
    EXPECT_TRUE(social.calls.empty());

    // A late confirmation: the answer was false, the reload still happens.
    EXPECT_FALSE(gc.mReportAchievementProgress("first", 60.0f));
    // The held confirmation arrives after the method has returned false, and it still triggers a
    // reload.
    social.complete(true);
    EXPECT_EQ(social.kinds(), (Strings{"reportAchievementProgress", "loadAchievements"}));

    social.answerAtOnce = true;
    EXPECT_TRUE(gc.mReportAchievementProgress("first", 70.0f));
    // This is an optional that holds false, so the completion runs inside the call and reports
    // failure; it is not held back as it would be with no value.
    social.answerAtOnce = false;
    EXPECT_FALSE(gc.mReportAchievementProgress("first", 80.0f));
    // A success logs the count from its reload first and its own line after; the failed report at
    // 80 reloads nothing.
    EXPECT_EQ(t.lines(), (Strings{"Got 2 achievements", "Successfully reported progress", "Got 2 achievements",
                                  "Successfully reported progress", "Failed to report progress"}));
}

TEST_F(Leaderboards, AddedProgressStartsFromTheLoadedPercentage) {
    auto& gc = clGameCenter::pInstance();
    social.authenticated = true;
    social.achievements = {{"first", 40.0, false}};
    gc.mLoadAchievements();
    social.calls.clear();

    // Added progress is sent as a total: 40 loaded plus 15 gives 55. An achievement that was not
    // loaded counts from 0, so 15 is sent.
    gc.mAddAchievementProgress("first", 15.0f);
    gc.mAddAchievementProgress("unloaded", 15.0f);
    ASSERT_EQ(social.kinds(), (Strings{"reportAchievementProgress", "reportAchievementProgress"}));
    EXPECT_EQ(social.calls[0].id, "first");
    EXPECT_DOUBLE_EQ(social.calls[0].value, 55.0);
    EXPECT_EQ(social.calls[1].id, "unloaded");
    EXPECT_DOUBLE_EQ(social.calls[1].value, 15.0);
}

TEST_F(Leaderboards, ResetHandlerReloadsOnlyOnSuccess) {
    auto& gc = clGameCenter::pInstance();
    social.achievements = {{"first", 40.0, false}};
    gc.mLoadAchievements();
    social.calls.clear();
    t.world.log().clear();

    // The request itself calls nothing on the service and logs nothing; the handler's argument
    // decides what follows.
    gc.mResetAchievements();
    gc.mResetAchievementsHandler(false);
    EXPECT_TRUE(social.calls.empty());
    EXPECT_EQ(gc.pAchievements.size(), 1u);
    // The reload runs inside the handler before its success line, so the count is logged first.
    // The failure before it kept the one loaded achievement.
    gc.mResetAchievementsHandler(true);
    EXPECT_EQ(social.kinds(), Strings{"loadAchievements"});
    EXPECT_EQ(t.lines(), (Strings{"Achievements reset failure!", "Got 1 achievements",
                                  "Achievements successfully resetted!"}));
}

// Without a recorder installed, the default service must run each callback before returning. The
// counter rises only on false, so 3 means that all three requests failed, and loaded turns true
// only if the callback ran with an empty list.
TEST(SocialService, DefaultIsUnavailableAndFailsAtOnce) {
    tj::SocialService& none = tj::socialService();
    EXPECT_FALSE(none.available());
    EXPECT_FALSE(none.isAuthenticated());
    int failures = 0;
    none.authenticate([&](bool ok) { failures += ok ? 0 : 1; });
    none.reportScore(1, "board", [&](bool ok) { failures += ok ? 0 : 1; });
    none.reportAchievementProgress("a", 10.0, [&](bool ok) { failures += ok ? 0 : 1; });
    bool loaded = false;
    none.loadAchievements([&](const std::vector<tj::AchievementRecord>& r) { loaded = r.empty(); });
    EXPECT_EQ(failures, 3);
    EXPECT_TRUE(loaded);
}

}  // namespace
