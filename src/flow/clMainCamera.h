#pragma once
// The game camera: shows the board. It registers itself in the registry,
// asks for the game's frame rate and quality, and fits its height to the
// screen's shape before its first frame. When the screen changes size (a
// window resized, a phone turned, a browser's address bar shown or hidden)
// it fits both cameras again and has the board and the in-game display
// placed again, as a game started at that size would place them.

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
    glm::ivec2 pScreenSize{0};  // the screen the cameras were last fitted to

    void mApplyQualitySettings();
    // Back to the default position, unturned.
    void mReset();
    // Fits the height and the view sizes to the screen's shape.
    void mSetViewSize();
    // The screen changed size: both cameras, then the board and the
    // display of a game in progress.
    void mScreenChanged();

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;

private:
    float pSceneSize = 0.0f;    // the scene's own height, kept on the narrowest screens
    float pLoggedAspect = 0.0f;
};
