#pragma once
// The platform's social service: local-player sign-in, leaderboard scores,
// achievements and the service's own leaderboard and achievement screens.
//
// Our own platforms have none: the default service is never signed in,
// answers every request as failed (or with no achievements) at once and
// shows nothing. A host that has one installs its own, and tests install a
// recording fake to check what the game asks for.
//
// Completions run on the main thread, either before the call returns or in
// a later frame; callers must not assume either.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tj {

// One achievement as the service reports it.
struct AchievementRecord {
    std::string id;
    double percentCompleted = 0.0;  // 0..100
    bool completed = false;
};

class SocialService {
public:
    using Done = std::function<void(bool success)>;
    using AchievementsLoaded = std::function<void(const std::vector<AchievementRecord>& records)>;

    virtual ~SocialService() = default;

    // False when the platform has no social service.
    virtual bool available() const { return false; }

    // The local player.
    virtual bool isAuthenticated() const { return false; }
    virtual void authenticate(Done done);

    virtual void reportScore(int64_t score, std::string_view boardId, Done done);
    // `percent` is 0..100; 100 completes the achievement.
    virtual void reportAchievementProgress(std::string_view achievementId, double percent, Done done);
    virtual void loadAchievements(AchievementsLoaded loaded);

    // The service's own screens.
    virtual void showAchievementsScreen() {}
    virtual void showLeaderboardScreen() {}
};

// The service in use: the installed one, or the default.
SocialService& socialService();
// Installs `service` (not owned; null goes back to the default) and answers
// the one installed before, so a caller can put it back.
SocialService* setSocialService(SocialService* service);

}  // namespace tj
