/*
 * Takes the shadow one way through its states: fade in, idle, fade out, wait for removal. onUpdate
 * only watches the fader and the request flag; the colour change itself is the fader's work.
 */
#include "menus/components/clFadeShadow.h"

#include "menus/clMenuManager.h"
#include "menus/components/clMenuColorFader.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

void clFadeShadow::onStart() {
    if (clMenuManager* manager = clMenuManager::GetInstance()) object().setParent(&manager->object());
    if (!fader) fader = object().getComponent<clMenuColorFader>();
    currentState = STATE_FADE_IN;
    // Starting the fade here makes the fader busy whatever its own initial state, so the first
    // update doesn't take the fade-in for finished.
    if (clMenuColorFader* f = fader.get()) f->FadeIn(false);
}

// A shadow without a fader has nothing to wait for.
bool clFadeShadow::faderIdle() const {
    const clMenuColorFader* f = fader.get();
    return !f || f->currentState == clMenuColorFader::STATE_IDLE;
}

void clFadeShadow::onUpdate() {
    switch (currentState) {
        case STATE_FADE_IN:
            if (faderIdle()) currentState = STATE_IDLE;
            break;
        case STATE_IDLE:
            if (fadeOutWasRequested) {
                if (clMenuColorFader* f = fader.get()) f->FadeOut(false);
                currentState = STATE_FADE_OUT;
            }
            break;
        case STATE_FADE_OUT:
            if (faderIdle()) {
                // Leaving STATE_FADE_OUT means destroy is asked for once, even if updates go on
                // during the delay.
                currentState = STATE_WAIT_DIE;
                tj::world().destroy(&object(), DESTROY_DELAY);
            }
            break;
        default: break;
    }
}
