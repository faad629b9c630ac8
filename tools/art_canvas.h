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

// --- output -------------------------------------------------------------

// Straight-alpha 8-bit pixels, top row first: colours are un-premultiplied,
// so the edge pixels of a sprite keep their true colour at low alpha.
// Three channels drop the alpha (opaque images), four keep it.
std::vector<uint8_t> toStraightRgba8(const Canvas& c, int channels = 4);

bool writePng(const std::string& path, const Canvas& c, bool opaque = false);

}  // namespace tj::art
