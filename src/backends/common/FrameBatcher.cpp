/*
 * Turns one frame's draw list into an ordered run of clips, fills and triangle batches on a sink.
 * The draw call first looks for a GUI picture that hides everything beneath it, then walks the
 * camera passes (unless one was found) and the GUI commands. Both walks append to shared vertex
 * and index buffers, which are handed over when the texture changes, before text layout or at a
 * pass boundary. Whatever alters the sink directly has to come after a flush, or waiting triangles
 * would land under the wrong clip or on top of a later fill.
 */
#include "backends/common/FrameBatcher.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/Font.h"
#include "platform/Gui.h"

namespace tj {

Rgba8 toRgba8(const glm::vec4& c) {
    return {Texture::toByte(c.r), Texture::toByte(c.g), Texture::toByte(c.b), Texture::toByte(c.a)};
}

// Rounds the edges, not the size, so rects sharing an edge meet without gap or overlap: x 0 and x
// 10.5, both 10.5 wide, become 0 to 11 and 11 to 21. The flip measures from the top: y 100, height
// 200 on a screen 800 high gives y 500.
PixelRect toPixelRect(const Rect& r, int screenHeight) {
    const int x0 = static_cast<int>(std::lround(r.x));
    const int x1 = static_cast<int>(std::lround(r.x + r.width));
    const int top = static_cast<int>(std::lround(r.y + r.height));
    const int bottom = static_cast<int>(std::lround(r.y));
    return {x0, screenHeight - top, std::max(0, x1 - x0), std::max(0, top - bottom)};
}

void FrameBatcher::draw(const RenderFrame& frame, Font& font, float guiScale, TriangleSink& sink) {
    sink_ = &sink;
    texture_ = nullptr;
    quads_ = true;
    // Has to run before drawGui, which reads the flatness and colour that this search leaves in
    // opaque_ for the covering picture.
    const std::optional<size_t> cover = coveringGui(frame);
    if (!cover) drawPasses(frame, font);
    // The last pass left its own clip set, and the GUI spans the whole area.
    sink.setClip(nullptr);
    drawGui(frame, font, guiScale, cover);
    sink_ = nullptr;
}

bool FrameBatcher::opaque(const Texture& texture) {
    if (texture.version() == opaque_.version) return true;
    if (texture.unloaded() || !texture.pixelsInMemory()) return false;
    // Widened before multiplying so large dimensions can't overflow int. 512 x 128 is exactly at
    // the limit and still gets scanned.
    if (static_cast<size_t>(texture.width()) * static_cast<size_t>(texture.height()) > kMaxSeenThroughPixels)
        return false;
    const std::span<const uint8_t> pixels = texture.rgba();
    if (pixels.size() < 4) return false;
    bool flat = true;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        if (pixels[i + 3] != 255) return false;
        // Compares each pixel with the first one. A mismatch only ends flatness; the scan goes on
        // because a later pixel may still be transparent.
        flat = flat && std::equal(&pixels[i], &pixels[i + 4], pixels.data());
    }
    opaque_ = {texture.version(), flat, {pixels[0], pixels[1], pixels[2], 255}};
    return true;
}

// The last GUI command that hides everything drawn before it.
std::optional<size_t> FrameBatcher::coveringGui(const RenderFrame& frame) {
    const auto screen = glm::vec2(frame.screen);
    // Searches from the topmost command down, so the first hit hides the most. The decrement
    // inside the test also ends the loop cleanly for an empty list.
    for (size_t i = frame.gui.size(); i-- > 0;) {
        const GuiCommand& c = frame.gui[i];
        if (c.kind != GuiCommand::Kind::Texture || !c.texture || toRgba8(c.color).a != 255) continue;
        const Rect& r = c.rect;
        if (r.x > 0.0f || r.y > 0.0f || r.x + r.width < screen.x || r.y + r.height < screen.y) continue;
        if (opaque(*c.texture)) return i;
    }
    return std::nullopt;
}

void FrameBatcher::setTexture(const Texture* texture) {
    // Flushes while texture_ still names the old texture, since the waiting quads belong to it.
    // onAtlas_ drops to false here, so text callers set it again afterwards.
    if (texture != texture_) flush();
    texture_ = texture;
    onAtlas_ = false;
}

void FrameBatcher::beforeText() {
    if (onAtlas_) flush();
}

// Corners and uv must share one order, bottom-left first. With 4 vertices already waiting, base is
// 4 and the indices are 4, 5, 6 and 4, 6, 7.
void FrameBatcher::addQuad(const glm::vec2 corners[4], const glm::vec2 uv[4], const glm::vec4& color) {
    const Rgba8 c = toRgba8(color);
    if (c.a == 0) return;
    const auto base = static_cast<uint32_t>(vertices_.size());
    for (int i = 0; i < 4; ++i) vertices_.push_back({corners[i], c, {uv[i].x, 1.0f - uv[i].y}});
    for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + k);
}

void FrameBatcher::flush() {
    // The batch holds spans into these buffers, which are cleared right after, so a sink can use
    // them only during the call.
    if (!indices_.empty()) sink_->drawTriangles({texture_, vertices_, indices_, quads_});
    vertices_.clear();
    indices_.clear();
    quads_ = true;
}

// --- camera passes ------------------------------------------------------------

void FrameBatcher::drawPasses(const RenderFrame& frame, Font& font) {
    const float screenHeight = static_cast<float>(frame.screen.y);
    for (const CameraPass& pass : frame.passes) {
        // Quads still waiting belong to the previous pass and must go out under its clip.
        flush();
        const PixelRect clip = toPixelRect(pass.pixelRect, frame.screen.y);
        if (clip.width <= 0 || clip.height <= 0) continue;
        sink_->setClip(&clip);
        // Replace, not blend: the camera's background is what shows.
        if (pass.clear) sink_->fill(clip, toRgba8(pass.background));

        const Rect& r = pass.pixelRect;
        const glm::mat4& vp = pass.viewProjection;
        // World point to clip space, then from -1..1 into the pass rect, then flipped to y down.
        // In a rect at x 100, 400 wide, a clip x of 0 lands on 300. A zero w is replaced by 1 to
        // avoid dividing by it.
        auto toPixels = [&](const glm::vec3& world) {
            const glm::vec4 clipPos = vp * glm::vec4(world, 1.0f);
            const float w = clipPos.w != 0.0f ? clipPos.w : 1.0f;
            const float x = r.x + (clipPos.x / w + 1.0f) * 0.5f * r.width;
            const float up = r.y + (clipPos.y / w + 1.0f) * 0.5f * r.height;
            return glm::vec2(x, screenHeight - up);
        };
        const float orthoSize = pass.camera ? pass.camera->orthographicSize : 0.0f;
        // The orthographic size is half the view's height: 960 pixels at size 4.8 give 100 pixels
        // per unit. Without a camera or a positive size this is 0, and text items are skipped
        // while pictures are still drawn.
        const float pixelsPerUnit = orthoSize > 0.0f ? r.height / (2.0f * orthoSize) : 0.0f;

        glm::vec2 corners[4];
        // Clamped so a pass's range can't run past the item list.
        const uint32_t end = std::min<uint32_t>(pass.first + pass.count, static_cast<uint32_t>(frame.items.size()));
        for (uint32_t i = pass.first; i < end; ++i) {
            const DrawItem& item = frame.items[i];
            if (item.kind == DrawItem::Kind::Text) {
                if (!item.text || pixelsPerUnit <= 0.0f) continue;
                beforeText();
                const Texture* atlas = buildLabelQuads(font, *item.text, item.model, pixelsPerUnit, textQuads_);
                if (!atlas) continue;
                setTexture(atlas);
                onAtlas_ = true;
                for (const TextQuad& q : textQuads_) {
                    for (int k = 0; k < 4; ++k) corners[k] = toPixels(q.corners[k]);
                    addQuad(corners, q.uv, item.color);
                }
                continue;
            }
            setTexture(item.texture);
            for (int k = 0; k < 4; ++k) corners[k] = toPixels(item.corners[k]);
            addQuad(corners, item.uv, item.color);
        }
    }
    flush();
}

// --- GUI ------------------------------------------------------------------------

void FrameBatcher::drawGui(const RenderFrame& frame, Font& font, float guiScale, std::optional<size_t> cover) {
    static constexpr glm::vec2 kFullUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // GUI rects have y down, so y + height is the bottom edge; the order matches kFullUv.
    auto rectCorners = [](const Rect& r, glm::vec2 out[4]) {
        out[0] = {r.x, r.y + r.height};
        out[1] = {r.x + r.width, r.y + r.height};
        out[2] = {r.x + r.width, r.y};
        out[3] = {r.x, r.y};
    };
    auto drawText = [&](const GuiCommand& c) {
        if (c.text.empty()) return;
        beforeText();
        const Texture* atlas = buildGuiLabelQuads(font, c.rect, c.text, c.style, textQuads_);
        if (!atlas) return;
        setTexture(atlas);
        onAtlas_ = true;
        const glm::vec4 color = c.style.textColor * c.color;
        glm::vec2 corners[4];
        for (const TextQuad& q : textQuads_) {
            for (int k = 0; k < 4; ++k) corners[k] = glm::vec2(q.corners[k]);
            addQuad(corners, q.uv, color);
        }
    };

    glm::vec2 corners[4];
    // Starts at the covering picture when there is one, leaving out the commands it hides.
    for (size_t i = cover.value_or(0); i < frame.gui.size(); ++i) {
        const GuiCommand& c = frame.gui[i];
        // An empty cover compares unequal to every index. A tint would change the picture's
        // colour, so only pure white takes the fill.
        if (i == cover && opaque_.flat && toRgba8(c.color) == Rgba8{255, 255, 255, 255}) {
            flush();
            sink_->fill({0, 0, frame.screen.x, frame.screen.y}, opaque_.color);
            continue;
        }
        if (c.rect.width <= 0.0f || c.rect.height <= 0.0f) continue;
        switch (c.kind) {
            case GuiCommand::Kind::Texture:
                // An unloaded texture may still have a copy in the backend.
                if (c.texture && c.texture->unloaded()) break;
                setTexture(c.texture.get());
                rectCorners(c.rect, corners);
                addQuad(corners, kFullUv, c.color);
                break;
            case GuiCommand::Kind::Box:
                setTexture(nullptr);
                addBox(c.rect, c.color, guiScale);
                drawText(c);
                break;
            case GuiCommand::Kind::Label:
                drawText(c);
                break;
        }
    }
    flush();
}

// A rounded panel: a fan around the centre through the corner arcs.
void FrameBatcher::addBox(const Rect& rect, const glm::vec4& color, float guiScale) {
    const Rgba8 col = toRgba8(kBoxColor * color);
    if (col.a == 0) return;
    const float radius = std::min({kBoxRadius * guiScale, rect.width * 0.5f, rect.height * 0.5f});
    const glm::vec2 centre(rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f);
    const glm::vec2 arcCentres[4] = {
        {rect.x + rect.width - radius, rect.y + rect.height - radius},  // bottom-right
        {rect.x + radius, rect.y + rect.height - radius},               // bottom-left
        {rect.x + radius, rect.y + radius},                             // top-left
        {rect.x + rect.width - radius, rect.y + radius},                // top-right
    };
    // Marks the whole batch, including any untextured quads already waiting in it, as plain
    // triangles.
    quads_ = false;
    const auto base = static_cast<uint32_t>(vertices_.size());
    vertices_.push_back({centre, col, {0.0f, 0.0f}});
    constexpr float kQuarter = 1.5707963f;
    // With y down, growing angles run clockwise on screen, matching the order of arcCentres. Each
    // arc includes both its ends, so the step from one arc to the next forms a straight side.
    for (int corner = 0; corner < 4; ++corner)
        for (int s = 0; s <= kBoxCornerSegments; ++s) {
            const float a =
                kQuarter * (static_cast<float>(corner) + static_cast<float>(s) / kBoxCornerSegments);
            const glm::vec2 p = arcCentres[corner] + radius * glm::vec2(std::cos(a), std::sin(a));
            vertices_.push_back({p, col, {0.0f, 0.0f}});
        }
    constexpr uint32_t kRing = 4 * (kBoxCornerSegments + 1);
    for (uint32_t k = 0; k < kRing; ++k) {
        indices_.push_back(base);
        indices_.push_back(base + 1 + k);
        // The modulo closes the ring: with 20 rim points, the last triangle joins point 19 back to
        // point 0.
        indices_.push_back(base + 1 + (k + 1) % kRing);
    }
}

}  // namespace tj
