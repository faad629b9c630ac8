#pragma once
// The in-game display drawn over the board while a game runs: a top bar,
// the attempt number of the game, and one button — named the pause button,
// it restarts the game. Made from "HUD" at every game start and destroyed
// at the teardown. It is seen through the menu camera and placed from that
// camera's edges: at its start, and again whenever the screen changes size.
//
// Beside the attempt it shows the pegs left; with the assists on, whether a
// win is still possible (a sign by the pegs), and under the bar's buttons
// an undo and a hint button. The row of entries shrinks to fit between the
// left edge and the bar's buttons on narrow screens.

#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/Script.h"
#include "platform/Texture.h"
#include "util/clButton.h"

namespace tj {
class Camera;
class SpriteRenderer;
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

    // The pegs left, and the sign of whether a win is still possible beside
    // its number (template data).
    clEntry pPegs;
    tj::SpriteRenderer* pSign = nullptr;
    tj::TextureRef pSignCanWin;
    tj::TextureRef pSignNoWin;
    bool pCanWin = true;  // what the sign shows
    // The assists' buttons and the notice that no winning jump is left
    // (template data).
    clBtPause pBtUndo;
    clBtPause pBtHint;
    tj::SceneObject* pNotice = nullptr;
    float pNoticeTime = 0.0f;  // seconds the notice has left
    int32_t pHintSeen = 0;     // the engine's last hint shown

    // Layout of the additions (template data): the row of entries ends this
    // far from the right edge (clear of the bar's buttons), with this gap
    // between its entries; the assists' buttons stand in slots under the
    // bar's buttons, the first under the restart button, measured from the
    // right edge (y: on a plain screen, then on a notched one).
    float cROW_END = -1.91f;
    float cENTRY_GAP = 0.32f;
    glm::vec2 cOFFSET_ASSIST_SLOT{-0.47f, 3.3f};
    float cASSIST_SLOT_NOTCHED_Y = 4.15f;
    float cASSIST_SLOT_STEP = 0.95f;
    glm::vec2 cOFFSET_NOTICE{0.0f, 0.95f};  // from the bottom edge
    static constexpr float cNOTICE_TIME = 2.5f;
    static constexpr const char* cNOTICE_NO_WIN = "No winning jump left";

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
    void mBtnUndo(clButton::enControlState aState);
    void mBtnHint(clButton::enControlState aState);
    // Shows the board's pegs, the sign and the undo button's state, and the
    // notice after a hint that found nothing; every frame, the last one
    // staying on after the game ends.
    void mShowBoard();

    // About how wide a text of this line height is drawn, never less:
    // the row is fitted with it.
    static float mTextWidth(const std::string& aText, float aLineHeight);

private:
    // Shrinks the entries' row to fit between the left edge and cROW_END.
    void mFitRow();
};
