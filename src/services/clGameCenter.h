#pragma once
// A client of the iOS social service: sign-in, scores, achievements (load,
// report, add progress) and the service's own screens. Nothing in the game
// calls it yet. A plain singleton, made on first use (which starts a
// sign-in at once), living for the run.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/SocialService.h"

class clGameCenter {
public:
    // The player's achievements as last loaded; empty until a load brings some.
    std::vector<tj::AchievementRecord> pAchievements;

    static clGameCenter& pInstance();

    void mInitialize();
    bool mIsUserAuthenticated() const;
    void mProcessAuthentication(bool aSuccess);
    void mShowAchievementUI();
    void mShowLeaderboardUI();
    void mReportScore(int64_t aScore, const std::string& aLeaderBoardID);

    std::optional<tj::AchievementRecord> mGetAchievement(const std::string& aAchievementID) const;
    bool mIsAchievementComplete(const std::string& aAchievementID) const;
    // True only when the service confirmed before this call returned; a
    // later confirmation still reloads the achievements.
    bool mReportAchievementProgress(const std::string& aAchievementID, float aProgressCompleted);
    bool mAddAchievementProgress(const std::string& aAchievementID, float aPercentageToAdd);
    void mLoadAchievements();
    void mProcessLoadedAchievements(const std::vector<tj::AchievementRecord>& aRecords);
    // No reset is sent to the service.
    void mResetAchievements() {}
    void mResetAchievementsHandler(bool aStatus);

private:
    clGameCenter() = default;
    static inline std::unique_ptr<clGameCenter> instance;
};
