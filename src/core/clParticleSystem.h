#pragma once
// Fire-and-forget particle effects. An effect object carries
// clAutoDestructParticleSystem, which watches the effect's emitters through
// clParticleData entries and destroys the object once all of them have
// finished, so whoever makes an effect never has to clean it up.

#include <string>
#include <vector>

#include "platform/Handle.h"
#include "platform/ParticleEmitter.h"
#include "platform/Script.h"

// One watched emitter.
class clParticleData {
public:
    tj::Weak<tj::ParticleEmitter> particleSystem;  // may be absent
    bool autoDestruct = true;                      // stops by itself at its estimated end
    float lifeTime = 0.0f;                         // life granted by a timed kill
    float deathTagTimeStamp = 0.0f;                // game time of a timed kill
    bool taggedForDestruction = false;             // a kill has been requested
    bool forceTimeToLive = false;                  // the timed kill decides, not the estimate
    bool isDead = false;
    float estimatedAutoDestructLifeTime = 0.0f;    // game time it is taken to be finished

    void Init();
    // True while the emitter is alive.
    bool Process();
    // Stops the emitter's loop; it ends after one more of its cycles.
    void KillLoop();
    // Stops the emitter's loop; it ends `timeToLive` seconds from now.
    void KillLoop(float timeToLive);

private:
    float mEstimatedEnd(const tj::ParticleEmitter& aEmitter) const;
};

class clAutoDestructParticleSystem : public tj::Script {
public:
    bool autoDestruct = true;   // destroy the object once every entry has finished
    bool overrideLayer = false;
    std::string sortingLayerName;
    std::vector<clParticleData> particles;

    void KillLoop();
    void KillLoop(float timeToLive);

    void onCreate() override;
    void onLateUpdate() override;
};
