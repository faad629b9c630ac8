/*
 * Times emitters by the game clock and, where autoDestruct is set, removes an effect's object once
 * no entry is left alive. Init notes an estimated end for each entry, and Process checks it every
 * late update, switching emission off when the time has come. Either KillLoop puts a new end in
 * its place, counted from the moment of the call.
 */
#include "core/clParticleSystem.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace {

float mNow() { return static_cast<float>(tj::world().time().time); }

}  // namespace

// Allows for a particle born just as the cycle ends: with duration 1, lifetime 0.5 and no delay,
// the end is 1.5 seconds from now.
float clParticleData::mEstimatedEnd(const tj::ParticleEmitter& aEmitter) const {
    return mNow() + aEmitter.duration + aEmitter.startLifetime + aEmitter.startDelay;
}

void clParticleData::Init() {
    taggedForDestruction = false;
    forceTimeToLive = false;
    isDead = false;
    tj::ParticleEmitter* emitter = particleSystem.get();
    if (!emitter) {
        isDead = true;
        tj::logLine("Warning: No Particle System Attached! System Disabled.");
        return;
    }
    estimatedAutoDestructLifeTime = mEstimatedEnd(*emitter);
}

bool clParticleData::Process() {
    if (isDead) return false;
    tj::ParticleEmitter* emitter = particleSystem.get();
    if (!emitter) {
        isDead = true;
        return false;
    }
    const float now = mNow();
    bool dying;
    if (forceTimeToLive) {
        dying = now >= deathTagTimeStamp + lifeTime;
    } else {
        // Without autoDestruct an entry stays alive until a kill is requested, and so keeps the
        // effect's object in the scene.
        if (!autoDestruct) return true;
        dying = estimatedAutoDestructLifeTime < now;
    }
    if (!dying) return true;
    isDead = true;
    emitter->enableEmission = false;
    return false;
}

void clParticleData::KillLoop() {
    tj::ParticleEmitter* emitter = particleSystem.get();
    // The first kill wins: a later one, timed or not, changes nothing.
    if (taggedForDestruction || !emitter) return;
    taggedForDestruction = true;
    emitter->loop = false;
    emitter->emissionRate = 0.0f;
    estimatedAutoDestructLifeTime = mEstimatedEnd(*emitter);
    // An entry that had no end of its own now gets one, at the new estimate.
    autoDestruct = true;
}

void clParticleData::KillLoop(float timeToLive) {
    tj::ParticleEmitter* emitter = particleSystem.get();
    if (taggedForDestruction || !emitter) return;
    taggedForDestruction = true;
    lifeTime = timeToLive;
    deathTagTimeStamp = mNow();
    forceTimeToLive = true;
    emitter->loop = false;
    emitter->emissionRate = 0.0f;
    autoDestruct = true;
}

void clAutoDestructParticleSystem::KillLoop() {
    for (clParticleData& entry : particles) entry.KillLoop();
}

void clAutoDestructParticleSystem::KillLoop(float timeToLive) {
    for (clParticleData& entry : particles) entry.KillLoop(timeToLive);
}

void clAutoDestructParticleSystem::onCreate() {
    for (clParticleData& entry : particles) entry.Init();
    if (!overrideLayer) return;
    for (clParticleData& entry : particles)
        if (tj::ParticleEmitter* emitter = entry.particleSystem.get()) emitter->setSortingLayerName(sortingLayerName);
}

void clAutoDestructParticleSystem::onLateUpdate() {
    bool anyAlive = false;
    // Every entry, every frame: each one notices its own end.
    for (clParticleData& entry : particles)
        if (entry.Process()) anyAlive = true;
    // An effect with an empty list has nothing alive and goes at its first late update.
    if (autoDestruct && !anyAlive) world().destroy(&object());
}
