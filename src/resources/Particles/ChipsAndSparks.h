#pragma once
// What the board's two effects are made of: a burst of wood chips that
// tumble and fall with quick sparks over them, drawn over the board and its
// pegs, that removes itself once played. The taken peg's is one short
// burst; the victory's throws more, higher, in three waves.

#include <vector>

#include "platform/ParticleEmitter.h"

namespace tj {
class SceneObject;
}

namespace particles {

struct stChipsAndSparks {
    std::vector<tj::ParticleEmitter::Burst> chipBursts;
    std::vector<tj::ParticleEmitter::Burst> sparkBursts;
    float duration = 0.1f;            // seconds the emitters burst for
    glm::vec2 chipSpeed{2.2f, 4.6f};  // world units a second
    glm::vec2 sparkSpeed{3.0f, 6.0f};
    float chipLifetime = 0.6f;
    float sparkLifetime = 0.4f;
    float chipSpread = 300.0f;  // degrees around straight up
    glm::vec2 chipSize{0.24f, 0.42f};  // world units
    glm::vec2 sparkSize{0.30f, 0.50f};
};

void mBuildChipsAndSparks(tj::SceneObject& aRoot, const stChipsAndSparks& aLook);

}  // namespace particles
