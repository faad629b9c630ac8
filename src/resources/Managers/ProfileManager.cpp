// "Managers/ProfileManager": the profile store's object. The boot loader
// names it "ProfileManager" and registers it.

#include "persistence/clProfileManager.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"

TJ_TEMPLATE("Managers/ProfileManager", root) { root.addComponent<clProfileManager>(); }
