// "Managers/GameManager": the game flow's state machine.

#include "flow/clGameManager.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"

TJ_TEMPLATE("Managers/GameManager", root) { root.addComponent<clGameManager>(); }
