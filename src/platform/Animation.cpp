/*
 * Plays one clip at a time by sampling its key tracks and writing the results into the object's
 * local transform. Adding a clip sorts its keys, which sampling relies on; starting one stores its
 * index and resets the clock that advancing moves on. A track without keys leaves its part of the
 * transform alone.
 */
#include "platform/Animation.h"

#include <algorithm>
#include <cmath>

#include "platform/SceneObject.h"
#include "platform/World.h"

namespace tj {

void Animation::attached() { world().animations_.push_back(this); }

void Animation::detached() {
    auto& list = world().animations_;
    // The slot is nulled, not erased, so the other entries keep their places; code walking the
    // list must skip nulls.
    std::replace(list.begin(), list.end(), this, static_cast<Animation*>(nullptr));
    world().listsDirty_ = true;
}

void Animation::addClip(Clip c) {
    for (auto* track : {&c.position, &c.scale, &c.rotationZ})
        std::stable_sort(track->begin(), track->end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    clips_.push_back(std::move(c));
}

const Animation::Clip* Animation::clip(std::string_view name) const {
    for (const Clip& c : clips_)
        if (c.name == name) return &c;
    return nullptr;
}

bool Animation::play(std::string_view name) {
    for (size_t i = 0; i < clips_.size(); ++i) {
        if (clips_[i].name != name) continue;
        playing_ = static_cast<int>(i);
        time_ = 0.0f;
        // Poses the object at time 0 at once; a non-looping clip of length 0 also finishes here.
        advance(0.0f);
        return true;
    }
    return false;
}

void Animation::stop() { playing_ = -1; }

bool Animation::isPlaying(std::string_view name) const {
    return playing_ >= 0 && clips_[static_cast<size_t>(playing_)].name == name;
}

glm::vec3 Animation::sample(const std::vector<Key>& keys, float t) {
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The early returns guarantee both neighbours: with keys at 0 and 2 and t = 0.5, hi is the key
    // at 2 and f is 0.25.
    auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    auto lo = hi - 1;
    const float span = hi->time - lo->time;
    const float f = span > 0.0f ? (t - lo->time) / span : 1.0f;
    return glm::mix(lo->value, hi->value, f);
}

void Animation::advance(float dt) {
    if (playing_ < 0) return;
    const Clip& c = clips_[static_cast<size_t>(playing_)];
    time_ += dt;
    float t = time_;
    bool finished = false;
    if (c.loop && c.length > 0.0f) {
        t = std::fmod(time_, c.length);
    } else if (time_ >= c.length) {
        // An overshooting step still writes the pose at the clip's length before playing_ is
        // cleared.
        t = c.length;
        finished = true;
    }
    Transform& tr = transform();
    if (!c.position.empty()) tr.localPosition = sample(c.position, t);
    if (!c.scale.empty()) tr.localScale = sample(c.scale, t);
    if (!c.rotationZ.empty()) {
        glm::vec3 e = tr.localEulerAngles();
        e.z = sample(c.rotationZ, t).z;
        tr.setLocalEulerAngles(e);
    }
    if (finished) playing_ = -1;
}

}  // namespace tj
