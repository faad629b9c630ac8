// "Playfield": the playfield with its two folders, one for pegs and one for
// particle effects.

#include "core/clPlayfield.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

TJ_TEMPLATE("Playfield", root) {
    tj::World& world = root.world();
    tj::SceneObject& balls = world.createObject("Balls", &root);
    tj::SceneObject& particles = world.createObject("Particles", &root);
    auto& playfield = root.addComponent<clPlayfield>();
    playfield.pFolder.pBalls = &balls.transform();
    playfield.pFolder.pParticles = &particles.transform();
}
