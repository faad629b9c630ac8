// "Managers/NewsManager": the newsfeed's object. The boot loader's
// operation names it "NewsManager" and registers it; none of its steps calls
// that operation yet.

#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "services/clNewsManager.h"

TJ_TEMPLATE("Managers/NewsManager", root) { root.addComponent<clNewsManager>(); }
