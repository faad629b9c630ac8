#pragma once
// The time base of the menu animators: turns frame time into a value that
// rises 0 -> 1, holds, falls 1 -> 0, holds and rises again, after an
// optional start delay. A plain object owned by the animator that made it.
//
// Menu animations keep moving while the game is paused (time scale 0): they
// then advance a fixed step per frame instead of the stopped game time.

class clInterpolator {
public:
    // Results of process().
    static constexpr int INTERPOLATING = 0;
    static constexpr int DIR_CHANGED = 1;
    static constexpr int COMPLETED = 2;
    // Run states.
    static constexpr int STATE_PAUSED = 0;
    static constexpr int STATE_RUNNING = 1;

    // Frame step of menu animations while the time scale is 0.
    static constexpr float PAUSED_FRAME_TIME = 0.016f;

    float interpolationTime = 1.0f;  // seconds per leg
    float internalInterpolationCurrentValue = 0.0f;
    float waveDelay = 0.0f;       // hold at each end, seconds
    float waveStartDelay = 0.0f;  // wait before the first leg, seconds
    int waveState = 0;            // 0 start delay, 1 moving, 2 holding
    float waveElapsedTime = 0.0f;
    int currentState = STATE_RUNNING;
    float currentIntepolationValue = 0.0f;  // the output the animators read
    float waveDirection = 1.0f;

    clInterpolator() = default;
    clInterpolator(float interpolationTime_, float waveDelay_, float waveStartDelay_);

    // Advances by one frame; answers INTERPOLATING, DIR_CHANGED (the top was
    // reached in this call) or COMPLETED (the bottom was reached).
    int process();
    // Real seconds until process() changes the value again: 0 while it
    // moves, or while game time stands still (a paused frame then counts
    // PAUSED_FRAME_TIME); the rest of a delay or hold otherwise.
    double dueIn() const;
    void reset();
    void pause() { currentState = STATE_PAUSED; }
    void start() { currentState = STATE_RUNNING; }
    void updateParameters(float interpolationTime_, float waveDelay_, float waveStartDelay_);
    void setElapsedTime(float t) { waveElapsedTime = t; }
    float getElapsedTime() const { return waveElapsedTime; }
    // The output follows at the next process().
    void setInterpolationValue(float v) { internalInterpolationCurrentValue = v; }

    // The frame time every menu animation uses: the frame's (scaled) delta
    // time, or PAUSED_FRAME_TIME while the time scale is 0.
    static float frameTime();

    // Easing curves for x in 0..1. They use 3.14 rather than pi, so the
    // cosine curves stop just short of their ends.
    static float LinearToSquareInterpolation(float x);
    static float LinearToSquareInvertedInterpolation(float x);
    static float LinearToCosDoubleCycleInterpolation(float x);
    static float LinearToCosInterpolation(float x);
    static float LinearToCosInvertedInterpolation(float x);
};
