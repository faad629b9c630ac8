// "Managers/IAPManager": the purchase facade's object, named "IAPManager".
// The manager registers itself when it is made.

#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "services/clIAPManager.h"

TJ_TEMPLATE("Managers/IAPManager", root) { root.addComponent<clIAPManager>(); }
