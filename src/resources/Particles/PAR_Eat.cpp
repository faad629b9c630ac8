// "Particles/PAR_Eat": where a jumped peg is taken off the board, a short
// burst of wood chips that tumble and fall, with a few quick sparks over
// them. It removes itself once it has played (about 0.7 s).

#include "core/clParticleSystem.h"
#include "platform/ParticleEmitter.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

TJ_TEMPLATE("Particles/PAR_Eat", root) {
    tj::World& world = root.world();

    tj::SceneObject& chipsObject = world.createObject("Chips", &root);
    auto& chips = chipsObject.addComponent<tj::ParticleEmitter>();
    chips.texture = world.resources().loadTexture("Textures/chip");
    chips.duration = 0.1f;
    chips.emissionRate = 0.0f;
    chips.bursts = {{0.0f, 16}, {0.04f, 6}};
    chips.maxParticles = 24;
    chips.startLifetime = 0.6f;
    chips.lifetimeSpread = 0.35f;
    chips.startSpeed = {2.2f, 4.6f};
    chips.direction = 90.0f;
    chips.spread = 300.0f;  // mostly up and out, a few straight down
    chips.shapeRadius = 0.2f;
    chips.startSize = {0.24f, 0.42f};
    chips.startRotation = {0.0f, 360.0f};
    chips.angularVelocity = {-720.0f, 720.0f};
    chips.startColor = {1.0f, 0.88f, 0.66f, 1.0f};      // pale fresh-cut wood
    chips.startColorAlt = {0.86f, 0.64f, 0.40f, 1.0f};  // darker grain
    chips.gravity = {0.0f, -9.0f};
    chips.drag = 1.2f;
    chips.sizeOverLifeStart = 1.0f;
    chips.sizeOverLifeEnd = 0.7f;
    chips.colorOverLifeStart = {1.0f, 1.0f, 1.0f, 1.0f};
    chips.colorOverLifeEnd = {1.0f, 1.0f, 1.0f, 0.0f};

    tj::SceneObject& sparksObject = world.createObject("Sparks", &root);
    auto& sparks = sparksObject.addComponent<tj::ParticleEmitter>();
    sparks.texture = world.resources().loadTexture("Textures/spark");
    sparks.duration = 0.1f;
    sparks.emissionRate = 0.0f;
    sparks.bursts = {{0.0f, 8}};
    sparks.maxParticles = 10;
    sparks.startLifetime = 0.4f;
    sparks.lifetimeSpread = 0.4f;
    sparks.startSpeed = {3.0f, 6.0f};
    sparks.spread = 360.0f;
    sparks.startSize = {0.30f, 0.50f};
    sparks.startColor = {1.0f, 0.95f, 0.75f, 1.0f};
    sparks.startColorAlt = {1.0f, 0.78f, 0.40f, 1.0f};
    sparks.gravity = {0.0f, -2.0f};
    sparks.drag = 4.0f;  // a quick flash outwards that stalls
    sparks.sizeOverLifeStart = 1.0f;
    sparks.sizeOverLifeEnd = 0.3f;
    sparks.colorOverLifeStart = {1.0f, 1.0f, 1.0f, 1.0f};
    sparks.colorOverLifeEnd = {1.0f, 0.6f, 0.3f, 0.0f};
    sparks.sortingOrder = 1;  // over the chips
    chips.reserve();
    sparks.reserve();

    auto& effect = root.addComponent<clAutoDestructParticleSystem>();
    // Over the board and its pegs, whatever orders they use.
    effect.overrideLayer = true;
    effect.sortingLayerName = "Effects";
    clParticleData chipsEntry;
    chipsEntry.particleSystem = &chips;
    clParticleData sparksEntry;
    sparksEntry.particleSystem = &sparks;
    effect.particles = {chipsEntry, sparksEntry};
}
