#include "platform/SocialService.h"

namespace tj {

// Without a service every request fails at once, so that a caller waiting
// for its completion is not left waiting forever.
void SocialService::authenticate(Done done) {
    if (done) done(false);
}

void SocialService::reportScore(int64_t, std::string_view, Done done) {
    if (done) done(false);
}

void SocialService::reportAchievementProgress(std::string_view, double, Done done) {
    if (done) done(false);
}

void SocialService::loadAchievements(AchievementsLoaded loaded) {
    if (loaded) loaded({});
}

namespace {
SocialService* installed = nullptr;

SocialService& fallback() {
    static SocialService none;
    return none;
}
}  // namespace

SocialService& socialService() { return installed ? *installed : fallback(); }

SocialService* setSocialService(SocialService* service) {
    SocialService* before = installed;
    installed = service;
    return before;
}

}  // namespace tj
