// "Managers/PlayerRecords": the player's records' object. The boot loader
// makes it with the profile store, names it "PlayerRecords" and registers it.

#include "persistence/clPlayerRecords.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"

TJ_TEMPLATE("Managers/PlayerRecords", root) { root.addComponent<clPlayerRecords>(); }
