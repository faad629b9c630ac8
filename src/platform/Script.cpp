/*
 * Forwards a script's routines and registration to the World of its object, passing the script
 * along so that its routines can be stopped together.
 */
#include "platform/Script.h"

#include "platform/SceneObject.h"
#include "platform/World.h"

namespace tj {

const HandlerTable& Script::handlers() const {
    // One empty table shared by classes that list no handlers.
    static const HandlerTable none;
    return none;
}

bool Script::isActiveAndEnabled() const { return enabled && object().activeInHierarchy(); }

RoutineId Script::startRoutine(Routine routine) { return world().startRoutine(*this, std::move(routine)); }
void Script::stopRoutine(RoutineId id) { world().stopRoutine(id); }
void Script::stopAllRoutines() { world().stopRoutines(*this); }

void Script::attached() { world().registerScript(*this); }
void Script::detached() { world().unregisterScript(*this); }

}  // namespace tj
