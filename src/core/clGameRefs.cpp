/*
 * Gives the registry's slots their storage. Forward-declared script classes are enough here: a
 * holder keeps only raw pointers, so destroying one never needs the full type of its script.
 */
#include "core/clGameRefs.h"

std::unique_ptr<clGenericHolder<clMainCamera>> clGameRefs::pMainCamera;
std::unique_ptr<clGenericHolder<clMenuCamera>> clGameRefs::pMenuCamera;
std::unique_ptr<clGenericHolder<clMenuManager>> clGameRefs::pMenuManager;
tj::Weak<clSoundManager> clGameRefs::pSoundManager;
tj::Weak<clProfileManager> clGameRefs::pProfileManager;
tj::Weak<clPlayerRecords> clGameRefs::pPlayerRecords;
tj::Weak<clIAPManager> clGameRefs::pIAPManager;
tj::Weak<clGameManager> clGameRefs::pGameManager;
tj::Weak<clAdManager> clGameRefs::pAdManager;
tj::Weak<clNewsManager> clGameRefs::pNewsManager;
std::unique_ptr<clGenericHolder<clEngine>> clGameRefs::pEngine;
std::unique_ptr<clGenericHolder<clPlayfield>> clGameRefs::pPlayfield;
std::unique_ptr<clGenericHolder<clHUD>> clGameRefs::pHUD;
