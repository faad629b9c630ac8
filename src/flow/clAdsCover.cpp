/*
 * Hides its object on creation and, once that is active again, settles the cover's position and
 * switches its own updates off.
 */
#include "flow/clAdsCover.h"

#include "flow/clMenuCamera.h"
#include "platform/World.h"

void clAdsCover::onCreate() { object().setActive(false); }

double clAdsCover::dueIn() const {
    return world().time().realSecondsFor(static_cast<double>(2.0f - elapsedTime));
}

void clAdsCover::onUpdate() {
    if (clMenuCamera::isIphoneX) {
        if (tj::SceneObject* cover = adsCover.get()) cover->transform().translateLocal({0.0f, -0.75f, 0.0f});
        // Disabled at once, so the shift is applied once and not every frame.
        enabled = false;
    }
    elapsedTime += world().time().deltaTime;
    if (elapsedTime > 2.0f) enabled = false;
}
