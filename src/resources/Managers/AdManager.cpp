// "Managers/AdManager": the advertising facade's object. The boot loader
// names it "AdManager" and registers it.

#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "services/clAdManager.h"

TJ_TEMPLATE("Managers/AdManager", root) {
    auto& ads = root.addComponent<clAdManager>();
    // Between games only: a banner would sit over the bottom row of the
    // board, and nothing in the game offers a reward.
    ads.pRequest.pBanner = false;
    ads.pRequest.pInterstitial = true;
    ads.pRequest.pVideoReward = false;
}
