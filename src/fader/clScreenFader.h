#pragma once
// Full-screen colour fades drawn in the GUI pass above the scene, keyed by
// GUI depth (at most one fade per depth). A caller asks for the same fade
// every frame (mFade) until the answer is false. The fader object is made on
// the first request, survives scene changes and destroys itself in the
// first frame it has no fade left.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Script.h"
#include "platform/Texture.h"

class clScreenFader : public tj::Script {
public:
    static constexpr int cTEXTURE_WIDTH = 128;
    static constexpr int cTEXTURE_HEIGHT = 128;
    static constexpr int cTEXTURE_SIZE = cTEXTURE_WIDTH * cTEXTURE_HEIGHT;

    enum class enFadeState { Null = 0, Fading = 1, Done = 2 };

    struct stTexture {
        glm::vec4 pColor{0.0f};
        tj::TextureRef pT2D;
    };
    struct stFadeGUIAlpha {
        float pBegin = 0.0f;
        float pCurrent = 0.0f;
        float pEnd = 0.0f;
    };
    struct stFadeGUI {
        int32_t pDepth = 0;  // the GUI depth, and the key of the fade
        stFadeGUIAlpha pAlpha;
    };
    struct stFade {
        bool pEnabled = false;  // still advancing
        enFadeState pSate = enFadeState::Null;
        float pDuration = 0.0f;   // seconds
        float pFrequency = 0.0f;  // 1 / pDuration
        float pTime = 0.0f;       // progress in durations: 0 start, 1 end
        tj::TextureRef pTexture;
        stFadeGUI pGUI;
    };

    bool pEnabled = false;
    std::vector<stFade> pFadeList;       // in order of creation
    std::vector<stTexture> pTextureList;  // one per colour asked for
    static tj::Weak<clScreenFader> pInstance;

    static clScreenFader& Instance();

    // True while the fade of that depth runs (or has just started), false
    // once it is finished. A different begin or end restarts the fade of
    // that depth in place, keeping its colour and current opacity.
    static bool mFade(int aGUIDepth, const glm::vec4& aColor, float aAlphaBegin, float aAlphaEnd, float aDuration,
                      bool aKillWhenDone);
    static void mFadeKill(int aGUIDepth);

    tj::TextureRef mGetTexture(const glm::vec4& aColor);
    void mAddFade(int aGUIDepth, const glm::vec4& aColor, float aAlphaBegin, float aAlphaEnd, float aDuration);
    void mUpdateFade(stFade& aFade, float aAlphaBegin, float aAlphaEnd, float aDuration);
    void mDelFade(int aGUIDepth);

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onGui() override;
    void onApplicationQuit() override;
    // A fader made by a request in an update covers that very frame: a cover
    // asked for at full opacity must never let the frame under it show.
    bool drawsFromCreation() const override { return true; }

private:
    // Time step of a fade while the game is paused (time scale 0), so that
    // covers and reveals still move.
    static constexpr float cPAUSED_STEP = 0.016f;
};
