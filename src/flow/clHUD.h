#pragma once
// The in-game display drawn over the board while a game runs: a top bar,
// the attempt number of the game, and one button — named the pause button,
// it restarts the game. Made from "HUD" at every game start and destroyed
// at the teardown. It is seen through the menu camera and placed from that
// camera's edges: at its start, and again whenever the screen changes size.

#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/Script.h"
#include "util/clButton.h"

namespace tj {
class Camera;
class TextLabel;
class Transform;
}  // namespace tj

class clHUD : public tj::Script {
public:
    enum class enAligment { Null = 0, Left = 1, Right = 2, Top = 3, Bottom = 4 };

    struct clEntry {
        tj::Transform* pTransform = nullptr;
        tj::TextLabel* pCaption = nullptr;
        tj::TextLabel* pValue = nullptr;
        int32_t pNumber = 0;
    };
    struct clBtPause {
        tj::Transform* pTransform = nullptr;
        clButton* pScript = nullptr;
    };

    glm::vec2 cOFFSET_SCORE{0.18f, 4.45f};
    glm::vec2 cOFFSET_BTN_PAUSE{-0.47f, 4.45f};
    bool pEnabled = false;
    tj::Camera* pCamera = nullptr;
    clEntry pScore;
    tj::SceneObject* pBar = nullptr;
    clBtPause pBtPause;
    // Called after every placing, for what the template adds to the bar.
    std::vector<std::function<void(clHUD&)>> pOnPlaced;

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;
    void onUpdate() override;

    // A world position measured from the edge named by aAligment of the
    // camera that draws the display.
    glm::vec2 mAlign(glm::vec2 aOffset, enAligment aAligment) const;
    // Puts the bar, the entry and the button in their places on this
    // screen (higher on a notched one).
    void mPlace();
    void mEnabled(bool aEnabled) { pEnabled = aEnabled; }
    void mUpdateValues();
    void mBtnPause(clButton::enControlState aState);
};
