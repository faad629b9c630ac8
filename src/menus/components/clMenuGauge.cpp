/*
 * Shows a value as the scale of a bar sprite found once in onCreate. SetValue stores the clamped
 * value, and UpdateGauge applies it to one axis, leaving the others alone.
 */
#include "menus/components/clMenuGauge.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/Transform.h"

void clMenuGauge::onCreate() {
    // The bar keeps its template scale until the first SetValue.
    tj::SceneObject* bar = target.get();
    if (!bar) bar = &object();
    sprite = bar->getComponent<tj::SpriteRenderer>();
    if (!sprite)
        tj::logLine("ERROR: No target sprite assigned, or the gameobject does not have a sprite renderer component!");
}

void clMenuGauge::SetValue(float val) {
    value = std::clamp(val, 0.0f, 1.0f);
    UpdateGauge();
}

void clMenuGauge::UpdateGauge() {
    tj::SpriteRenderer* bar = sprite.get();
    if (!bar) return;
    // With scaleEmpty 0.2 and scaleFull 1, a value of 0.5 gives 0.6. The second clamp covers a
    // value written directly to the public field.
    const float s = scaleEmpty + (scaleFull - scaleEmpty) * std::clamp(value, 0.0f, 1.0f);
    glm::vec3& scale = bar->transform().localScale;
    if (gaugeType == HORIZONTAL)
        scale.x = s;
    else
        scale.y = s;
}
