#pragma once
// The advertising facade: banner, interstitial (full screen, between games)
// and rewarded video. No ad network stands behind it in this game, so
// nothing is ever shown and nothing is ever ready; callers are written
// against these operations so that a network can be put behind them.
//
// The operations are virtual so that an ad network's manager (or a test's)
// can stand in for this one.
//
// An implementation that shows an interstitial at game over must call
// clGameManager::mShowGameResults when it closes: the game manager waits
// for that before bringing up the game-over screen.

#include "platform/Script.h"

class clAdManager : public tj::Script {
public:
    // Which kinds of advertisement the game wants; set by the template.
    struct stRequest {
        bool pBanner = false;
        bool pInterstitial = false;
        bool pVideoReward = false;
    };

    stRequest pRequest;
    bool pBannerHidden = false;

    virtual void mStart() {}
    virtual void mShowBanner() {}
    virtual void mHideBanner() {}
    // Evaluation hook, called at every game over.
    virtual void mAvaliate() {}
    virtual bool mIsInterstitialLoaded() const { return false; }
    virtual void mShowInterstitial() {}
    virtual bool mIsVideoRewardLoaded() const { return false; }
    virtual void mRequestVideoReward() {}
    virtual void mShowVideoReward() {}
};
