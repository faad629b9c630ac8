/*
 * Boots the game behind the splash, one small piece of work a frame. pPrgCtrl gates every update,
 * pTitleCtrl leads from the fade in through the loading to the fade out, and pLoadStep counts
 * through the loading itself, while the art is preloaded alongside. What is made is put in
 * clGameRefs, where the later steps find it. The game manager is started only when the fade out is
 * over, and the loader then destroys its own object, which is the sign for the splash to go as
 * well.
 */
#include "flow/clLoader.h"

#include "audio/clSoundManager.h"
#include "core/clGameData.h"
#include "core/clGameDefs.h"
#include "core/clGameRefs.h"
#include "core/clPlayfield.h"
#include "fader/clScreenFader.h"
#include "flow/clGameManager.h"
#include "persistence/clPlayerRecords.h"
#include "persistence/clProfileManager.h"
#include "platform/Application.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "resources/ArtManifest.h"
#include "services/clAdManager.h"
#include "services/clIAPManager.h"
#include "services/clNewsManager.h"

namespace {

constexpr int cFADE_DEPTH = -10;
const glm::vec4 cBLACK(0.0f, 0.0f, 0.0f, 1.0f);

// A manager's template made into a root object carrying its plain name.
template <class T>
T* createManager(const std::string& aName) {
    // A missing template gives null, which the callers store as it is, so the boot goes on without
    // that manager and users of the reference have to test it.
    const tj::Template* t = tj::world().resources().load(clGameDefs::cPREFAB_MANAGER_PATH + aName);
    if (!t) return nullptr;
    tj::SceneObject& object = tj::world().resources().instantiate(*t);
    object.setName(aName);
    return object.getComponent<T>();
}

}  // namespace

void clLoader::onStart() {
    pPrgCtrl = enPrgCtrl::Title;
    pTitleCtrl = enTitleCtrl::FadeIn;
    pLoadStep = {};
}

void clLoader::onUpdate() {
    // Once the hand-over has set Null there is nothing left to do, and dueIn asks for no more
    // updates.
    if (pPrgCtrl != enPrgCtrl::Title) return;
    mPreloadArt();
    mTitle();
}

// One picture a frame while the splash is up: where pictures are decoded
// on the frame's own thread, each boot frame takes one decode, and no
// screen of the game has to decode its art when it first shows.
void clLoader::mPreloadArt() {
    tj::Resources& resources = tj::world().resources();
    if (!resources.decodeAhead()) return;
    // The index moves on before the load is tried, so a picture is never asked for twice. One that
    // answers false costs no frame: if picture 0 answers false and picture 1 true, both are done
    // in this frame and the next begins at picture 2.
    while (pPreloaded < textures::kAll.size()) {
        const std::string path = "Textures/" + std::string(textures::kAll[pPreloaded++]);
        // What is loaded already (the splash) is decoding on its own.
        if (resources.preloadTexture(path, false)) return;
    }
}

// Runs one phase a frame. A fade is called again with the same values until it answers false, and
// the phase set then begins on the next frame.
void clLoader::mTitle() {
    switch (pTitleCtrl) {
        case enTitleCtrl::FadeIn:
            if (!clScreenFader::mFade(cFADE_DEPTH, cBLACK, 1.0f, 0.0f, 1.0f, true)) pTitleCtrl = enTitleCtrl::Load;
            break;
        case enTitleCtrl::Load: mLoad(); break;
        case enTitleCtrl::FadeOut:
            if (!clScreenFader::mFade(cFADE_DEPTH, cBLACK, 0.0f, 1.0f, 0.5f, false)) {
                // Without a game manager the loader still finishes and goes. Both states are set
                // to Null here, so a further update could not call mStart again.
                if (clGameManager* game = clGameRefs::pGameManager.get()) game->mStart();
                pPrgCtrl = enPrgCtrl::Null;
                pTitleCtrl = enTitleCtrl::Null;
                tj::world().destroy(&object());
            }
            break;
        case enTitleCtrl::Null: break;
    }
}

// A break ends the step and moves pOuter on, while a return keeps the same step for the next
// frame. If the audio is ready on its third call, step 1 takes three frames, with pInner at 1, 2
// and 3, before pOuter becomes 2.
void clLoader::mLoad() {
    switch (pLoadStep.pOuter) {
        case 0:
            mCreateAdManager();
            mCreateSoundManager();
            break;
        case 1: {
            clSoundManager* sound = clGameRefs::pSoundManager.get();
            ++pLoadStep.pInner;
            // Without a sound manager there is nothing to wait for.
            if (sound && !sound->mLoadAudio()) return;
            pLoadStep.pInner = 0;
            break;
        }
        case 2: mCreateProfileManager(); break;
        case 3: clGameData::mInitiate(); break;
        case 4:
        case 5: break;
        case 6: mCreatePlayfield(); break;
        case 7: mCreateGameManager(); break;
        case 8: pTitleCtrl = enTitleCtrl::FadeOut; break;
        default: return;
    }
    ++pLoadStep.pOuter;
}

void clLoader::mCreateAdManager() {
    clGameRefs::pAdManager = createManager<clAdManager>(clGameDefs::cPREFAB_MANAGER_AD_NAME);
}

void clLoader::mCreateSoundManager() {
    clGameRefs::pSoundManager = createManager<clSoundManager>(clGameDefs::cPREFAB_MANAGER_SOUND_NAME);
}

void clLoader::mCreateProfileManager() {
    clGameRefs::pProfileManager = createManager<clProfileManager>(clGameDefs::cPREFAB_MANAGER_PROFILE_NAME);
    // The player's records are read with the profile, before anything asks.
    clGameRefs::pPlayerRecords = createManager<clPlayerRecords>(clGameDefs::cPREFAB_MANAGER_RECORDS_NAME);
}

void clLoader::mCreateGameManager() {
    clGameRefs::pGameManager = createManager<clGameManager>(clGameDefs::cPREFAB_MANAGER_GAME_NAME);
}

void clLoader::mCreateIAPManager() {
    clGameRefs::pIAPManager = createManager<clIAPManager>(clGameDefs::cPREFAB_MANAGER_IAP_NAME);
}

void clLoader::mCreateNewsManager() {
    clGameRefs::pNewsManager = createManager<clNewsManager>(clGameDefs::cPREFAB_MANAGER_NEWS_NAME);
}

void clLoader::mCreatePlayfield() {
    const tj::Template* t = tj::world().resources().load(clGameDefs::cPREFAB_PLAYFIELD_PATH);
    if (!t) return;
    tj::SceneObject& object = tj::world().resources().instantiate(*t);
    object.setName(clGameDefs::cPREFAB_PLAYFIELD_NAME);
    // The playfield is reached through a holder made here, not through a component reference as
    // the managers are. A missing template returns before this and leaves pPlayfield untouched.
    clGameRefs::pPlayfield = std::make_unique<clGenericHolder<clPlayfield>>();
    clGameRefs::pPlayfield->mAssign(object);
}

// --- splash ------------------------------------------------------------------

void clSplashLoader::onCreate() {
    if (pMesh && !tj::world().application().isEditor) pMesh->setActive(true);
}

void clSplashLoader::onUpdate() {
    // The loader is looked up by its path, so it must stay a root object of this name, or the
    // splash would go on its first update.
    if (!tj::world().find("/Loader")) tj::world().destroy(&object());
}
