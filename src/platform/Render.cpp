/*
 * Turns the live renderers and cameras into a flat, ordered draw list, and reduces a finished list
 * to one number for comparing frames. Renderers register with the RenderSystem when attached;
 * build() then sorts the cameras, gathers sort keys for each one's visible renderers, and fills
 * the items in key order. Each pass records its range of the shared item list, so a renderer seen
 * by two cameras yields items in both ranges. Items and passes keep raw pointers to renderers,
 * textures and cameras, so a frame must not be used after those are gone.
 */
#include "platform/Render.h"

#include <algorithm>
#include <cstring>

#include "platform/Compat.h"
#include "platform/Gui.h"
#include "platform/ParticleEmitter.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/World.h"

namespace tj {

// --- frame fingerprints -------------------------------------------------------

namespace {

// Order-sensitive 64-bit mixing (the finaliser of splitmix64 on each step).
class Fingerprint {
public:
    void add(uint64_t v) {
        // The shifted copies of the running hash make the result depend on order, so swapping two
        // items changes the number.
        h_ ^= v + 0x9e3779b97f4a7c15ull + (h_ << 6) + (h_ >> 2);
        h_ = (h_ ^ (h_ >> 30)) * 0xbf58476d1ce4e5b9ull;
        h_ = (h_ ^ (h_ >> 27)) * 0x94d049bb133111ebull;
        h_ ^= h_ >> 31;
    }
    // Hashes the bit pattern, not the numeric value, so 0.0 and -0.0 count as different.
    void add(float v) { add(static_cast<uint64_t>(compat::bit_cast<uint32_t>(v))); }
    // Going through uint32_t stops sign extension: -1 is added as 0xffffffff.
    void add(int v) { add(static_cast<uint64_t>(static_cast<uint32_t>(v))); }
    void add(bool v) { add(static_cast<uint64_t>(v)); }
    void add(const void* p) { add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p))); }
    void add(glm::vec2 v) { add(v.x), add(v.y); }
    void add(glm::vec3 v) { add(v.x), add(v.y), add(v.z); }
    void add(const glm::vec4& v) { add(v.x), add(v.y), add(v.z), add(v.w); }
    void add(const glm::mat4& m) {
        for (int c = 0; c < 4; ++c) add(m[c]);
    }
    void add(const Rect& r) { add(r.x), add(r.y), add(r.width), add(r.height); }
    void add(std::string_view text) {
        // The length goes in first because the last word is padded with zeros; otherwise "a" and
        // "a" followed by a zero byte would hash alike. Ten characters make two words, of 8 and 2
        // bytes.
        add(static_cast<uint64_t>(text.size()));
        for (size_t i = 0; i < text.size(); i += 8) {
            uint64_t word = 0;
            std::memcpy(&word, text.data() + i, std::min<size_t>(8, text.size() - i));
            add(word);
        }
    }
    void add(const Texture* t) {
        // The cast selects the const void* overload; without it this function would call itself.
        // The version then catches pixels changed in place at the same address.
        add(static_cast<const void*>(t));
        if (t) add(t->version());
    }
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 0x6a09e667f3bcc908ull;
};

}  // namespace

uint64_t frameFingerprint(const RenderFrame& frame) {
    Fingerprint f;
    f.add(frame.screen.x), f.add(frame.screen.y);
    f.add(static_cast<uint64_t>(frame.passes.size()));
    for (const CameraPass& p : frame.passes) {
        f.add(p.pixelRect), f.add(p.viewProjection), f.add(p.background), f.add(p.clear);
        // Packs the range into one value, first in the high half and count in the low half, so the
        // two cannot overlap.
        f.add(static_cast<uint64_t>(p.first) << 32 | p.count);
    }
    f.add(static_cast<uint64_t>(frame.items.size()));
    for (const DrawItem& item : frame.items) {
        f.add(static_cast<int>(item.kind));
        f.add(item.texture);
        f.add(item.color);
        // A label is hashed by its content and model because its corners all sit at one point. For
        // quads the corners already carry the model, size and pivot, and the uv carry the flips.
        // Sort keys are left out, as the order of the items already reflects them.
        if (item.kind == DrawItem::Kind::Text && item.text) {
            const TextLabel& label = *item.text;
            f.add(std::string_view(label.text));
            f.add(label.color), f.add(label.characterSize), f.add(label.lineSpacing), f.add(label.wrapWidth);
            // Bold takes bit 0, alignment bits 1 and 2, anchor bit 8 upwards: MiddleCenter (4),
            // Center (1), not bold gives 1024 + 2 = 1026.
            f.add(static_cast<int>(label.anchor) << 8 | static_cast<int>(label.alignment) << 1 | (label.bold ? 1 : 0));
            f.add(item.model);
        } else {
            for (const glm::vec3& c : item.corners) f.add(c);
            for (const glm::vec2& uv : item.uv) f.add(uv);
        }
    }
    f.add(static_cast<uint64_t>(frame.gui.size()));
    for (const GuiCommand& c : frame.gui) {
        f.add(static_cast<int>(c.kind));
        f.add(c.rect), f.add(c.color);
        f.add(c.texture.get());
        f.add(std::string_view(c.text));
        f.add(c.style.fontSize), f.add(c.style.textColor);
        f.add(static_cast<int>(c.style.alignment) << 1 | (c.style.wordWrap ? 1 : 0));
    }
    return f.value();
}

// --- sorting layers ----------------------------------------------------------

SortingLayers::SortingLayers() { names_.emplace_back("Default"); }

// An id is the index into names_. Names are only ever appended, so an id stored in a renderer
// keeps its meaning, and a new layer sorts after the existing ones.
int SortingLayers::idOf(std::string_view name) {
    // No name means the default layer, as for a renderer never given one.
    if (name.empty()) return 0;
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return static_cast<int>(i);
    names_.emplace_back(name);
    return static_cast<int>(names_.size() - 1);
}

// Gives an empty view for an id out of range. The view points into names_, so use it before idOf()
// registers another name, which can move the strings.
std::string_view SortingLayers::nameOf(int id) const {
    if (id < 0 || static_cast<size_t>(id) >= names_.size()) return {};
    return names_[static_cast<size_t>(id)];
}

// --- material property blocks -----------------------------------------------

void MaterialPropertyBlock::setTexture(std::string_view property, TextureRef texture) {
    for (auto& [name, value] : textures_)
        if (name == property) {
            value = std::move(texture);
            return;
        }
    textures_.emplace_back(std::string(property), std::move(texture));
}

void MaterialPropertyBlock::setColor(std::string_view property, const glm::vec4& color) {
    for (auto& [name, value] : colors_)
        if (name == property) {
            value = color;
            return;
        }
    colors_.emplace_back(std::string(property), color);
}

TextureRef MaterialPropertyBlock::getTexture(std::string_view property) const {
    for (const auto& [name, value] : textures_)
        if (name == property) return value;
    return nullptr;
}

std::optional<glm::vec4> MaterialPropertyBlock::getColor(std::string_view property) const {
    for (const auto& [name, value] : colors_)
        if (name == property) return value;
    return std::nullopt;
}

void MaterialPropertyBlock::clear() {
    textures_.clear();
    colors_.clear();
}

// --- renderers ---------------------------------------------------------------

void Renderer::setSortingLayerName(std::string_view name) {
    sortingLayer = object().world().render().sortingLayers().idOf(name);
}

std::string_view Renderer::sortingLayerName() const {
    return object().world().render().sortingLayers().nameOf(sortingLayer);
}

// The number taken here settles ties between renderers that agree on every other sort key, so it
// must differ for each one.
void Renderer::attached() {
    RenderSystem& rs = object().world().render();
    sequence_ = rs.nextSequence_++;
    rs.renderers_.push_back(this);
}

void Renderer::detached() {
    auto& list = object().world().render().renderers_;
    // erase, not swap-and-pop: the list stays in creation order.
    auto it = std::find(list.begin(), list.end(), this);
    if (it != list.end()) list.erase(it);
}

void SpriteRenderer::setTexture(TextureRef tex, float pixelsPerUnit) {
    texture = std::move(tex);
    // A null texture or a scale of zero or less leaves the previous size alone. A 200 by 100
    // picture at 100 pixels per unit becomes 2 by 1.
    if (texture && pixelsPerUnit > 0.0f)
        size = glm::vec2(static_cast<float>(texture->width()), static_cast<float>(texture->height())) / pixelsPerUnit;
}

// --- render system -------------------------------------------------------------

namespace {

// The pivot is the point of the quad that lands on the object's origin: size (2, 1) with pivot
// (0.5, 0.5) spans x -1 to 1 and y -0.5 to 0.5. Flipping swaps texture coordinates and leaves the
// corners, so a flipped sprite covers the same area.
void setQuad(DrawItem& item, const glm::mat4& model, glm::vec2 size, glm::vec2 pivot, bool flipX, bool flipY) {
    const float x0 = -pivot.x * size.x;
    const float x1 = (1.0f - pivot.x) * size.x;
    const float y0 = -pivot.y * size.y;
    const float y1 = (1.0f - pivot.y) * size.y;
    const glm::vec4 local[4] = {{x0, y0, 0.0f, 1.0f}, {x1, y0, 0.0f, 1.0f}, {x1, y1, 0.0f, 1.0f}, {x0, y1, 0.0f, 1.0f}};
    for (int i = 0; i < 4; ++i) item.corners[i] = glm::vec3(model * local[i]);
    const float u0 = flipX ? 1.0f : 0.0f, u1 = 1.0f - u0;
    const float v0 = flipY ? 1.0f : 0.0f, v1 = 1.0f - v0;
    item.uv[0] = {u0, v0};
    item.uv[1] = {u1, v0};
    item.uv[2] = {u1, v1};
    item.uv[3] = {u0, v1};
}

// Fills `item` for `r`; answers false when it draws nothing this frame.
bool makeItem(const Renderer& r, DrawItem& item) {
    const MaterialPropertyBlock& block = r.propertyBlock();
    const glm::mat4 model = r.object().transform().localToWorld();
    // Holds a reference while the item is filled; the item itself gets a plain pointer and relies
    // on the block to keep the texture alive.
    TextureRef blockTexture;
    std::optional<glm::vec4> tint;
    if (!block.empty()) {
        blockTexture = block.getTexture("_MainTex");
        tint = block.getColor("_Color");
    }

    item.renderer = &r;
    item.model = model;
    item.text = nullptr;
    const Texture* texture = nullptr;
    switch (r.kind()) {
        case Renderer::Kind::Sprite: {
            const auto& sprite = static_cast<const SpriteRenderer&>(r);
            item.kind = DrawItem::Kind::Sprite;
            // The block's texture replaces the renderer's own, whereas its colour, applied further
            // down, multiplies: red (1, 0, 0, 1) over grey (0.5, 0.5, 0.5, 1) gives (0.5, 0, 0,
            // 1).
            texture = blockTexture ? blockTexture.get() : sprite.texture.get();
            item.color = sprite.color;
            setQuad(item, model, sprite.size, sprite.pivot, sprite.flipX, sprite.flipY);
            break;
        }
        case Renderer::Kind::Mesh: {
            const auto& mesh = static_cast<const MeshRenderer&>(r);
            item.kind = DrawItem::Kind::Mesh;
            texture = blockTexture ? blockTexture.get() : mesh.texture.get();
            item.color = mesh.color;
            setQuad(item, model, glm::vec2(1.0f), glm::vec2(0.5f), false, false);
            break;
        }
        case Renderer::Kind::Text: {
            const auto& label = static_cast<const TextLabel&>(r);
            item.kind = DrawItem::Kind::Text;
            item.text = &label;
            item.color = label.color;
            // The label's extent is not worked out here, so all corners collapse to its world
            // origin.
            for (auto& c : item.corners) c = glm::vec3(model[3]);
            for (auto& uv : item.uv) uv = glm::vec2(0.0f);
            break;
        }
        case Renderer::Kind::Particles:
            return false;  // one item per particle, see RenderSystem::build
    }
    // An unloaded texture has no pixels left to draw.
    if (texture && texture->unloaded()) return false;
    item.texture = texture;
    if (tint) item.color *= *tint;
    item.order = r.sortingOrder;
    item.z = model[3][2];
    item.sequence = r.creationSequence();
    return true;
}

// Creation numbers differ, so no two renderers compare equal and the unstable std::sort still
// gives the same order every frame. It is a template because a free function cannot name the
// private SortKey.
bool keyBefore(const auto& a, const auto& b) {
    if (a.layerRank != b.layerRank) return a.layerRank < b.layerRank;
    if (a.order != b.order) return a.order < b.order;
    // The camera looks along +z: larger z is farther and is drawn first.
    if (a.z != b.z) return a.z > b.z;
    return a.sequence < b.sequence;
}

}  // namespace

void RenderSystem::build(glm::ivec2 screen, RenderFrame& out) {
    out.screen = screen;
    // clear() keeps the capacity, which is how storage carries over between frames. The gui span
    // is not touched here.
    out.passes.clear();
    out.items.clear();

    // Few cameras: an insertion sort is stable (creation order breaks ties)
    // and, unlike std::stable_sort, never allocates.
    sortedCameras_.clear();
    for (Camera* c : cameras_) {
        if (!c->enabled || !c->object().activeInHierarchy()) continue;
        sortedCameras_.push_back(c);
        // Moves the new camera forward past strictly deeper ones: with depths 0 and 2 in place, 1
        // swaps with 2 and stops at 0. An equal depth also stops it, which keeps ties in list
        // order.
        for (size_t i = sortedCameras_.size() - 1; i > 0 && sortedCameras_[i - 1]->depth > sortedCameras_[i]->depth; --i)
            std::swap(sortedCameras_[i - 1], sortedCameras_[i]);
    }

    for (const Camera* camera : sortedCameras_) {
        CameraPass pass;
        pass.camera = camera;
        pass.pixelRect = camera->pixelRect();
        pass.viewProjection = camera->viewProjection();
        pass.background = camera->backgroundColor;
        pass.clear = camera->clearColor;
        pass.first = static_cast<uint32_t>(out.items.size());
        const auto mask = static_cast<uint32_t>(camera->cullingMask);

        keys_.clear();
        for (const Renderer* r : renderers_) {
            if (!r->enabled || !r->object().activeInHierarchy()) continue;
            const int layer = r->object().layer();
            // The range test must come first, since shifting a 32-bit value by a negative amount
            // or by 32 or more is undefined.
            if (layer < 0 || layer > 31 || ((mask >> layer) & 1u) == 0) continue;
            keys_.push_back({layers_.rankOf(r->sortingLayer), r->sortingOrder, r->object().transform().position().z,
                             r->creationSequence(), r});
        }
        std::sort(keys_.begin(), keys_.end(), [](const SortKey& a, const SortKey& b) { return keyBefore(a, b); });
        for (const SortKey& k : keys_) {
            if (k.renderer->kind() == Renderer::Kind::Particles) {
                // An emitter may append any number of items, or none, so it writes to the list
                // itself and is handed the layer rank that the code below sets for other kinds.
                static_cast<const ParticleEmitter*>(k.renderer)->appendDrawItems(out.items, k.layerRank);
                continue;
            }
            // The item is built in place and popped again if it draws nothing. The reference holds
            // only until the list next grows.
            DrawItem& item = out.items.emplace_back();
            if (!makeItem(*k.renderer, item)) {
                out.items.pop_back();
                continue;
            }
            item.layerRank = k.layerRank;
        }
        // Counted from the growth of the list, not from the keys, since a key can yield no item or
        // several: from 10 items to 17 gives 7. A pass with none is still recorded, as it carries
        // the camera's clear flag and background.
        pass.count = static_cast<uint32_t>(out.items.size()) - pass.first;
        out.passes.push_back(pass);
    }
}

}  // namespace tj
