#pragma once
// The boot loader: reveals the start screen, makes the managers one per
// frame from their templates under "Managers/", waits for the audio, makes
// the playfield and the game manager, covers the screen and hands over to
// the game manager, then removes itself. Its object is the root "Loader".
// Meanwhile, where the backend draws pictures, it loads the game's art one
// picture a frame, decoded ahead and kept.

#include <cstddef>

#include "platform/Script.h"

class clLoader : public tj::Script {
public:
    enum class enPrgCtrl { Null = 0, Title = 1, Logo = 2 };
    enum class enTitleCtrl { Null = 0, FadeIn = 1, Load = 2, FadeOut = 3 };
    struct stLoadStep {
        int pInner = 0;  // runs of the audio step so far
        int pOuter = 0;  // the current load step
    };

    enPrgCtrl pPrgCtrl = enPrgCtrl::Null;
    enTitleCtrl pTitleCtrl = enTitleCtrl::Null;
    stLoadStep pLoadStep;
    float pLogoTime = 0.0f;
    int pAR = 0;
    size_t pPreloaded = 0;  // art pictures handled so far

    void onStart() override;
    void onUpdate() override;
    double dueIn() const override { return pPrgCtrl == enPrgCtrl::Null ? tj::kNeverDue : 0.0; }

    void mCreateAdManager();
    void mCreateSoundManager();
    void mCreateProfileManager();
    void mCreateGameManager();
    void mCreateIAPManager();
    void mCreateNewsManager();
    void mCreatePlayfield();

    void mPreloadArt();
    void mTitle();
    void mLoad();
};

// Keeps the splash picture up for as long as the loader exists.
class clSplashLoader : public tj::Script {
public:
    tj::SceneObject* pMesh = nullptr;  // the splash picture, set in the scene

    void onCreate() override;
    void onUpdate() override;
};
