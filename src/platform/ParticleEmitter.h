#pragma once
// Particle emitters: small sprite effects (bursts of chips, sparks, glows)
// simulated in game time and drawn as one sprite per live particle.
//
// An emitter is a renderer: its sorting layer and order place its particles
// among the other renderers, and its particles keep their birth order among
// themselves. The World advances every emitter once a frame, right after the
// animations; at time scale 0 nothing moves or ages.
//
// Timeline of one play: `startDelay`, then cycles of `duration` seconds
// (one, or endless with `loop`). During a cycle particles are born at
// `emissionRate` per second and in `bursts` at given times of the cycle,
// while `enableEmission` is on. A particle lives `startLifetime` seconds
// (shortened by up to `lifetimeSpread` of it, at random), so everything an
// emitter makes is gone at startDelay + duration + startLifetime.
//
// Storage for `maxParticles` is taken when the emitter first plays; births
// beyond it are dropped, and nothing is allocated while it runs. Randomness
// comes from the emitter's own generator, seeded from the world's at
// creation, so a seeded run repeats exactly.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/Texture.h"

namespace tj {

class ParticleEmitter : public Renderer {
public:
    ParticleEmitter() : Renderer(Kind::Particles) {}

    // A value picked uniformly between min and max for each particle.
    struct Range {
        float min = 0.0f;
        float max = 0.0f;
        float lerp(float t) const { return min + (max - min) * t; }
    };
    struct Burst {
        float time = 0.0f;  // seconds into the cycle
        int count = 0;
    };

    // --- timeline
    float duration = 1.0f;      // seconds of one cycle
    bool loop = false;          // cycles repeat until stopped
    float startDelay = 0.0f;    // seconds before the first cycle
    bool playOnAwake = true;    // plays from the first frame after its creation

    // --- births
    bool enableEmission = true;   // off: no births (live particles go on)
    float emissionRate = 10.0f;   // particles per second
    std::vector<Burst> bursts;    // once per cycle each
    int maxParticles = 64;

    // --- each particle at birth
    float startLifetime = 1.0f;   // seconds; the longest a particle lives
    float lifetimeSpread = 0.0f;  // 0..1: lives between (1 - spread) and 1 of it
    Range startSpeed{1.0f, 1.0f};           // world units per second
    float direction = 90.0f;                // degrees; 0 is +x, 90 is up
    float spread = 0.0f;                    // degrees of the cone around it; 360: all round
    float shapeRadius = 0.0f;               // born anywhere in this disc
    Range startSize{0.1f, 0.1f};            // world units (quad side)
    Range startRotation{0.0f, 0.0f};        // degrees
    Range angularVelocity{0.0f, 0.0f};      // degrees per second
    glm::vec4 startColor{1.0f};             // a particle's colour lies between
    glm::vec4 startColorAlt{1.0f};          // these two

    // --- over a particle's life
    glm::vec2 gravity{0.0f};      // units per second², in the particles' space
    float drag = 0.0f;            // share of speed lost per second
    float sizeOverLifeStart = 1.0f;  // size multiplier at birth ...
    float sizeOverLifeEnd = 1.0f;    // ... and at death
    glm::vec4 colorOverLifeStart{1.0f};                    // colour multiplier at birth ...
    glm::vec4 colorOverLifeEnd{1.0f, 1.0f, 1.0f, 1.0f};   // ... and at death (alpha 0 fades out)

    // --- drawing
    TextureRef texture;   // null: flat squares of the particle's colour
    // World space: particles stay where they were born when the emitter
    // moves. Local: they follow it (and its scale and rotation).
    bool worldSpace = true;

    // --- control
    // Starts a new play (delay, then cycles) unless one is under way.
    void play();
    // No more births; live particles finish their lives.
    void stop();
    // Removes every live particle.
    void clear();
    // Playing and not past its last cycle.
    bool isPlaying() const;
    // Playing, or some particle still alive.
    bool isAlive() const;
    // Alive, or about to play on its own: it changes at every step.
    bool needsFrames() const { return isAlive() || (!awake_ && playOnAwake); }
    int particleCount() const { return static_cast<int>(count_); }
    // Takes the storage for maxParticles now, so that an effect built in one
    // frame does not allocate again when it starts to play in the next.
    void reserve();
    // Seconds since the current play began (delay included).
    float playTime() const { return static_cast<float>(elapsed_); }

    // Frame step: ages, moves and bears particles over `dt` seconds.
    void advance(float dt);

    // Drawing: one sprite item per live particle, oldest first, appended to
    // `out` (whose storage is reused frame to frame).
    void appendDrawItems(std::vector<DrawItem>& out, int layerRank) const;

    // One live particle, for tests and tools.
    struct Particle {
        glm::vec3 position{0.0f};  // world or local, see worldSpace
        glm::vec2 velocity{0.0f};
        glm::vec4 color{1.0f};
        float age = 0.0f;
        float life = 1.0f;
        float size = 0.1f;
        float rotation = 0.0f;         // degrees
        float angularVelocity = 0.0f;  // degrees per second
    };
    const Particle& particle(int i) const { return particles_[static_cast<size_t>(i)]; }

protected:
    void attached() override;
    void detached() override;

private:
    void emitSpan(double from, double to);
    void spawn(int n);

    std::vector<Particle> particles_;  // first count_ are live, oldest first
    size_t count_ = 0;
    Random random_;
    bool awake_ = false;        // playOnAwake has been looked at
    uint64_t startFrame_ = 0;   // first frame it may run
    bool playing_ = false;
    bool cyclesDone_ = false;
    double elapsed_ = 0.0;     // since play (delay included)
    double cycleTime_ = 0.0;   // within the current cycle
    double rateCarry_ = 0.0;   // fractional births carried to the next step
};

}  // namespace tj
