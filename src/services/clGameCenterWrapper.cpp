/*
 * Passes sign-in and scores to tj::socialService() on Android, with isGooglePlaySignedIn as the
 * gate: GooglePlaySignIn sets it when the service answers, and until it is true mReportScore sends
 * nothing.
 */
#include "services/clGameCenterWrapper.h"

#include "platform/Application.h"
#include "platform/SocialService.h"
#include "platform/World.h"

namespace {
bool onAndroid() { return tj::world().application().platform == tj::PlatformKind::Android; }
}  // namespace

clGameCenterWrapper& clGameCenterWrapper::pInstance() {
    if (!instance) instance.reset(new clGameCenterWrapper());
    return *instance;
}

// Answers from the stored flag, without asking the service.
bool clGameCenterWrapper::mIsUserAuthenticated() const { return onAndroid() && isGooglePlaySignedIn; }

void clGameCenterWrapper::GooglePlaySignIn() {
    if (!onAndroid()) return;
    // The wrapper is never destroyed, so the completion may arrive late.
    tj::socialService().authenticate([this](bool aSuccess) {
        // A failed attempt also clears the flag left by an earlier success.
        isGooglePlaySignedIn = aSuccess;
        googlePlayActionRequestType = GOOGLE_ACTION_NONE;
    });
}

void clGameCenterWrapper::mReportScore(int64_t aScore, const std::string&) {
    if (!onAndroid() || !isGooglePlaySignedIn) return;
    // The outcome is ignored: a failed post is neither logged nor retried.
    tj::socialService().reportScore(aScore, cANDROID_LEADERBOARD_ID, [](bool) {});
}
