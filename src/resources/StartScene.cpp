// The start scene: the game camera, the title, and the fade in from black.
// The boot loader and the menus take this scene over as they arrive.

#include "core/clGameDefs.h"
#include "fader/clScreenFader.h"
#include "platform/Camera.h"
#include "platform/Render.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/Script.h"
#include "platform/World.h"

namespace {

// Reveals the title: asks the fader for the same fade every frame until it
// answers that it is done.
class StartSceneIntro : public tj::Script {
public:
    void onUpdate() override {
        if (done_) return;
        done_ = !clScreenFader::mFade(-10, glm::vec4(0, 0, 0, 1), 1.0f, 0.0f, 1.0f, true);
    }

private:
    bool done_ = false;
};

}  // namespace

TJ_SCENE("Start", world) {
    auto& cam = world.createObject("MainCamera");
    cam.tag = "MainCamera";
    cam.transform().localPosition = {0.0f, 0.0f, -10.0f};
    auto& camera = cam.addComponent<tj::Camera>();
    camera.orthographicSize = static_cast<float>(clGameDefs::cSCREEN_VIRTUAL_HEIGHT) / 200.0f;
    camera.backgroundColor = {0.18f, 0.11f, 0.06f, 1.0f};

    auto& title = world.createObject("Title");
    title.transform().localPosition = {0.0f, 1.0f, 0.0f};
    auto& label = title.addComponent<tj::TextLabel>();
    label.text = "Trijump";
    label.characterSize = 1.2f;
    label.color = {0.98f, 0.86f, 0.62f, 1.0f};

    auto& version = world.createObject("Version");
    version.transform().localPosition = {0.0f, -0.4f, 0.0f};
    auto& versionLabel = version.addComponent<tj::TextLabel>();
    versionLabel.text = std::string("version ") + clGameDefs::cVERSION;
    versionLabel.characterSize = 0.35f;
    versionLabel.color = {0.85f, 0.75f, 0.6f, 1.0f};

    world.createObject("Intro").addComponent<StartSceneIntro>();
}
