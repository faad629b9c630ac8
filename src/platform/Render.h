#pragma once
// The rendering model: what the game puts on screen, and the ordered draw
// list the World builds from it each frame for the backend.
//
// Contents: sorting layers, material property blocks, renderers (sprite,
// mesh quad, text label; particle emitters are in ParticleEmitter.h), the
// draw list, the render system.
//
// Order within a camera: sorting layer (in registration order), then order
// in layer, then farther z first, then creation order. Cameras draw by
// depth, lowest first; each draws the renderers on layers in its culling
// mask. The GUI pass (Gui.h) is drawn over everything.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/Texture.h"

namespace tj {

// Sorting layers by name; "Default" is 0. Unknown names are registered at
// the end on first use.
class SortingLayers {
public:
    SortingLayers();
    int idOf(std::string_view name);
    std::string_view nameOf(int id) const;
    // Rank used for sorting (registration order).
    int rankOf(int id) const { return id; }

private:
    std::vector<std::string> names_;
};

// Per-renderer overrides by shader property name: "_MainTex" (texture) and
// "_Color" (colour).
class MaterialPropertyBlock {
public:
    void setTexture(std::string_view property, TextureRef texture);
    void setColor(std::string_view property, const glm::vec4& color);
    TextureRef getTexture(std::string_view property) const;
    std::optional<glm::vec4> getColor(std::string_view property) const;
    void clear();
    bool empty() const { return textures_.empty() && colors_.empty(); }

private:
    std::vector<std::pair<std::string, TextureRef>> textures_;
    std::vector<std::pair<std::string, glm::vec4>> colors_;
};

class Renderer : public Component {
public:
    bool enabled = true;
    int sortingLayer = 0;   // id from SortingLayers
    int sortingOrder = 0;
    void setSortingLayerName(std::string_view name);
    std::string_view sortingLayerName() const;

    void setPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    const MaterialPropertyBlock& propertyBlock() const { return block_; }

    // Creation order among renderers: the last sort key of the draw list.
    uint32_t creationSequence() const { return sequence_; }

    // Which kind of item it draws (known without a cast on the hot path).
    // Particles: an emitter, which draws one sprite item per live particle.
    enum class Kind : uint8_t { Sprite, Mesh, Text, Particles };
    Kind kind() const { return kind_; }

protected:
    explicit Renderer(Kind kind) : kind_(kind) {}
    void attached() override;
    void detached() override;

private:
    MaterialPropertyBlock block_;
    uint32_t sequence_ = 0;
    Kind kind_;
};

// A textured quad: `size` world units (before the object's scale) around
// `pivot` (0..1 within the quad). A sprite without a texture draws a flat
// rectangle of its colour.
class SpriteRenderer : public Renderer {
public:
    SpriteRenderer() : Renderer(Kind::Sprite) {}
    TextureRef texture;
    glm::vec4 color{1.0f};
    glm::vec2 size{1.0f};
    glm::vec2 pivot{0.5f};
    bool flipX = false;
    bool flipY = false;
    // Size from the texture at `pixelsPerUnit` (default 100).
    void setTexture(TextureRef tex, float pixelsPerUnit = 100.0f);
};

// A unit quad with a material (texture and colour), scaled by the object.
class MeshRenderer : public Renderer {
public:
    MeshRenderer() : Renderer(Kind::Mesh) {}
    TextureRef texture;
    glm::vec4 color{1.0f};
};

enum class TextAnchor : uint8_t {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};
enum class TextAlignment : uint8_t { Left, Center, Right };

// Text in the world: the line height is `characterSize` world units
// (before the object's scale); lines split at '\n'.
class TextLabel : public Renderer {
public:
    TextLabel() : Renderer(Kind::Text) {}
    std::string text;
    glm::vec4 color{1.0f};
    float characterSize = 0.5f;
    float lineSpacing = 1.0f;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    TextAlignment alignment = TextAlignment::Center;
    bool bold = false;
    // > 0: lines wrap at spaces to this width (local units, like characterSize).
    float wrapWidth = 0.0f;
};

// One entry of the draw list.
struct DrawItem {
    enum class Kind : uint8_t { Sprite, Mesh, Text };
    Kind kind = Kind::Sprite;
    const Renderer* renderer = nullptr;
    const Texture* texture = nullptr;   // null: flat colour
    glm::vec4 color{1.0f};
    // Quad corners in world space: bottom-left, bottom-right, top-right,
    // top-left, and the texture coordinates of those corners.
    glm::vec3 corners[4]{};
    glm::vec2 uv[4]{};
    // Text: the label (its text, anchor, alignment) and the world transform
    // that places its line height.
    const TextLabel* text = nullptr;
    glm::mat4 model{1.0f};
    // Sort keys.
    int layerRank = 0;
    int order = 0;
    float z = 0.0f;
    uint32_t sequence = 0;
};

struct CameraPass {
    const Camera* camera = nullptr;
    Rect pixelRect;
    glm::mat4 viewProjection{1.0f};
    glm::vec4 background{0.0f};
    bool clear = true;
    uint32_t first = 0;  // range in RenderFrame::items
    uint32_t count = 0;
};

struct GuiCommand;

// Everything one frame draws, in order. Storage is reused from frame to
// frame so that a steady scene allocates nothing.
struct RenderFrame {
    glm::ivec2 screen{0};
    std::vector<CameraPass> passes;
    std::vector<DrawItem> items;
    std::span<const GuiCommand> gui;  // already in drawing order
};

// What a backend draws from `frame`, folded into one number: frames that
// draw the same (the same items, labels by their text and style, pictures
// by the version of their pixels, the same GUI, passes and screen) give
// the same number, so that a still screen need not be drawn again.
uint64_t frameFingerprint(const RenderFrame& frame);

class RenderSystem {
public:
    SortingLayers& sortingLayers() { return layers_; }
    const std::vector<Camera*>& cameras() const { return cameras_; }

    // Step 7 of the frame loop: cameras by depth, their items sorted.
    void build(glm::ivec2 screen, RenderFrame& out);
    const RenderFrame& frame() const { return frame_; }
    RenderFrame& frame() { return frame_; }

private:
    friend class Renderer;
    friend class Camera;
    SortingLayers layers_;
    std::vector<Renderer*> renderers_;  // creation order
    std::vector<Camera*> cameras_;
    std::vector<Camera*> sortedCameras_;
    // Sorting small keys, then filling items in order, is much cheaper than
    // sorting the items themselves.
    struct SortKey {
        int layerRank;
        int order;
        float z;
        uint32_t sequence;
        const Renderer* renderer;
    };
    std::vector<SortKey> keys_;
    RenderFrame frame_;
    uint32_t nextSequence_ = 0;
};

}  // namespace tj
