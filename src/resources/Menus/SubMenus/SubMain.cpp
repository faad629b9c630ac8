// "Menus/SubMenus/SubMain": the main screen. The title on its plaque, the
// big play button (breathing slowly), options, and a row each for the
// services: scores and no-ads, then the two social pages. A service's
// button is built but left inactive where the service cannot do anything
// here (no social service, no store, no page address).
//
// The content comes in from the left and leaves to the left, so that the
// options and tutorial screens, which come from the right, push it away.

#include "menus/clSubMain.h"
#include "menus/components/clMenuPositionComponent.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "resources/Menus/SubMenus/ScreenKit.h"
#include "services/clServiceSettings.h"

TJ_TEMPLATE("Menus/SubMenus/SubMain", root) {
    using namespace screens;
    auto& screen = root.addComponent<clSubMain>();
    screen.pMenuName = "Main";
    addBackdrop(root);
    clMenuPositionComponent& pivot = addPivot(root, glm::vec3(-9.0f, 0.0f, 0.0f));
    screen.pMainPivot = &pivot;
    tj::SceneObject& content = pivot.object();

    addTitle(content, glm::vec3(0.0f, 3.0f, 0.0f));
    addPegTriangle(content, glm::vec3(0.0f, 0.85f, 0.0f), 0.42f);

    tj::SceneObject& play = addNode(content, "PlayPulse", glm::vec3(0.0f, -1.05f, 0.0f));
    addPulse(play);
    addButton(play, "BtnPlay", "NTF_BTN_PLAY", "Play", glm::vec3(0.0f), glm::vec2(3.3f, 1.15f), ButtonLook::Wide,
              0.62f);
    addButton(content, "BtnOptions", "NTF_BTN_OPTIONS", "Options", glm::vec3(0.0f, -2.5f, 0.0f),
              glm::vec2(2.9f, 0.85f));

    constexpr float serviceRow = -3.55f;
    constexpr float socialRow = -4.3f;
    const glm::vec2 serviceSize(2.05f, 0.66f);
    tj::SceneObject& android = addNode(content, "AndroidPivot", glm::vec3(0.0f));
    addButton(android, "BtnScores", "NTF_BTN_SCORES", "Scores", glm::vec3(-1.1f, serviceRow, 0.0f), serviceSize,
              ButtonLook::Wide, 0.32f);
    android.setActive(scoresAvailable());
    screen.AndroidPivot = &android;

    tj::SceneObject& noAds = addNode(content, "NoAdsPivot", glm::vec3(0.0f));
    addButton(noAds, "BtnNoAds", "NTF_BTN_NO_ADS", "No ads", glm::vec3(1.1f, serviceRow, 0.0f), serviceSize,
              ButtonLook::Wide, 0.32f);
    noAds.setActive(storeAvailable());
    screen.NoAdsPivot = &noAds;

    tj::SceneObject& twitter = addButton(content, "BtnTwitter", "BTN_TWEETER", "Twitter",
                                         glm::vec3(-1.1f, socialRow, 0.0f), serviceSize, ButtonLook::Wide, 0.3f);
    twitter.setActive(pageConfigured(clServiceSettings::cTWITTER_PAGE_URL));
    tj::SceneObject& facebook = addButton(content, "BtnFacebook", "BTN_FACEBOOK", "Facebook",
                                          glm::vec3(1.1f, socialRow, 0.0f), serviceSize, ButtonLook::Wide, 0.3f);
    facebook.setActive(pageConfigured(clServiceSettings::cFACEBOOK_PAGE_URL));

    finish(root);
}
