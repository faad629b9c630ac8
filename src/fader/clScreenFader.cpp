/*
 * Each request looks up the fade of its depth, adds or retargets it, and answers from the fade's
 * state; the object's own update then moves the opacity and its GUI pass draws it. A request
 * therefore learns of the end only after the update that reached it. A finished fade stays listed,
 * and is still drawn at its end opacity, until a request with the kill flag or mFadeKill removes
 * it, which is how a screen stays black between two fades.
 */
#include "fader/clScreenFader.h"

#include <algorithm>
#include <memory>

#include "platform/Gui.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

tj::Weak<clScreenFader> clScreenFader::pInstance;

clScreenFader& clScreenFader::Instance() {
    if (clScreenFader* fader = pInstance.get()) return *fader;
    // A fader already in the scene takes the job, unless it is on its way
    // out (it would take the new fade with it) or inactive (its fades would
    // never move).
    for (tj::SceneObject* object : tj::world().objects()) {
        if (!object || object->destroyPending() || !object->activeInHierarchy()) continue;
        if (auto* fader = object->getComponent<clScreenFader>()) {
            pInstance = fader;
            return *fader;
        }
    }
    auto& fader = tj::world().createObject("ScreenFader").addComponent<clScreenFader>();
    pInstance = &fader;
    return fader;
}

bool clScreenFader::mFade(int aGUIDepth, const glm::vec4& aColor, float aAlphaBegin, float aAlphaEnd, float aDuration,
                          bool aKillWhenDone) {
    clScreenFader& fader = Instance();
    auto it = std::find_if(fader.pFadeList.begin(), fader.pFadeList.end(),
                           [&](const stFade& f) { return f.pGUI.pDepth == aGUIDepth; });
    if (it == fader.pFadeList.end()) {
        fader.mAddFade(aGUIDepth, aColor, aAlphaBegin, aAlphaEnd, aDuration);
        return true;
    }
    stFade& fade = *it;
    // Only begin and end are compared, so asking with another colour or duration does not disturb
    // a running fade. Example: a finished 0 to 1 fade that was not killed is asked for 1 to 0;
    // both ends differ, so it restarts while its opacity is still 1 and the screen stays covered.
    if (fade.pGUI.pAlpha.pBegin != aAlphaBegin || fade.pGUI.pAlpha.pEnd != aAlphaEnd) {
        // Taken over in place: the first request's colour stays, and the
        // opacity moves on from where it is.
        fader.mUpdateFade(fade, aAlphaBegin, aAlphaEnd, aDuration);
        return true;
    }
    switch (fade.pSate) {
        case enFadeState::Fading:
            return true;
        case enFadeState::Done:
            // After this removal the depth is unknown again, so a caller that keeps asking after
            // the false answer starts a new fade. Without the kill flag the answer stays false and
            // the cover stays up.
            if (aKillWhenDone) fader.mDelFade(aGUIDepth);
            return false;
        case enFadeState::Null:
            break;
    }
    return false;
}

void clScreenFader::mFadeKill(int aGUIDepth) { Instance().mDelFade(aGUIDepth); }

tj::TextureRef clScreenFader::mGetTexture(const glm::vec4& aColor) {
    auto makeTexture = [&] {
        auto texture = std::make_shared<tj::Texture>(cTEXTURE_WIDTH, cTEXTURE_HEIGHT, tj::TextureFormat::ARGB32, false);
        texture->fill(aColor);
        texture->apply();
        return texture;
    };
    for (stTexture& entry : pTextureList) {
        const glm::vec4 d = entry.pColor - aColor;
        // Colours match when their squared distance is under 1e-10, about 0.00001 in one channel,
        // which absorbs rounding but keeps visibly different colours apart.
        if (glm::dot(d, d) >= 1e-10f) continue;
        // A texture gone from under us is made again in its own entry, so the
        // list keeps one entry per colour.
        if (!entry.pT2D || entry.pT2D->unloaded()) entry.pT2D = makeTexture();
        return entry.pT2D;
    }
    pTextureList.push_back({aColor, makeTexture()});
    return pTextureList.back().pT2D;
}

void clScreenFader::mAddFade(int aGUIDepth, const glm::vec4& aColor, float aAlphaBegin, float aAlphaEnd,
                             float aDuration) {
    stFade fade;
    fade.pTexture = mGetTexture(aColor);
    fade.pEnabled = true;
    fade.pSate = enFadeState::Fading;
    fade.pDuration = aDuration;
    // Progress per second: a fade of 0.4 seconds advances 2.5 per second.
    fade.pFrequency = 1.0f / aDuration;
    fade.pTime = 0.0f;
    fade.pGUI.pDepth = aGUIDepth;
    // The current opacity starts at the begin value, so a cover from 1 to 0 is drawn opaque even
    // before its first update.
    fade.pGUI.pAlpha = {aAlphaBegin, aAlphaBegin, aAlphaEnd};
    pFadeList.push_back(std::move(fade));
}

// Leaves pCurrent and pTexture alone: until the next update the screen shows the old opacity, then
// the update computes from the new begin value.
void clScreenFader::mUpdateFade(stFade& aFade, float aAlphaBegin, float aAlphaEnd, float aDuration) {
    aFade.pEnabled = true;
    aFade.pSate = enFadeState::Fading;
    aFade.pDuration = aDuration;
    aFade.pFrequency = 1.0f / aDuration;
    aFade.pTime = 0.0f;
    aFade.pGUI.pAlpha.pBegin = aAlphaBegin;
    aFade.pGUI.pAlpha.pEnd = aAlphaEnd;
}

void clScreenFader::mDelFade(int aGUIDepth) {
    for (auto it = pFadeList.rbegin(); it != pFadeList.rend(); ++it) {
        if (it->pGUI.pDepth == aGUIDepth) {
            // A reverse iterator's base is one element further on, so the base of the next one is
            // the element found here.
            pFadeList.erase(std::next(it).base());
            return;
        }
    }
}

void clScreenFader::onCreate() {
    pFadeList.clear();
    pTextureList.clear();
    // Instance() may have claimed this fader before its onCreate ran.
    if (!pInstance || pInstance.get() == this) {
        pInstance = this;
        object().keepAcrossScenes();
    }
}

void clScreenFader::onStart() { pEnabled = true; }

void clScreenFader::onUpdate() {
    if (!pEnabled) return;
    const tj::Time& time = world().time();
    // With the paused step of 0.016, a 0.4 second fade gains 0.04 per frame and takes about 25
    // frames.
    const float dt = time.timeScale == 0.0f ? cPAUSED_STEP : time.deltaTime;
    for (stFade& fade : pFadeList) {
        if (!fade.pEnabled) continue;
        stFadeGUIAlpha& alpha = fade.pGUI.pAlpha;
        fade.pTime += fade.pFrequency * dt;
        const float c = std::clamp(fade.pTime, 0.0f, 1.0f);
        const float v = alpha.pBegin + (alpha.pEnd - alpha.pBegin) * c;
        // The test depends on the direction of the fade, so reaching Done needs begin and end to
        // differ.
        if ((alpha.pBegin < alpha.pEnd && v >= alpha.pEnd) || (alpha.pBegin > alpha.pEnd && v <= alpha.pEnd)) {
            fade.pSate = enFadeState::Done;
            fade.pEnabled = false;
            alpha.pCurrent = alpha.pEnd;
        } else {
            alpha.pCurrent = v;
        }
    }
    if (pFadeList.empty()) {
        // The reference goes before the object does, so a later request makes a fresh fader
        // instead of adding to this one.
        if (pInstance.get() == this) pInstance.reset();
        world().destroy(&object());
    }
}

void clScreenFader::onGui() {
    tj::Gui& gui = world().gui();
    const glm::ivec2 screen = world().screenSize();
    const tj::Rect full{0.0f, 0.0f, static_cast<float>(screen.x), static_cast<float>(screen.y)};
    for (const stFade& fade : pFadeList) {
        if (fade.pGUI.pAlpha.pCurrent <= 0.0f) continue;
        gui.depth = fade.pGUI.pDepth;
        // The texture carries the colour and the tint only the opacity; the tint is put back to
        // white afterwards so it does not leak into later drawing.
        gui.color = glm::vec4(1.0f, 1.0f, 1.0f, fade.pGUI.pAlpha.pCurrent);
        gui.drawTexture(full, fade.pTexture);
        gui.color = glm::vec4(1.0f);
    }
}

void clScreenFader::onApplicationQuit() {
    if (pInstance.get() == this) pInstance.reset();
}
