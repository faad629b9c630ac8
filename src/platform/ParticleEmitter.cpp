/*
 * Simulates short-lived sprites and turns the live ones into draw items. Attaching registers the
 * emitter with its world and seeds its own generator. After that, advance ages and moves the
 * living, walks the timeline and hands stretches of a cycle to emitSpan, which decides how many
 * are born and has spawn fill them in. Live particles fill the front of one array, oldest first,
 * and the array's size is the limit on births. Drawing only reads that state.
 */
#include "platform/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/World.h"

namespace tj {

namespace {

constexpr float kDegToRad = 0.017453292519943295f;
// A cycle shorter than this would make the loop below spin; treated as this.
constexpr double kMinDuration = 1e-3;
// Rate births are counted with a little slack so that 60 steps of 1/60 s at
// 10 per second give 10, not 9.
constexpr double kRateSlack = 1e-4;

}  // namespace

void ParticleEmitter::attached() {
    Renderer::attached();
    World& w = object().world();
    // Takes one number from the world's generator, so the order in which emitters are attached
    // decides their seeds in a seeded run.
    random_.setSeed(w.random().next());
    w.emitters_.push_back(this);
    // Whatever made it this frame has had its say by the next one; starting
    // then also keeps its clock in step with game time since its creation.
    startFrame_ = w.time().frameCount + 1;
}

void ParticleEmitter::detached() {
    World& w = object().world();
    // The slot is set to null and not erased, so the other entries keep their places; code that
    // walks this list has to expect nulls.
    std::replace(w.emitters_.begin(), w.emitters_.end(), this, static_cast<ParticleEmitter*>(nullptr));
    w.listsDirty_ = true;
    Renderer::detached();
}

// The array's size is the working limit, so a new maxParticles has no effect until this runs
// again, here or through play. Shrinking cuts off the end of the array, which drops the youngest
// particles.
void ParticleEmitter::reserve() {
    const size_t want = static_cast<size_t>(std::max(maxParticles, 0));
    if (particles_.size() != want) {
        particles_.resize(want);
        count_ = std::min(count_, want);
    }
}

void ParticleEmitter::play() {
    // Must be set before isPlaying is asked. Until then isPlaying answers with playOnAwake, and an
    // emitter waiting for its first frame would return here without ever starting.
    awake_ = true;
    if (isPlaying()) return;
    reserve();
    // Particles left from an earlier play are kept; only the clocks and the birth carry start
    // again.
    playing_ = true;
    cyclesDone_ = false;
    elapsed_ = 0.0;
    cycleTime_ = 0.0;
    rateCarry_ = 0.0;
}

void ParticleEmitter::stop() {
    // Also cancels a pending playOnAwake, so an emitter stopped before its first frame does not
    // start by itself.
    awake_ = true;
    playing_ = false;
}

void ParticleEmitter::clear() { count_ = 0; }

bool ParticleEmitter::isPlaying() const {
    // Made to play on awake counts as playing before its first frame too.
    if (!awake_) return playOnAwake;
    return playing_ && !cyclesDone_;
}

bool ParticleEmitter::isAlive() const { return isPlaying() || count_ > 0; }

void ParticleEmitter::advance(float dt) {
    if (dt <= 0.0f) return;  // time stands still
    if (object().world().time().frameCount < startFrame_) return;
    if (!awake_) {
        awake_ = true;
        if (playOnAwake) play();
    }

    // Age and move the living; the dead leave without disturbing the order
    // of the others.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    // Survivors are copied down over the dead in one pass; write never passes i, so no unread
    // particle is overwritten.
    size_t write = 0;
    for (size_t i = 0; i < count_; ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.life) continue;
        // With drag 2 and a step of 0.1 s, keep is 0.8. It is held at 0 or above so that strong
        // drag or a long step stops a particle and does not reverse it.
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position.x += p.velocity.x * dt;
        p.position.y += p.velocity.y * dt;
        p.rotation += p.angularVelocity * dt;
        particles_[write++] = p;
    }
    count_ = write;

    // Comes after the ageing, so particles finish their lives once births have ended. Births come
    // last, so a new particle first ages and moves in the next step.
    if (!playing_ || cyclesDone_) return;

    // With a delay of 0.5, going from 0.4 to 0.6 leaves 0.1 s for the cycle. While still inside
    // the delay the result is zero or negative and the loop does not run.
    const double before = elapsed_;
    elapsed_ += dt;
    // The part of this step after the delay.
    double remaining = elapsed_ - std::max(before, static_cast<double>(startDelay));
    const double cycle = std::max(static_cast<double>(duration), kMinDuration);
    // One step may cross the end of a cycle. With duration 1, cycleTime_ 0.9 and 0.3 s left, a
    // looping emitter covers 0.9 to 1.0 and then 0 to 0.2 of the next cycle.
    while (remaining > 0.0) {
        const double step = std::min(remaining, cycle - cycleTime_);
        emitSpan(cycleTime_, cycleTime_ + step);
        cycleTime_ += step;
        remaining -= step;
        if (cycleTime_ >= cycle) {
            if (!loop) {
                cyclesDone_ = true;
                break;
            }
            cycleTime_ = 0.0;
        }
    }
}

// Births within [from, to) of the current cycle.
void ParticleEmitter::emitSpan(double from, double to) {
    // Leaves before the carry grows, so no backlog of births builds up while emission is off;
    // bursts whose time passes meanwhile are skipped.
    if (!enableEmission) return;
    // The end is left out because the next span begins there, so a burst on the boundary fires
    // once. A burst's time must be below the cycle's length to fire.
    for (const Burst& b : bursts)
        if (b.count > 0 && b.time >= from && b.time < to) spawn(b.count);
    if (emissionRate > 0.0f) {
        // At 25 per second, a span of 0.1 s adds 2.5: two are born and 0.5 is kept, so the next
        // such span gives three.
        rateCarry_ += static_cast<double>(emissionRate) * (to - from);
        const double whole = std::floor(rateCarry_ + kRateSlack);
        if (whole >= 1.0) {
            rateCarry_ -= whole;
            spawn(static_cast<int>(whole));
        }
    }
}

void ParticleEmitter::spawn(int n) {
    if (n <= 0) return;
    const Transform& t = object().transform();
    // In world space only the position is taken, not the object's rotation or scale. In local
    // space the origin is zero and the model matrix places the particle when it is drawn.
    const glm::vec3 origin = worldSpace ? t.position() : glm::vec3(0.0f);
    for (int k = 0; k < n && count_ < particles_.size(); ++k) {
        // The slot may hold a dead particle's values, so every field has to be set below. The
        // order of the random draws matters too: changing it changes what a seeded run shows.
        Particle& p = particles_[count_++];
        p.age = 0.0f;
        // With startLifetime 2 and a spread of 0.5, lives fall between 1 and 2 seconds. The lower
        // bound keeps life above zero, since drawing divides by it.
        p.life = std::max(startLifetime * (1.0f - std::clamp(lifetimeSpread, 0.0f, 1.0f) * random_.value()), 1e-4f);
        float offsetX = 0.0f, offsetY = 0.0f;
        if (shapeRadius > 0.0f) {
            // Uniform over the disc, not bunched at its centre.
            const float r = shapeRadius * std::sqrt(random_.value());
            const float a = 6.2831853f * random_.value();
            offsetX = r * std::cos(a);
            offsetY = r * std::sin(a);
        }
        p.position = origin + glm::vec3(offsetX, offsetY, 0.0f);
        // The spread is centred on the direction: 90 with a spread of 60 gives angles from 60 to
        // 120 degrees.
        const float angle = (direction + spread * (random_.value() - 0.5f)) * kDegToRad;
        const float speed = startSpeed.lerp(random_.value());
        p.velocity = glm::vec2(std::cos(angle), std::sin(angle)) * speed;
        p.size = startSize.lerp(random_.value());
        p.rotation = startRotation.lerp(random_.value());
        p.angularVelocity = angularVelocity.lerp(random_.value());
        p.color = glm::mix(startColor, startColorAlt, random_.value());
    }
}

void ParticleEmitter::appendDrawItems(std::vector<DrawItem>& out, int layerRank) const {
    if (count_ == 0) return;
    const MaterialPropertyBlock& block = propertyBlock();
    const Texture* tex = texture.get();
    glm::vec4 tint(1.0f);
    // The property block overrides the emitter's texture, while its colour multiplies the
    // particles' colours.
    if (!block.empty()) {
        if (TextureRef t = block.getTexture("_MainTex")) tex = t.get();
        if (auto c = block.getColor("_Color")) tint = *c;
    }
    // An unloaded texture has no pixels left to draw.
    if (tex && tex->unloaded()) return;

    const glm::mat4 model = worldSpace ? glm::mat4(1.0f) : object().transform().localToWorld();
    static constexpr glm::vec2 kCorner[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    static constexpr glm::vec2 kUv[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    for (size_t i = 0; i < count_; ++i) {
        const Particle& p = particles_[i];
        const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
        const float side = p.size * (sizeOverLifeStart + (sizeOverLifeEnd - sizeOverLifeStart) * t);
        // The side length is folded into the cosine and sine, so the corner formula below turns
        // and scales at once. At rotation 0 and side 2, the first corner lies 1 left of and 1
        // below the particle.
        const float c = std::cos(p.rotation * kDegToRad) * side;
        const float s = std::sin(p.rotation * kDegToRad) * side;

        DrawItem& item = out.emplace_back();
        item.kind = DrawItem::Kind::Sprite;
        item.renderer = this;
        item.texture = tex;
        item.text = nullptr;
        item.color = p.color * glm::mix(colorOverLifeStart, colorOverLifeEnd, t) * tint;
        for (int k = 0; k < 4; ++k) {
            const glm::vec2 q = kCorner[k];
            const glm::vec4 local(p.position.x + q.x * c - q.y * s, p.position.y + q.x * s + q.y * c, p.position.z, 1.0f);
            item.corners[k] = glm::vec3(model * local);
            item.uv[k] = kUv[k];
        }
        item.model = model;
        item.layerRank = layerRank;
        item.order = sortingOrder;
        item.z = item.corners[0].z;
        // The same number for all of this emitter's items, so their birth order shows only in
        // their order within out.
        item.sequence = creationSequence();
    }
}

}  // namespace tj
