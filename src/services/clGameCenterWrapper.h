#pragma once
// The leaderboard facade the game calls. It serves Android only: a sign-in
// with the platform's game services and the posting of a score to the
// game's one leaderboard. Showing the leaderboard does nothing on any
// platform. A plain singleton, made on first use, living for the run.

#include <cstdint>
#include <memory>
#include <string>

#include "services/clServiceSettings.h"

class clGameCenterWrapper {
public:
    static constexpr bool cENABLED = true;
    static constexpr int GOOGLE_ACTION_NONE = -1;
    static constexpr int GOOGLE_ACTION_LEADERBOARD_SHOW = 0;
    static constexpr int GOOGLE_ACTION_LEADERBOARD_POST_SCORE = 1;

    static inline std::string cANDROID_LEADERBOARD_ID = clServiceSettings::cANDROID_LEADERBOARD_ID;
    static inline std::string cIOS_LEADERBOARD_ID = clServiceSettings::cIOS_LEADERBOARD_ID;

    // The result of the last sign-in; false until one succeeds.
    static inline bool isGooglePlaySignedIn = false;
    // The action to carry out after a sign-in (none is ever carried out).
    int googlePlayActionRequestType = GOOGLE_ACTION_NONE;

    static clGameCenterWrapper& pInstance();

    void mInitialize() {}
    bool mIsUserAuthenticated() const;
    void GooglePlaySignIn();
    void mShowLeaderboard() {}
    void GoogleShowLeaderboard() {}
    // Posts to cANDROID_LEADERBOARD_ID whatever aLeaderBoardName says; only
    // on Android once signed in.
    void mReportScore(int64_t aScore, const std::string& aLeaderBoardName);

private:
    clGameCenterWrapper() = default;
    static inline std::unique_ptr<clGameCenterWrapper> instance;
};
