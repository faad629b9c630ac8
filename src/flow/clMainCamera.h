#pragma once
// The game camera: shows the board. It registers itself in the registry,
// asks for the game's frame rate and quality, and fits its height to the
// screen's shape before its first frame.

#include <glm/glm.hpp>

#include "platform/Camera.h"
#include "platform/Script.h"
#include "platform/Transform.h"

class clMainCamera : public tj::Script {
public:
    struct stAperture {
        float pFront = 0.0f;
        float pBack = 0.0f;
    };
    struct stViewSize {
        float pWidth = 0.0f;   // world units
        float pHeight = 0.0f;
        void mSetCurrent(float aOrthographicSize, float aAspectRatio) {
            pWidth = 2.0f * aOrthographicSize * aAspectRatio;
            pHeight = 2.0f * aOrthographicSize;
        }
    };

    static constexpr glm::vec3 cDEFAULT_POS{0.0f, 0.0f, -20.0f};
    bool pEnabled = false;
    tj::Transform* pTransform = nullptr;
    float pOffsetX = 0.0f;
    float pScaleHeight = 0.0f;
    int pChangeColorIdx = 0;
    stViewSize pViewSize;
    tj::Camera* pCamera = nullptr;
    stAperture pAperture;
    float pAR = 0.0f;  // aspect relative to the design screen's

    void mApplyQualitySettings();
    // Back to the default position, unturned.
    void mReset();

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;
};
