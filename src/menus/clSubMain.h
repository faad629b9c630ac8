#pragma once
// The main screen: the title, the play, options and statistics buttons and,
// where their service exists, the scores, no-ads and social-page buttons. It
// starts a game through the game manager and opens the options and the
// statistics through the menu manager; it never switches screens itself.

#include <string>

#include "menus/clSubMenu.h"

namespace tj {
class SceneObject;
}
class clSubMain : public clSubMenu {
public:
    tj::SceneObject* AndroidPivot = nullptr;  // template: holds the scores button
    tj::SceneObject* NoAdsPivot = nullptr;    // template: holds the no-ads button

    void onStart() override;

    void NTF_BTN_PLAY();
    void NTF_BTN_OPTIONS();
    void NTF_BTN_STATISTICS();
    void NTF_BTN_SCORES();
    void NTF_BTN_NO_ADS() {}
    void NTF_REMOVE_ADS_BUTTON() {}
    void BTN_TWEETER();
    void BTN_FACEBOOK();
    TJ_HANDLERS(clSubMain, TJ_HANDLER(clSubMain, NTF_BTN_PLAY), TJ_HANDLER(clSubMain, NTF_BTN_OPTIONS),
                TJ_HANDLER(clSubMain, NTF_BTN_SCORES), TJ_HANDLER(clSubMain, NTF_BTN_NO_ADS),
                TJ_HANDLER(clSubMain, NTF_REMOVE_ADS_BUTTON), TJ_HANDLER(clSubMain, BTN_TWEETER),
                TJ_HANDLER(clSubMain, BTN_FACEBOOK), TJ_HANDLER(clSubMain, NTF_BTN_STATISTICS))

    // Buys aProduct through the purchase manager; no button calls it yet.
    void mBuyProduct(const std::string& aProduct);
    void mBuyProductCallback(int aResult);
};
