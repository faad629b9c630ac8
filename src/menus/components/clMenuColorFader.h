#pragma once
// Animates the colour of a sprite or of a text label between a faded-out
// and a faded-in colour: all four channels, or alpha alone with the
// faded-in colour's red, green and blue. The template's initial state
// decides whether it moves on its first frame.

#include <glm/glm.hpp>

#include "menus/components/clInterpolator.h"
#include "platform/Handle.h"
#include "platform/Render.h"
#include "platform/Script.h"

class clMenuColorFader : public tj::Script {
public:
    enum STATE { STATE_FADE_IN = 0, STATE_IDLE = 1, STATE_FADE_OUT = 2 };
    enum STYLE { STYLE_DEFAULT = 0, STYLE_LOOP = 1, STYLE_LOOP_ONCE = 2 };

    STATE initialState = STATE_FADE_IN;
    STYLE style = STYLE_DEFAULT;
    STATE currentState = STATE_FADE_IN;
    tj::Weak<tj::SpriteRenderer> fadeSprite;  // own sprite when unset
    tj::Weak<tj::TextLabel> textObject;       // own text label when unset
    glm::vec4 fadedOutColor{1.0f, 1.0f, 1.0f, 0.0f};
    glm::vec4 fadedInColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool lerpRgb = false;
    // Read once, when the object is made: the interpolator keeps it.
    float interpolationTime = 1.0f;
    clInterpolator interpolator;
    int loopCount = 0;
    bool targetIsSprite = true;

    // Editor requests: each runs once and clears itself.
    bool DEBUG_FADE_OUT_REQUEST = false;
    bool DEBUG_FADE_IN_REQUEST = false;

    void FadeIn(bool bypassLoopCountReset);
    void FadeOut(bool bypassLoopCountReset);
    // Write a colour at once; a fade under way writes over it next frame.
    void SetFadedIn();
    void SetFadedOut();
    bool IsIdle() const;

    void onCreate() override;
    void onUpdate() override;
    double dueIn() const override;

private:
    void writeColor(const glm::vec4& color);
    void fadeStep(const glm::vec4& from, const glm::vec4& to);
};
