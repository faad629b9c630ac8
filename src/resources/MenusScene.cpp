// The menus' development scene: the menu manager, its popups, the shadow and
// the shredder at work on one screen, in the window. See MenusScene.h.

#include "resources/MenusScene.h"

#include <any>
#include <memory>
#include <string>

#include "menus/clMenuManager.h"
#include "menus/clPopupManager.h"
#include "menus/clSubMenu.h"
#include "messaging/clNotification.h"
#include "platform/Render.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/Script.h"
#include "platform/World.h"
#include "resources/Cameras.h"
#include "resources/MenuManager.h"
#include "resources/Menus/SubMenus/ScreenKit.h"

namespace {

clMenuManager* menus() { return clMenuManager::GetInstance(); }
clPopupManager* popups() {
    clMenuManager* m = menus();
    return m ? m->pPopupManager.get() : nullptr;
}

class clSubDevMenus : public clSubMenu {
public:
    tj::Weak<tj::TextLabel> pSubtitle;               // template
    tj::Weak<tj::TextLabel> pResult;                 // template
    int pIndex = 0;  // which of the two copies this is

    void SpringInComponents() override {
        // The manager makes a screen while its index is the request on hand.
        if (const clMenuManager* m = menus()) pIndex = m->requestedMenuIndexBuffer;
        if (tj::TextLabel* subtitle = pSubtitle.get()) subtitle->text = "Test screen " + std::to_string(pIndex + 1);
        clSubMenu::SpringInComponents();
    }

    void NTF_DEV_MENUS_OK() {
        if (clPopupManager* p = popups())
            p->RequestPopupOK(clPopupManager::POPUP_ID_OK_A, "Hello",
                              "This is an OK popup. A long message wraps inside the panel, and the "
                              "shadow darkens the screen behind it.",
                              "OK", "NTF_DEV_MENUS_RESULT");
    }
    void NTF_DEV_MENUS_CHOICE() {
        if (clPopupManager* p = popups())
            p->RequestPopupYesNoCancel(clPopupManager::POPUP_ID_YES_NO_CANCEL_A, "Keep going?",
                                       "Three answers: yes is 0, no is 1 and cancel is 2.", "Yes", "No", "Cancel",
                                       "NTF_DEV_MENUS_RESULT");
    }
    void NTF_DEV_MENUS_WAIT() {
        if (clPopupManager* p = popups())
            p->RequestPopupNoButtons(clPopupManager::POPUP_ID_NO_BUTTONS_SPINNER, "Please wait",
                                     "This popup closes by itself.", "", true, menusscene::kWaitSeconds);
    }
    void NTF_DEV_MENUS_SWITCH() {
        if (clMenuManager* m = menus()) m->RequestMenuIndex(pIndex == 0 ? 1 : 0);
    }
    void NTF_DEV_MENUS_RESULT(const std::shared_ptr<clNotification>& aNotification) {
        tj::TextLabel* result = pResult.get();
        if (!result || !aNotification || !aNotification->pData) return;
        const auto it = aNotification->pData->find("result");
        if (it == aNotification->pData->end()) return;
        if (const int* value = std::any_cast<int>(&it->second)) result->text = "Last result: " + std::to_string(*value);
    }
    TJ_HANDLERS(clSubDevMenus, TJ_HANDLER(clSubDevMenus, NTF_DEV_MENUS_OK), TJ_HANDLER(clSubDevMenus, NTF_DEV_MENUS_CHOICE),
                TJ_HANDLER(clSubDevMenus, NTF_DEV_MENUS_WAIT), TJ_HANDLER(clSubDevMenus, NTF_DEV_MENUS_SWITCH),
                TJ_HANDLER(clSubDevMenus, NTF_DEV_MENUS_RESULT))
};

// Starts the menu manager in its first frame, as the game manager does when
// the main menu is first wanted (after every start moment has run, so the
// manager's own first-frame reset cannot undo it).
class clDevMenusStarter : public tj::Script {
public:
    void onUpdate() override {
        if (clMenuManager* m = menus()) m->Initialize();
        enabled = false;
    }
};

}  // namespace

TJ_TEMPLATE("Menus/SubMenus/DevMenus", root) {
    using namespace screens;
    auto [screen, content] = addMenuScreen<clSubDevMenus>(root, "Menus test", glm::vec3(8.0f, 0.0f, 0.0f));
    addCaptionedPanel(content, glm::vec3(0.0f), glm::vec2(4.3f, 6.8f), "Menus test", 2.75f, 0.5f);
    screen.pSubtitle = &addLabel(content, "Subtitle", "Test screen", glm::vec3(0.0f, 2.15f, -0.05f), 0.3f, kCreamSoft);
    const glm::vec2 size(3.2f, 0.85f);
    addButton(content, "BtnOk", "NTF_DEV_MENUS_OK", "OK popup", glm::vec3(0.0f, 1.2f, 0.0f), size);
    addButton(content, "BtnChoice", "NTF_DEV_MENUS_CHOICE", "Three buttons", glm::vec3(0.0f, 0.1f, 0.0f), size);
    addButton(content, "BtnWait", "NTF_DEV_MENUS_WAIT", "Wait popup", glm::vec3(0.0f, -1.0f, 0.0f), size);
    addButton(content, "BtnSwitch", "NTF_DEV_MENUS_SWITCH", "Switch screen", glm::vec3(0.0f, -2.1f, 0.0f), size);
    screen.pResult = &addLabel(content, "Result", "No result yet", glm::vec3(0.0f, -2.95f, -0.05f), 0.28f, kCreamSoft);

    finish(root);
}

TJ_SCENE("Menus", world) {
    buildStartCameras(world);
    tj::SceneObject& root = buildMenuManager(world);
    if (auto* manager = root.getComponent<clMenuManager>()) {
        // Two copies of the test screen, so that a switch has somewhere to go.
        manager->pSubMenus = {menusscene::kScreenTemplate, menusscene::kScreenTemplate};
        manager->initializationMenuIndex = 0;
    }
    world.createObject("DevMenusStarter").addComponent<clDevMenusStarter>();
}
