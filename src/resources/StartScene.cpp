// The start scene: the cameras, the managers, the playfield and one game
// of the puzzle, revealed by a fade from black. The boot loader, the game
// manager and the menus take this scene over as they arrive.

#include "audio/clSoundManager.h"
#include "core/clGameDefs.h"
#include "core/clEngine.h"
#include "core/clGameRefs.h"
#include "core/clPlayfield.h"
#include "fader/clScreenFader.h"
#include "flow/clGameManager.h"
#include "persistence/clProfileManager.h"
#include "platform/Camera.h"
#include "platform/Render.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/Script.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "resources/Cameras.h"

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

// --- until the game manager lands ------------------------------------------
// Receives the engine's two reports and logs them.
class StartSceneReports : public clGameManager {
public:
    void mEventPlayerVictory() override { tj::logLine("The board is solved: victory."); }
    void mEventPlayerGameOver() override { tj::logLine("No jump is left: game over."); }
};

// An object made from a template, renamed, held in its registry slot.
template <class T>
void makeHeld(tj::World& aWorld, const std::string& aPath, const std::string& aName,
              std::unique_ptr<clGenericHolder<T>>& aSlot) {
    const tj::Template* t = aWorld.resources().load(aPath);
    if (!t) {
        tj::logLine("ERROR: no template " + aPath);
        return;
    }
    tj::SceneObject& object = aWorld.resources().instantiate(*t);
    object.setName(aName);
    aSlot = std::make_unique<clGenericHolder<T>>();
    aSlot->mAssign(object);
}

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
                enabled = false;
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
    buildStartCameras(world);

    auto& reports = world.createObject("GameReports").addComponent<StartSceneReports>();
    clGameRefs::pGameManager = &reports;
    makeHeld(world, clGameDefs::cPREFAB_PLAYFIELD_PATH, clGameDefs::cPREFAB_PLAYFIELD_NAME, clGameRefs::pPlayfield);
    makeHeld(world, clGameDefs::cPREFAB_ENGINE_NAME, clGameDefs::cPREFAB_ENGINE_NAME, clGameRefs::pEngine);

    world.createObject("Intro").addComponent<StartSceneIntro>();
    world.createObject("Managers").addComponent<StartSceneManagers>();  // until the boot loader exists
}
