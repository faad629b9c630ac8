// "Menus/SubMenus/SubMain": the main screen. The title on its plaque, the
// big play button (breathing slowly), options and statistics, and a row each for the
// services: scores and no-ads, then the two social pages. A service's
// button is built but left inactive where the service cannot do anything
// here (no social service, no store, no page address).
//
// The content comes in from the left and leaves to the left, so that the
// options and tutorial screens, which come from the right, push it away.

#include "menus/clSubMain.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "resources/Menus/SubMenus/ScreenKit.h"
#include "services/clServiceSettings.h"

TJ_TEMPLATE("Menus/SubMenus/SubMain", root) {
    using namespace screens;
    auto [screen, content] = addMenuScreen<clSubMain>(root, "Main", glm::vec3(-9.0f, 0.0f, 0.0f));

    // The service rows that are offered fill the places under Options from
    // the top; with none the column moves down a little to stay centred.
    const bool scores = scoresAvailable();
    const bool store = storeAvailable();
    const bool twitter = pageConfigured(clServiceSettings::cTWITTER_PAGE_URL);
    const bool facebook = pageConfigured(clServiceSettings::cFACEBOOK_PAGE_URL);
    const bool serviceRow = scores || store;
    const bool socialRow = twitter || facebook;
    const float lift = serviceRow || socialRow ? 0.0f : -0.35f;
    constexpr float firstRow = -3.55f;
    constexpr float secondRow = -4.3f;
    const float serviceY = firstRow;
    const float socialY = serviceRow ? secondRow : firstRow;

    addTitle(content, glm::vec3(0.0f, 3.0f + lift, 0.0f));
    addPegTriangle(content, glm::vec3(0.0f, 0.85f + lift, 0.0f), 0.42f);

    tj::SceneObject& play = addNode(content, "PlayPulse", glm::vec3(0.0f, -1.05f + lift, 0.0f));
    addPulse(play);
    addButton(play, "BtnPlay", "NTF_BTN_PLAY", "Play", glm::vec3(0.0f), glm::vec2(3.3f, 1.15f), ButtonLook::Wide,
              0.62f);
    // Options and the statistics side by side under Play.
    const glm::vec2 pairSize(2.05f, 0.8f);
    addButton(content, "BtnOptions", "NTF_BTN_OPTIONS", "Options", glm::vec3(-1.1f, -2.5f + lift, 0.0f), pairSize,
              ButtonLook::Wide, 0.36f);
    addButton(content, "BtnStatistics", "NTF_BTN_STATISTICS", "Statistics", glm::vec3(1.1f, -2.5f + lift, 0.0f),
              pairSize, ButtonLook::Wide, 0.36f);

    const glm::vec2 serviceSize(2.05f, 0.66f);
    tj::SceneObject& android = addNode(content, "AndroidPivot", glm::vec3(0.0f));
    addButton(android, "BtnScores", "NTF_BTN_SCORES", "Scores", glm::vec3(-1.1f, serviceY, 0.0f), serviceSize,
              ButtonLook::Wide, 0.32f);
    android.setActive(scores);
    screen.AndroidPivot = &android;

    tj::SceneObject& noAds = addNode(content, "NoAdsPivot", glm::vec3(0.0f));
    addButton(noAds, "BtnNoAds", "NTF_BTN_NO_ADS", "No ads", glm::vec3(1.1f, serviceY, 0.0f), serviceSize,
              ButtonLook::Wide, 0.32f);
    noAds.setActive(store);
    screen.NoAdsPivot = &noAds;

    tj::SceneObject& twitterButton = addButton(content, "BtnTwitter", "BTN_TWEETER", "Twitter",
                                               glm::vec3(-1.1f, socialY, 0.0f), serviceSize, ButtonLook::Wide, 0.3f);
    twitterButton.setActive(twitter);
    tj::SceneObject& facebookButton = addButton(content, "BtnFacebook", "BTN_FACEBOOK", "Facebook",
                                                glm::vec3(1.1f, socialY, 0.0f), serviceSize, ButtonLook::Wide, 0.3f);
    facebookButton.setActive(facebook);

    finish(root);
}
