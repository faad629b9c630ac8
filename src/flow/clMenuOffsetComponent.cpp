/*
 * Shifts its object once, if the notch flag is already set.
 */
#include "flow/clMenuOffsetComponent.h"

#include "flow/clMenuCamera.h"
#include "platform/Transform.h"

void clMenuOffsetComponent::onStart() {
    if (clMenuCamera::isIphoneX) transform().translateLocal(iPhoneX);
}
