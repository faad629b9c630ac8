#pragma once
// Drawing kit of the art generator: a float canvas holding premultiplied
// colours, supersampled rendering of shading functions, hash-based value
// noise and PNG output with straight alpha.
//
// Everything is deterministic: the noise is a pure function of its inputs
// and a seed, so a rebuild writes the same bytes.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace tj::art {

// Premultiplied RGBA: blending and averaging samples stay correct at edges.
using Color = glm::vec4;

inline Color straight(glm::vec3 rgb, float alpha = 1.0f) { return {rgb * alpha, alpha}; }
inline Color straight(float r, float g, float b, float alpha = 1.0f) { return straight({r, g, b}, alpha); }

// Source over destination, both premultiplied.
inline Color over(const Color& dst, const Color& src) { return src + dst * (1.0f - src.a); }

inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float smooth(float e0, float e1, float x) {
    const float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}
inline float fract(float v) { return v - std::floor(v); }

struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<Color> pixels;  // top row first

    Canvas(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h), Color(0.0f)) {}
    Color& at(int x, int y) { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
    const Color& at(int x, int y) const {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

// Renders rows [y0, y1) of a square-ish sprite whose shading function takes
// points in -1..1 across the canvas width (y down), averaging n×n samples
// per pixel. The function also gets the size of one pixel in those units,
// which soft edges use to stay about a pixel wide.
template <class Shade>
void renderRows(Canvas& c, int y0, int y1, int n, const Shade& shade) {
    const float scale = 2.0f / static_cast<float>(c.width);
    const float halfH = static_cast<float>(c.height) / static_cast<float>(c.width);
    const float weight = 1.0f / static_cast<float>(n * n);
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < c.width; ++x) {
            Color sum(0.0f);
            for (int sy = 0; sy < n; ++sy)
                for (int sx = 0; sx < n; ++sx) {
                    const float fx = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / static_cast<float>(n);
                    const float fy = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / static_cast<float>(n);
                    sum += shade(glm::vec2(fx * scale - 1.0f, fy * scale - halfH), scale);
                }
            c.at(x, y) = sum * weight;
        }
}

template <class Shade>
void render(Canvas& c, int n, const Shade& shade) {
    renderRows(c, 0, c.height, n, shade);
}

// The same as a row renderer for the generator's job list.
template <class Shade>
std::function<void(Canvas&, int, int)> rows(int n, Shade shade) {
    return [n, shade](Canvas& c, int y0, int y1) { renderRows(c, y0, y1, n, shade); };
}

// --- noise --------------------------------------------------------------

inline uint32_t hash(int32_t x, int32_t y, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B9u ^ static_cast<uint32_t>(x) * 0x85EBCA6Bu ^ static_cast<uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}
inline float hash01(int32_t x, int32_t y, uint32_t seed) {
    return static_cast<float>(hash(x, y, seed) >> 8) * (1.0f / 16777216.0f);
}

// Smooth value noise in 0..1 (quintic fade, so its derivative is smooth too).
inline float noise(float x, float y, uint32_t seed) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int32_t ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
    const float tx = x - fx, ty = y - fy;
    const float ux = tx * tx * tx * (tx * (tx * 6.0f - 15.0f) + 10.0f);
    const float uy = ty * ty * ty * (ty * (ty * 6.0f - 15.0f) + 10.0f);
    const float a = hash01(ix, iy, seed), b = hash01(ix + 1, iy, seed);
    const float c = hash01(ix, iy + 1, seed), d = hash01(ix + 1, iy + 1, seed);
    return a + (b - a) * ux + (c - a) * uy + (a - b - c + d) * ux * uy;
}

// Fractal sum of octaves, roughly -1..1.
inline float fbm(float x, float y, int octaves, uint32_t seed) {
    float sum = 0.0f, amp = 0.5f, norm = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * (noise(x, y, seed + static_cast<uint32_t>(i) * 131u) * 2.0f - 1.0f);
        norm += amp;
        amp *= 0.5f;
        // Rotated as well as scaled, so octaves do not line up on the lattice.
        const float nx = 1.6f * x - 1.2f * y, ny = 1.2f * x + 1.6f * y;
        x = nx + 17.3f;
        y = ny + 5.1f;
    }
    return sum / norm;
}

// --- shapes -------------------------------------------------------------

inline constexpr float kPi = std::numbers::pi_v<float>;

// Signed distance to a box of half-size `half` whose corners are rounded by r.
inline float sdRoundBox(glm::vec2 p, glm::vec2 half, float r) {
    const glm::vec2 q = glm::abs(p) - half + glm::vec2(r);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// Coverage of the inside (d < 0) of a distance field, one pixel soft.
inline float inside(float d, float pix) { return clamp01(0.5f - d / pix); }

// How a bevel catches the light: `toLight` points at it (y down); the bevel
// weighs `flat` at its inner end and `flat + ramped` at the edge.
struct BevelLight {
    glm::vec2 toLight;
    float flat;
    float ramped;
};

// Light and shade of a bevel `bevel` wide inside a shape whose distance
// field is `sd`: positive where the edge faces the light, negative where it
// faces away.
template <class Sd>
float bevelLight(glm::vec2 p, float bevel, const Sd& sd, const BevelLight& light) {
    const float d = sd(p);
    if (d > 0.0f || d < -bevel) return 0.0f;
    const float e = 0.002f;
    const glm::vec2 g(sd(p + glm::vec2(e, 0.0f)) - sd(p - glm::vec2(e, 0.0f)),
                      sd(p + glm::vec2(0.0f, e)) - sd(p - glm::vec2(0.0f, e)));
    const float len = glm::length(g);
    if (len < 1e-6f) return 0.0f;
    const float ramp = 1.0f - clamp01(-d / bevel);  // 1 at the edge
    return glm::dot(g / len, light.toLight) * (light.flat + light.ramped * ramp);
}

// A five-pointed star with a point straight up (y down): the angle of p
// from the axis of the nearest point, its sign telling the point's two
// faces apart.
inline float starFacet(glm::vec2 p) {
    const float seg = 2.0f * kPi / 5.0f;
    const float a = std::atan2(p.x, -p.y);
    return std::fmod(a + kPi * 5.0f + seg * 0.5f, seg) - seg * 0.5f;
}

// Signed distance to that star, its points reaching `tip` from the centre
// and its notches `notch`.
inline float sdStar(glm::vec2 p, float tip, float notch) {
    const float seg = 2.0f * kPi / 5.0f;
    // Folded onto half of one point.
    const float local = std::abs(starFacet(p));
    const glm::vec2 q = glm::length(p) * glm::vec2(std::sin(local), std::cos(local));
    const glm::vec2 tipAt(0.0f, tip);
    const glm::vec2 notchAt = notch * glm::vec2(std::sin(seg * 0.5f), std::cos(seg * 0.5f));
    const glm::vec2 e = glm::normalize(notchAt - tipAt);
    glm::vec2 n(e.y, -e.x);
    if (glm::dot(-tipAt, n) > 0.0f) n = -n;  // outwards
    return glm::dot(q - tipAt, n);
}

// --- output -------------------------------------------------------------

// Straight-alpha 8-bit pixels, top row first: colours are un-premultiplied,
// so the edge pixels of a sprite keep their true colour at low alpha.
// Three channels drop the alpha (opaque images), four keep it.
std::vector<uint8_t> toStraightRgba8(const Canvas& c, int channels = 4);

bool writePng(const std::string& path, const Canvas& c, bool opaque = false);

}  // namespace tj::art
