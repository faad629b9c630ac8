#pragma once
// The registry: how every script reaches the managers and the objects of the
// game in progress. Slots are empty until filled.
//
// Manager slots are weak: they read as null once the manager's object is
// destroyed (or when it belonged to an earlier World), never dangle. Holder
// slots own their holder; the holder's pointers are only valid while the
// object lives, so whoever destroys the object (the game manager's teardown
// for the engine and the HUD) empties the slot too.

#include <memory>

#include "core/clGenericHolder.h"
#include "platform/Handle.h"

class clMainCamera;
class clMenuCamera;
class clMenuManager;
class clSoundManager;
class clProfileManager;
class clPlayerRecords;
class clIAPManager;
class clGameManager;
class clAdManager;
class clNewsManager;
class clEngine;
class clPlayfield;
class clHUD;

class clGameRefs {
public:
    clGameRefs() = delete;

    static std::unique_ptr<clGenericHolder<clMainCamera>> pMainCamera;
    static std::unique_ptr<clGenericHolder<clMenuCamera>> pMenuCamera;
    static std::unique_ptr<clGenericHolder<clMenuManager>> pMenuManager;
    static tj::Weak<clSoundManager> pSoundManager;
    static tj::Weak<clProfileManager> pProfileManager;
    static tj::Weak<clPlayerRecords> pPlayerRecords;
    static tj::Weak<clIAPManager> pIAPManager;
    static tj::Weak<clGameManager> pGameManager;
    static tj::Weak<clAdManager> pAdManager;
    static tj::Weak<clNewsManager> pNewsManager;  // nothing fills it in this game
    static std::unique_ptr<clGenericHolder<clEngine>> pEngine;   // one game's
    static std::unique_ptr<clGenericHolder<clPlayfield>> pPlayfield;
    static std::unique_ptr<clGenericHolder<clHUD>> pHUD;         // one game's
};
