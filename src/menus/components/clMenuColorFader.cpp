/*
 * Drives a sprite's or label's colour from a clInterpolator. Both fades use the interpolator's
 * rising leg only; fading out just swaps the two end colours. When the leg ends, the style decides
 * whether the fader rests or starts the opposite fade.
 */
#include "menus/components/clMenuColorFader.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/SceneObject.h"

void clMenuColorFader::onCreate() {
    currentState = initialState;
    if (!fadeSprite) fadeSprite = object().getComponent<tj::SpriteRenderer>();
    // A sprite takes precedence: the label is looked for only when there is no sprite.
    if (fadeSprite) {
        targetIsSprite = true;
    } else {
        if (!textObject) textObject = object().getComponent<tj::TextLabel>();
        if (!textObject)
            tj::logLine("ERROR: No sprite or Textmesh found!");
        else
            targetIsSprite = false;
    }
    interpolator = clInterpolator(interpolationTime, 0.0f, 0.0f);
    loopCount = 0;
    // Shows the colour the first fade starts from before any update runs. An initial STATE_IDLE
    // writes nothing, so the template's colour stays.
    if (initialState == STATE_FADE_OUT)
        writeColor(fadedInColor);
    else if (initialState == STATE_FADE_IN)
        writeColor(fadedOutColor);
}

void clMenuColorFader::FadeIn(bool bypassLoopCountReset) {
    // reset() doesn't lift a pause, so start() has to be called as well.
    interpolator.reset();
    interpolator.start();
    currentState = STATE_FADE_IN;
    if (!bypassLoopCountReset) loopCount = 0;
}

// The fade begins at fadedInColor whatever colour is shown now, because the reset interpolator
// starts again from 0.
void clMenuColorFader::FadeOut(bool bypassLoopCountReset) {
    interpolator.reset();
    interpolator.start();
    currentState = STATE_FADE_OUT;
    if (!bypassLoopCountReset) loopCount = 0;
}

void clMenuColorFader::SetFadedIn() { writeColor(fadedInColor); }
void clMenuColorFader::SetFadedOut() { writeColor(fadedOutColor); }

bool clMenuColorFader::IsIdle() const {
    // A looping fader is never reported idle, whatever its current state.
    if (style == STYLE_LOOP) return false;
    return currentState == STATE_IDLE;
}

void clMenuColorFader::writeColor(const glm::vec4& color) {
    if (targetIsSprite) {
        if (tj::SpriteRenderer* s = fadeSprite.get()) s->color = color;
    } else if (tj::TextLabel* l = textObject.get()) {
        l->color = color;
    }
}

// Alpha-only fades keep the faded-in colour's red, green and blue both ways.
void clMenuColorFader::fadeStep(const glm::vec4& from, const glm::vec4& to) {
    const float t = std::clamp(interpolator.currentIntepolationValue, 0.0f, 1.0f);
    if (lerpRgb) {
        writeColor(from + (to - from) * t);
    } else {
        // Fading out from alpha 0.8 to 0, t = 0.25 gives 0.6.
        const float alpha = from.a + (to.a - from.a) * t;
        writeColor(glm::vec4(fadedInColor.r, fadedInColor.g, fadedInColor.b, alpha));
    }
}

double clMenuColorFader::dueIn() const {
    return currentState == STATE_IDLE ? tj::kNeverDue : interpolator.dueIn();
}

void clMenuColorFader::onUpdate() {
    if (DEBUG_FADE_IN_REQUEST) {
        DEBUG_FADE_IN_REQUEST = false;
        FadeIn(false);
    }
    // Handled after the fade-in request, so the fade-out wins when both are set.
    if (DEBUG_FADE_OUT_REQUEST) {
        DEBUG_FADE_OUT_REQUEST = false;
        FadeOut(false);
    }

    if (currentState == STATE_IDLE) return;
    const bool fadingIn = currentState == STATE_FADE_IN;
    const int r = interpolator.process();
    if (fadingIn)
        fadeStep(fadedOutColor, fadedInColor);
    else
        fadeStep(fadedInColor, fadedOutColor);
    // DIR_CHANGED marks the top of the rising leg, that is, the end of this fade in either
    // direction.
    if (r != clInterpolator::DIR_CHANGED) return;

    switch (style) {
        case STYLE_DEFAULT: currentState = STATE_IDLE; break;
        case STYLE_LOOP: fadingIn ? FadeOut(false) : FadeIn(false); break;
        case STYLE_LOOP_ONCE:
            // The first finished fade makes the count 1 and starts the opposite one; the second
            // makes it 2 and rests. Passing true keeps the count; a reset here would make the pair
            // repeat without end.
            if (++loopCount >= 2)
                currentState = STATE_IDLE;
            else
                fadingIn ? FadeOut(true) : FadeIn(true);
            break;
    }
}
