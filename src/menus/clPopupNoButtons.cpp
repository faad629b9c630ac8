/*
 * Passes caption and message texts to their labels and checks the template's parts on start.
 */
#include "menus/clPopupNoButtons.h"

#include "menus/components/clMenuPositionComponent.h"
#include "menus/components/clMenuTouchComponent.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"

void clPopupNoButtons::SetCaption(const std::string& captionString) { mSetLabel(caption, captionString); }
void clPopupNoButtons::SetMessage(const std::string& textString) { mSetLabel(message, textString); }

void clPopupNoButtons::onStart() {
    // A missing part leads to a single log line naming the popup, and nothing is stopped.
    if (pivot.isGone() ||
        caption.isGone() ||
        message.isGone())
        tj::logLine("ERROR: Null components found on popup: " + object().name());
}
