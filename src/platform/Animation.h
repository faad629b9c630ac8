#pragma once
// Keyframed animation of an object's local transform: named clips with
// position, scale and z-rotation tracks, played in game time. The World
// advances every playing animation after the update pass.

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Component.h"

namespace tj {

class Animation : public Component {
public:
    struct Key {
        float time = 0.0f;
        glm::vec3 value{0.0f};
    };
    struct Clip {
        std::string name;
        float length = 0.0f;  // seconds; a looping clip wraps at its length
        bool loop = false;
        std::vector<Key> position;   // local position
        std::vector<Key> scale;      // local scale
        std::vector<Key> rotationZ;  // degrees about z in value.z
    };

    void addClip(Clip clip);
    const Clip* clip(std::string_view name) const;
    // Starts the clip from its beginning; false when there is no such clip.
    bool play(std::string_view name);
    void stop();
    bool isPlaying() const { return playing_ >= 0; }
    bool isPlaying(std::string_view name) const;
    float playTime() const { return time_; }

    // Advances by `dt` seconds and writes the tracks to the transform.
    void advance(float dt);

protected:
    void attached() override;
    void detached() override;

private:
    static glm::vec3 sample(const std::vector<Key>& keys, float t);
    std::vector<Clip> clips_;
    int playing_ = -1;
    float time_ = 0.0f;
};

}  // namespace tj
