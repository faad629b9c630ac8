// The start scene: the game camera, the title, and the fade in from black.
// The boot loader and the menus take this scene over as they arrive.

#include "audio/clSoundManager.h"
#include "core/clGameDefs.h"
#include "core/clGameRefs.h"
#include "fader/clScreenFader.h"
#include "persistence/clProfileManager.h"
#include "platform/Camera.h"
#include "platform/Input.h"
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

// --- managers, until the boot loader takes this over ------------------------
// Its first steps, one per frame: the sound manager, the audio loading (one
// call a frame until it is done), then the profile manager; then the music.
class StartSceneManagers : public tj::Script {
public:
    void onUpdate() override {
        switch (step_) {
            case 0:
                if (auto* sound = createManager(clGameDefs::cPREFAB_MANAGER_SOUND_NAME))
                    clGameRefs::pSoundManager = sound->getComponent<clSoundManager>();
                ++step_;
                break;
            case 1:
                if (clSoundManager* sound = clGameRefs::pSoundManager.get(); !sound || sound->mLoadAudio()) ++step_;
                break;
            case 2:
                if (auto* profile = createManager(clGameDefs::cPREFAB_MANAGER_PROFILE_NAME))
                    clGameRefs::pProfileManager = profile->getComponent<clProfileManager>();
                ++step_;
                break;
            case 3:
                // The music the main menu will start (heard only when its
                // switch is on in "sound.dat").
                if (clSoundManager* sound = clGameRefs::pSoundManager.get())
                    sound->mPlayMusic(clGameDefs::cMUSIC_DEFAULT, true, 0);
                ++step_;
                break;
            default:
                // A click or a touch taps, so the effects can be heard too.
                if (clSoundManager* sound = clGameRefs::pSoundManager.get()) {
                    const tj::Input& input = world().input();
                    const bool touched = input.touchCount() > 0 && input.getTouch(0).phase == tj::TouchPhase::Began;
                    if (input.getMouseButtonDown(0) || touched) sound->mPlaySound(clGameDefs::cSOUND_CLICK_TAP);
                }
                break;
        }
    }

private:
    static tj::SceneObject* createManager(const std::string& name) {
        const tj::Template* t = tj::world().resources().load(clGameDefs::cPREFAB_MANAGER_PATH + name);
        if (!t) return nullptr;
        tj::SceneObject& object = tj::world().resources().instantiate(*t);
        object.setName(name);
        return &object;
    }
    int step_ = 0;
};
// ----------------------------------------------------------------------------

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
    world.createObject("Managers").addComponent<StartSceneManagers>();  // until the boot loader exists
}
