#pragma once
// A stage for popup tests: the start scene's two cameras, a popup manager on
// its own object (initialised, as the menu manager does it) and an observer
// that records result notifications. Buttons are pressed with real mouse
// clicks at their screen positions through the menu camera.

#include <memory>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "core/clGameRefs.h"
#include "menus/clPopup.h"
#include "menus/clPopupManager.h"
#include "messaging/clNotificationCenter.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "resources/Cameras.h"

namespace popuptest {

inline constexpr const char* cRESULT = "NTF_TEST_POPUP_RESULT";

// Records every result notification, and whether its popup was still open.
class clResultRecorder : public tj::Script {
public:
    struct stSeen {
        int result = -1;
        bool popupStillOpen = false;
    };
    std::vector<stSeen> seen;
    tj::Weak<clPopupManager> manager;
    int watchedId = 0;

    void NTF_TEST_POPUP_RESULT(const std::shared_ptr<clNotification>& aNotification) {
        stSeen s;
        if (aNotification && aNotification->pData) {
            const auto it = aNotification->pData->find("result");
            if (it != aNotification->pData->end())
                if (const int* r = std::any_cast<int>(&it->second)) s.result = *r;
        }
        s.popupStillOpen = manager && manager->GetPopupInstanceByID(watchedId) != nullptr;
        seen.push_back(s);
    }
    TJ_HANDLERS(clResultRecorder, TJ_HANDLER(clResultRecorder, NTF_TEST_POPUP_RESULT))
};

struct Stage {
    tjtest::TestWorld t;
    clPopupManager* manager = nullptr;
    clResultRecorder* recorder = nullptr;

    Stage() {
        buildStartCameras(t.world);
        tj::SceneObject& o = t.world.createObject("PopupManager");
        manager = &o.addComponent<clPopupManager>();
        manager->Initialize();
        recorder = &t.world.createObject("Recorder").addComponent<clResultRecorder>();
        recorder->manager = manager;
        clNotificationCenter::AddObserver(recorder, cRESULT);
        t.step();
    }
    ~Stage() {
        clGameRefs::pMainCamera.reset();
        clGameRefs::pMenuCamera.reset();
    }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    tj::Camera& menuCamera() const { return *clGameRefs::pMenuCamera->pObject->getComponent<tj::Camera>(); }

    // A press and release of the left button over the object's centre.
    void click(const tj::SceneObject& aTarget) {
        const glm::vec3 screen = menuCamera().worldToScreenPoint(aTarget.transform().position());
        tj::InputEvent e[2];
        e[0].type = tj::InputEvent::Type::MouseMove;
        e[0].position = glm::vec2(screen);
        e[1].type = tj::InputEvent::Type::MouseDown;
        e[1].position = e[0].position;
        t.step(1, 1.0f / 60.0f, e);
        tj::InputEvent up;
        up.type = tj::InputEvent::Type::MouseUp;
        up.position = e[0].position;
        t.step(1, 1.0f / 60.0f, {&up, 1});
    }

    // The named part of an open popup, under its body.
    static tj::SceneObject* part(clPopup& aPopup, const std::string& aPath) {
        return aPopup.object().findPath("Pivot/Body/" + aPath);
    }
};

}  // namespace popuptest
