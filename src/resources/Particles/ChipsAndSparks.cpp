/*
 * Builds a two-emitter effect under the object it is given, with the differences between one
 * effect and another coming from stChipsAndSparks. A child object is made for the chips and
 * another for the sparks; the look supplies their bursts, speeds, lifetimes and sizes, while
 * colours, gravity and drag are fixed here. Both emitters are then listed in a
 * clAutoDestructParticleSystem on the root, which ties them together as one effect.
 */
#include "resources/Particles/ChipsAndSparks.h"

#include <algorithm>

#include "core/clParticleSystem.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace particles {

namespace {

// Sums the particles of all bursts, whatever their times; an empty list gives 0.
int total(const std::vector<tj::ParticleEmitter::Burst>& aBursts) {
    int n = 0;
    for (const auto& b : aBursts) n += b.count;
    return n;
}

}  // namespace

void mBuildChipsAndSparks(tj::SceneObject& aRoot, const stChipsAndSparks& aLook) {
    tj::World& world = aRoot.world();

    tj::SceneObject& chipsObject = world.createObject("Chips", &aRoot);
    auto& chips = chipsObject.addComponent<tj::ParticleEmitter>();
    chips.texture = world.resources().loadTexture("Textures/chip");
    chips.duration = aLook.duration;
    // No steady stream: the particles come from the bursts alone.
    chips.emissionRate = 0.0f;
    chips.bursts = aLook.chipBursts;
    // Room for all bursts alive at once plus two spare: bursts of 16 and 6 give 22, so the limit
    // is 24.
    chips.maxParticles = std::max(1, total(aLook.chipBursts) + 2);
    chips.startLifetime = aLook.chipLifetime;
    chips.lifetimeSpread = 0.35f;
    chips.startSpeed = {aLook.chipSpeed.x, aLook.chipSpeed.y};
    chips.direction = 90.0f;
    chips.spread = aLook.chipSpread;  // mostly up and out, a few straight down
    chips.shapeRadius = 0.2f;
    chips.startSize = {aLook.chipSize.x, aLook.chipSize.y};
    chips.startRotation = {0.0f, 360.0f};
    chips.angularVelocity = {-720.0f, 720.0f};
    chips.startColor = {1.0f, 0.88f, 0.66f, 1.0f};      // pale fresh-cut wood
    chips.startColorAlt = {0.86f, 0.64f, 0.40f, 1.0f};  // darker grain
    chips.gravity = {0.0f, -9.0f};
    chips.drag = 1.2f;
    chips.sizeOverLifeStart = 1.0f;
    chips.sizeOverLifeEnd = 0.7f;
    chips.colorOverLifeStart = {1.0f, 1.0f, 1.0f, 1.0f};
    // Alpha ends at 0, so a chip fades out instead of vanishing while still at 70% of its size.
    chips.colorOverLifeEnd = {1.0f, 1.0f, 1.0f, 0.0f};

    tj::SceneObject& sparksObject = world.createObject("Sparks", &aRoot);
    auto& sparks = sparksObject.addComponent<tj::ParticleEmitter>();
    sparks.texture = world.resources().loadTexture("Textures/spark");
    sparks.duration = aLook.duration;
    sparks.emissionRate = 0.0f;
    sparks.bursts = aLook.sparkBursts;
    sparks.maxParticles = std::max(1, total(aLook.sparkBursts) + 2);
    sparks.startLifetime = aLook.sparkLifetime;
    sparks.lifetimeSpread = 0.4f;
    sparks.startSpeed = {aLook.sparkSpeed.x, aLook.sparkSpeed.y};
    // A full circle, so no direction has to be set as it is for the chips.
    sparks.spread = 360.0f;
    sparks.startSize = {aLook.sparkSize.x, aLook.sparkSize.y};
    sparks.startColor = {1.0f, 0.95f, 0.75f, 1.0f};
    sparks.startColorAlt = {1.0f, 0.78f, 0.40f, 1.0f};
    sparks.gravity = {0.0f, -2.0f};
    sparks.drag = 4.0f;  // a quick flash outwards that stalls
    sparks.sizeOverLifeStart = 1.0f;
    sparks.sizeOverLifeEnd = 0.3f;
    sparks.colorOverLifeStart = {1.0f, 1.0f, 1.0f, 1.0f};
    sparks.colorOverLifeEnd = {1.0f, 0.6f, 0.3f, 0.0f};
    sparks.sortingOrder = 1;  // over the chips
    // Called once maxParticles and the bursts of both emitters are set.
    chips.reserve();
    sparks.reserve();

    auto& effect = aRoot.addComponent<clAutoDestructParticleSystem>();
    // Over the board and its pegs, whatever orders they use.
    effect.overrideLayer = true;
    effect.sortingLayerName = "Effects";
    // The entries hold plain pointers to emitters that sit on child objects of aRoot.
    clParticleData chipsEntry;
    chipsEntry.particleSystem = &chips;
    clParticleData sparksEntry;
    sparksEntry.particleSystem = &sparks;
    effect.particles = {chipsEntry, sparksEntry};
}

}  // namespace particles
