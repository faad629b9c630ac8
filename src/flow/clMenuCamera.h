#pragma once
// The menu camera: shows screens and popups. It registers itself in the
// registry and, before its first frame, detects a tall notched phone screen
// from the game camera's shape; the flag moves a few menu objects out of the
// notch's way. The game camera has it measure again when the screen
// changes size.

#include "platform/Camera.h"
#include "platform/Script.h"
#include "platform/Transform.h"

class clMenuCamera : public tj::Script {
public:
    enum class enAR { Square = 0, Wide = 1 };
    struct stViewSizeInfo {
        float pWidth = 0.0f;
        float pHeight = 0.0f;
    };

    // Set while the screen has a notched phone's shape.
    static inline bool isIphoneX = false;

    bool pEnabled = false;
    tj::Transform* pTransform = nullptr;
    tj::Camera* pCamera = nullptr;
    stViewSizeInfo pViewSize;
    enAR pAR = enAR::Square;

    // The view size and the notch test, from the scene's own height.
    void mSetViewSize();

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

private:
    float pSceneSize = 0.0f;
    bool pMeasured = false;
};
