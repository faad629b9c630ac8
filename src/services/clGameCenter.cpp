/*
 * Forwards sign-in, score and achievement requests to tj::socialService() and keeps a local copy
 * of the achievements in pAchievements. Answers come through completions, which may run during the
 * request or later. Questions about an achievement are answered from the copy, without asking the
 * service, so they are as current as the last load. The copy is filled by mLoadAchievements, which
 * also runs after a successful progress report or reset; signing in does not fill it.
 */
#include "services/clGameCenter.h"

#include <algorithm>

#include "platform/Log.h"

// Completions capture `this`: the singleton lives to the end of the run, so
// one that arrives late still finds it.

clGameCenter& clGameCenter::pInstance() {
    // The instance is stored before mInitialize runs, so a completion that arrives at once and
    // calls pInstance finds it instead of making a second one.
    if (!instance) {
        instance.reset(new clGameCenter());
        instance->mInitialize();
    }
    return *instance;
}

// Does nothing for a player who is already signed in, so it can be called again to retry a failed
// sign-in.
void clGameCenter::mInitialize() {
    if (mIsUserAuthenticated()) return;
    tj::socialService().authenticate([this](bool aSuccess) { mProcessAuthentication(aSuccess); });
}

// Logs a line when the answer is no; code that asks routinely goes to the service directly to keep
// the log quiet.
bool clGameCenter::mIsUserAuthenticated() const {
    const bool authenticated = tj::socialService().isAuthenticated();
    if (!authenticated) tj::logLine("User not Authenticated");
    return authenticated;
}

void clGameCenter::mProcessAuthentication(bool aSuccess) {
    tj::logLine(aSuccess ? "Authenticated, checking achievements" : "Failed to authenticate");
}

// Without a sign-in this starts one instead, and the screen does not open when it succeeds: the
// player has to ask again.
void clGameCenter::mShowAchievementUI() {
    if (tj::socialService().isAuthenticated())
        tj::socialService().showAchievementsScreen();
    else
        tj::socialService().authenticate([this](bool aSuccess) { mProcessAuthentication(aSuccess); });
}

// Follows the same rule as mShowAchievementUI.
void clGameCenter::mShowLeaderboardUI() {
    if (tj::socialService().isAuthenticated())
        tj::socialService().showLeaderboardScreen();
    else
        tj::socialService().authenticate([this](bool aSuccess) { mProcessAuthentication(aSuccess); });
}

void clGameCenter::mReportScore(int64_t aScore, const std::string& aLeaderBoardID) {
    // Asked quietly: an unsigned player is no event here.
    if (!tj::socialService().isAuthenticated()) return;
    tj::logLine("Reporting score " + std::to_string(aScore) + " on leaderboard " + aLeaderBoardID);
    tj::socialService().reportScore(aScore, aLeaderBoardID, [](bool aSuccess) {
        tj::logLine(aSuccess ? "Reported score successfully" : "Failed to report score");
    });
}

// Returns a copy, which stays valid when a later load replaces the list.
std::optional<tj::AchievementRecord> clGameCenter::mGetAchievement(const std::string& aAchievementID) const {
    auto it = std::find_if(pAchievements.begin(), pAchievements.end(),
                           [&](const tj::AchievementRecord& r) { return r.id == aAchievementID; });
    if (it == pAchievements.end()) return std::nullopt;
    return *it;
}

// An id missing from the loaded list counts as not complete, so before the first load the answer
// is false.
bool clGameCenter::mIsAchievementComplete(const std::string& aAchievementID) const {
    const auto record = mGetAchievement(aAchievementID);
    return record && record->completed;
}

bool clGameCenter::mReportAchievementProgress(const std::string& aAchievementID, float aProgressCompleted) {
    if (!tj::socialService().isAuthenticated()) {
        tj::logLine("ERROR: GameCenter user not authenticated");
        return false;
    }
    // A completed achievement is reported as a success without a request to the service.
    if (mIsAchievementComplete(aAchievementID)) return true;

    // Shared with the completion, which may run after this call has returned.
    auto success = std::make_shared<bool>(false);
    tj::socialService().reportAchievementProgress(
        aAchievementID, static_cast<double>(aProgressCompleted), [this, success](bool aSuccess) {
            *success = aSuccess;
            if (aSuccess) {
                // Reloads so that the local copy takes in the progress just reported.
                mLoadAchievements();
                tj::logLine("Successfully reported progress");
            } else {
                tj::logLine("Failed to report progress");
            }
        });
    return *success;
}

// The service is sent a total, not an increment: with 40 percent loaded, adding 25 reports 65.
// With no record loaded the added part is the total, so 25 is reported.
bool clGameCenter::mAddAchievementProgress(const std::string& aAchievementID, float aPercentageToAdd) {
    float total = aPercentageToAdd;
    if (const auto record = mGetAchievement(aAchievementID))
        total = static_cast<float>(record->percentCompleted) + aPercentageToAdd;
    return mReportAchievementProgress(aAchievementID, total);
}

void clGameCenter::mLoadAchievements() {
    tj::socialService().loadAchievements(
        [this](const std::vector<tj::AchievementRecord>& aRecords) { mProcessLoadedAchievements(aRecords); });
}

// The old list is dropped first, so an empty answer leaves no achievements rather than outdated
// ones.
void clGameCenter::mProcessLoadedAchievements(const std::vector<tj::AchievementRecord>& aRecords) {
    pAchievements.clear();
    if (aRecords.empty()) {
        tj::logLine("Error: no achievements found");
        return;
    }
    tj::logLine("Got " + std::to_string(aRecords.size()) + " achievements");
    pAchievements = aRecords;
}

// A failed reset keeps the loaded list as it was.
void clGameCenter::mResetAchievementsHandler(bool aStatus) {
    if (!aStatus) {
        tj::logLine("Achievements reset failure!");
        return;
    }
    // Cleared before the reload, so that until the new list arrives no achievement still counts as
    // complete.
    pAchievements.clear();
    mLoadAchievements();
    tj::logLine("Achievements successfully resetted!");
}
