// Writes the game's board and piece art as PNG files into
// "<assets>/Textures/": the wooden board, the inlay grid under the holes,
// the six looks of each piece set (glossy marbles, turned wooden pegs),
// the highlight glow and the two particles of the removal burst, and the
// menu screens' panels, buttons and icons (art_screens.cpp).
//
// Sprites are drawn at twice the design resolution, 4×4 supersampled, and
// stored with straight alpha. Light comes from the upper left throughout, so
// holes, pieces and rims agree with the board's bevel.
//
// Usage: trijump_gen_art <assets dir> [--sheet FILE] [--report]
//   --sheet   also writes a contact sheet: every look on a patch of board
//   --report  prints each file with its size and the total time

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"

#include "art_canvas.h"
#include "art_screens.h"
#include "art_ui.h"
#include "resources/ArtManifest.h"

namespace tj::art {

std::vector<uint8_t> toStraightRgba8(const Canvas& c, int channels) {
    const size_t stride = static_cast<size_t>(channels);
    std::vector<uint8_t> out(c.pixels.size() * stride);
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0f)); };
    for (size_t i = 0; i < c.pixels.size(); ++i) {
        const Color& p = c.pixels[i];
        const float a = clamp01(p.a);
        const glm::vec3 rgb = a > 0.0f ? glm::vec3(p) / a : glm::vec3(0.0f);
        out[i * stride + 0] = byte(rgb.r);
        out[i * stride + 1] = byte(rgb.g);
        out[i * stride + 2] = byte(rgb.b);
        if (channels == 4) out[i * stride + 3] = byte(a);
    }
    return out;
}

bool writePng(const std::string& path, const Canvas& c, bool opaque) {
    const int channels = opaque ? 3 : 4;
    const std::vector<uint8_t> bytes = toStraightRgba8(c, channels);
    return stbi_write_png(path.c_str(), c.width, c.height, channels, bytes.data(), c.width * channels) != 0;
}

}  // namespace tj::art

namespace {

using namespace tj::art;
using glm::vec2;
using glm::vec3;

constexpr float kPi = std::numbers::pi_v<float>;

// Light from the upper left (y grows downwards in every sprite).
const vec3 kLight = glm::normalize(vec3(-0.5f, -0.62f, 0.75f));
const vec2 kLight2 = glm::normalize(vec2(-0.5f, -0.62f));
const vec3 kHalf = glm::normalize(kLight + vec3(0.0f, 0.0f, 1.0f));

const vec3 kWarmShadow(0.045f, 0.02f, 0.008f);
const vec3 kWarmLight(1.0f, 0.9f, 0.74f);

vec2 dirOf(vec2 p) {
    const float r = glm::length(p);
    return r > 1e-6f ? p / r : vec2(0.0f);
}

// Coverage of a disc edge, about one pixel wide.
float discCoverage(float radius, float distance, float pix) { return clamp01((radius - distance) / pix + 0.5f); }

// ---------------------------------------------------------------------------
// Holes

struct HoleStyle {
    float dishR;      // outer edge of the recess around the opening
    float holeR;      // the opening
    float slopeIn;    // slope of the recess at the opening
    float slopeOut;   // ... and at its outer edge
    float openingSoftness;  // 0: a drilled, sharp-lipped hole; more: a rounded cup
    float grooveR;    // a turned groove ring around the recess (0: none)
    float patch;      // light reaching the bottom: strong in a straight hole, faint in a cup
    vec3 bottomLit, bottomDark, wall;
};

// Pegs stand in drilled, countersunk holes ringed by a turned groove.
const HoleStyle kDrilled{0.58f, 0.43f, 0.65f, 0.45f, 0.0f, 0.68f, 0.85f,
                         {0.20f, 0.11f, 0.06f}, {0.025f, 0.014f, 0.008f}, {0.40f, 0.24f, 0.12f}};

// A shading overlay: light or shadow laid over whatever wood is beneath.
Color shadeOverlay(Color c, float lit, float shadow) {
    if (lit > 0.0f) c = over(c, straight(kWarmLight, clamp01(lit)));
    if (shadow > 0.0f) c = over(c, straight(kWarmShadow, clamp01(shadow)));
    return c;
}

Color hole(vec2 p, float pix, const HoleStyle& s) {
    const float r = glm::length(p);
    const vec2 dir = dirOf(p);
    const float facing = glm::dot(-dir, kLight2);  // +1 on the lower right
    Color c(0.0f);

    if (s.grooveR > 0.0f) {
        // V groove: its inner flank faces outwards, its outer flank inwards.
        const float w = 0.026f;
        const float t = (r - s.grooveR) / w;
        if (std::abs(t) < 1.0f) {
            const float tilt = (t < 0.0f ? 1.0f : -1.0f) * std::sin(kPi * std::abs(t));
            const float lit = glm::dot(dir * tilt, kLight2);
            c = shadeOverlay(c, lit * 0.45f, -lit * 0.6f + 0.12f * (1.0f - std::abs(t)));
        }
    }

    if (r < s.dishR + pix) {
        const float edge = discCoverage(s.dishR, r, pix);
        const float t = clamp01((s.dishR - r) / (s.dishR - s.holeR));  // 0 outside, 1 at the opening
        const float slope = s.slopeOut + (s.slopeIn - s.slopeOut) * t * t;
        const vec3 n = glm::normalize(vec3(-dir * slope, 1.0f));
        const float lit = glm::dot(n, kLight) - kLight.z;
        const float occlusion = 0.32f * std::pow(t, 1.6f);
        c = shadeOverlay(c, std::max(0.0f, lit) * 0.8f * edge, (std::max(0.0f, -lit) * 1.8f + occlusion) * edge);
    }

    // The opening: opaque, a lit patch where light reaches the bottom past the
    // upper-left lip, and the far wall lit just inside the lower-right lip.
    const float soft = std::max(pix, s.openingSoftness);
    const float inside = clamp01((s.holeR - r) / soft + 0.5f);
    if (inside > 0.0f) {
        const vec2 patch = -kLight2 * (s.holeR * 0.42f);
        const float litPatch = smooth(s.holeR * 1.02f, s.holeR * 0.62f, glm::length(p - patch));
        vec3 col = glm::mix(s.bottomDark, s.bottomLit, litPatch * s.patch);
        col *= 0.6f + 0.4f * (1.0f - (r / s.holeR) * (r / s.holeR));
        const float wallBand = smooth(s.holeR * 0.70f, s.holeR * 0.98f, r);
        const vec3 wallCol = s.wall * (0.12f + 0.88f * std::pow(std::max(0.0f, facing), 1.5f));
        col = glm::mix(col, wallCol, wallBand * 0.9f);
        c = over(c, straight(col, inside));
    }

    // The lip: bright where it rolls towards the light, dark opposite.
    const float lipW = 0.022f + s.openingSoftness * 0.5f;
    const float lip = std::exp(-((r - s.holeR) / lipW) * ((r - s.holeR) / lipW));
    c = shadeOverlay(c, lip * std::max(0.0f, facing) * 0.55f, lip * std::max(0.0f, -facing) * 0.45f);
    return c;
}

vec3 walnut(float x, float y);

// A marble's cup: a spherical dish cut into the board, opaque, its own
// grain darkened by depth. The upper-left rim shades the bowl below it; the
// far slope faces the lamp.
Color cup(vec2 p, float pix) {
    const float rimR = 0.63f;
    const float sphereR = 0.82f;
    const float r = glm::length(p);
    const vec2 dir = dirOf(p);
    const float facing = glm::dot(-dir, kLight2);
    Color c(0.0f);
    // A faint shade on the board just outside the upper-left rim: the edge is eased.
    const float ease = std::exp(-std::pow((r - rimR - 0.02f) / 0.03f, 2.0f));
    c = shadeOverlay(c, ease * std::max(0.0f, -facing) * 0.25f, ease * std::max(0.0f, facing) * 0.2f);

    const float cov = discCoverage(rimR, r, pix);
    if (cov > 0.0f) {
        const float rc = std::min(r, rimR);
        const vec3 n = glm::normalize(vec3(-p * (rc / std::max(r, 1e-6f)), std::sqrt(sphereR * sphereR - rc * rc)));
        const vec2 patch = -kLight2 * 0.20f;
        const float lit = smooth(0.66f, 0.42f, glm::length(p - patch));
        const float diffuse = std::max(0.0f, glm::dot(n, kLight)) * (0.25f + 0.75f * lit);
        const float depth = 1.0f - rc / rimR;  // 0 at the rim, 1 at the bottom
        const float occlusion = 1.0f - 0.55f * smooth(0.0f, 0.85f, depth);
        const vec3 wood = walnut(p.x * 110.0f + 300.0f, p.y * 90.0f + 500.0f) * vec3(0.85f, 0.8f, 0.78f);
        vec3 col = wood * (0.10f + 1.05f * diffuse) * occlusion;
        // The rim's edge: lit where it rolls towards the light, dark opposite.
        const float lip = std::exp(-std::pow((rimR - r) / 0.018f, 2.0f));
        col = glm::mix(col, kWarmLight * 0.85f, lip * std::max(0.0f, facing) * 0.55f);
        col = glm::mix(col, kWarmShadow, lip * std::max(0.0f, -facing) * 0.6f);
        c = over(c, straight(glm::min(col, vec3(1.0f)), cov));
    }
    return c;
}

// ---------------------------------------------------------------------------
// Pieces

Color softShadow(vec2 p, vec2 centre, float radius, float blur, float alpha) {
    const float d = glm::length(p - centre);
    return straight(kWarmShadow, alpha * (1.0f - smooth(radius - blur, radius + blur, d)));
}

// Coordinates about the ribbons' axis, which lies nearly in the picture
// plane: its poles sit at the rim, where reflections hide them.
vec3 ribbonFrame(vec3 v) {
    const vec3 axis = glm::normalize(vec3(0.8f, -0.45f, 0.22f));
    const vec3 b = glm::normalize(glm::cross(axis, vec3(0.0f, 0.0f, 1.0f)));
    const vec3 c = glm::cross(axis, b);
    return {glm::dot(v, b), glm::dot(v, c), glm::dot(v, axis)};
}

// A glass marble: deep cobalt glass, a white and amber ribbon inside, light
// gathering on the side away from the lamp, a sharp specular highlight.
Color marble(vec2 p, float pix, vec2 centre, float radius) {
    const vec2 q = (p - centre) / radius;
    const float rr = glm::length(q);
    const float cov = discCoverage(radius, rr * radius, pix);
    if (cov <= 0.0f) return Color(0.0f);
    const float r2 = std::min(rr * rr, 0.999f);
    const float z = std::sqrt(1.0f - r2);
    const vec3 n(q.x, q.y, z);

    const vec3 glassDeep(0.02f, 0.07f, 0.25f);
    const vec3 glassLit(0.16f, 0.45f, 0.95f);
    // Light passing through focuses on the lower right, inside the rim.
    const float caustic = std::exp(-glm::dot(q - vec2(0.36f, 0.42f), q - vec2(0.36f, 0.42f)) / 0.22f);
    const float through = 0.25f + 0.75f * caustic + 0.25f * std::max(0.0f, glm::dot(n, kLight));
    vec3 col = glm::mix(glassDeep, glassLit, clamp01(through * 0.85f));

    // Ribbons wind round the ball like a candy stripe, on a tilted axis: the
    // near ones bright, the far ones seen dimly through the blue glass.
    const float shadeIn = 0.55f + 0.45f * std::max(0.0f, glm::dot(n, kLight)) + 0.35f * caustic;
    for (const float side : {-1.0f, 1.0f}) {
        const vec3 m = ribbonFrame(vec3(q.x, q.y, side * z));
        const float band = std::sin(3.0f * std::atan2(m.y, m.x) + 4.0f * m.z);
        const float core = smooth(0.84f, 0.96f, band);
        const float edge = smooth(0.62f, 0.84f, band) - core;
        const float seen = side > 0.0f ? 0.95f - 0.35f * (1.0f - z) : 0.32f;
        const vec3 white = side > 0.0f ? vec3(0.98f, 0.95f, 0.88f) : vec3(0.55f, 0.70f, 1.0f);
        const vec3 amber = side > 0.0f ? vec3(1.0f, 0.52f, 0.10f) : vec3(0.6f, 0.45f, 0.6f);
        col = glm::mix(col, white * shadeIn, core * seen);
        col = glm::mix(col, amber * shadeIn, edge * seen * 0.85f);
    }

    // Reflections at grazing angles: the bright room above, the wood below.
    const float fresnel = 0.05f + 0.75f * std::pow(1.0f - z, 3.0f);
    const vec3 env = glm::mix(vec3(0.42f, 0.24f, 0.12f), vec3(0.9f, 0.92f, 1.0f), smooth(0.35f, -0.6f, n.y));
    col = glm::mix(col, env, fresnel);

    const float nh = std::max(0.0f, glm::dot(n, kHalf));
    col += vec3(1.0f) * (1.6f * std::pow(nh, 260.0f) + 0.22f * std::pow(nh, 22.0f));
    // A faint bounce from the board on the lower rim.
    const float bounce = std::max(0.0f, glm::dot(n, glm::normalize(vec3(0.45f, 0.6f, 0.35f))));
    col += vec3(1.0f, 0.7f, 0.4f) * 0.18f * std::pow(bounce, 12.0f);
    return straight(glm::min(col, vec3(1.0f)), cov);
}

// A turned peg seen from above: a low dome with a rounded bead at the edge,
// lathe grooves and two burnt lines, pale maple with a satin finish.
Color peg(vec2 p, float pix, vec2 centre, float radius) {
    const vec2 q = (p - centre) / radius;
    const float rho = glm::length(q);
    const float cov = discCoverage(radius, rho * radius, pix);
    if (cov <= 0.0f) return Color(0.0f);
    const float rc = std::min(rho, 0.985f);
    const vec2 dir = dirOf(q);

    // Slope of the height profile along the radius.
    const float a = 0.42f;
    const float r6 = std::pow(rc, 6.0f);
    float dh = a * (-3.0f * std::pow(rc, 5.0f)) / std::sqrt(1.0f - r6);
    dh += -0.30f * rc;  // the dome
    struct Groove {
        float at, width, depth;
    };
    for (const Groove& g : {Groove{0.74f, 0.045f, 0.018f}, Groove{0.40f, 0.03f, 0.010f}, Groove{0.12f, 0.03f, 0.008f}}) {
        const float t = (rc - g.at) / g.width;
        if (std::abs(t) < 1.0f) {
            dh -= g.depth * 0.5f * (-kPi * std::sin(kPi * t)) / g.width;
        }
    }
    dh += 0.0004f * 150.0f * std::cos(rc * 150.0f);  // fine lathe marks
    const vec3 n = glm::normalize(vec3(-dh * dir.x, -dh * dir.y, 1.0f));

    // Side grain across the top, gently waved.
    const vec2 g(0.94f * q.x + 0.34f * q.y, -0.34f * q.x + 0.94f * q.y);
    const float wave = 0.10f * fbm(g.x * 0.8f + 3.0f, g.y * 1.3f, 2, 71u);
    const float ring = fract((g.x + wave) * 6.5f + 0.3f);
    const float late = smooth(0.62f, 0.93f, ring) * (1.0f - smooth(0.93f, 1.0f, ring));
    const float tone = 0.08f * fbm(g.x * 4.0f, g.y * 14.0f, 2, 72u);
    vec3 wood = glm::mix(vec3(0.92f, 0.70f, 0.43f), vec3(0.72f, 0.45f, 0.23f), late * 0.6f);
    wood *= 1.0f + tone;
    // Burnt lines, pressed in with a wire on the lathe.
    for (float at : {0.50f, 0.55f}) wood *= 1.0f - 0.55f * std::exp(-std::pow((rc - at) / 0.011f, 2.0f));

    const float diffuse = std::max(0.0f, glm::dot(n, kLight));
    const float nh = std::max(0.0f, glm::dot(n, kHalf));
    vec3 col = wood * (0.32f + 0.78f * diffuse);
    col += vec3(1.0f, 0.96f, 0.88f) * (0.45f * std::pow(nh, 45.0f) + 0.10f * std::pow(nh, 8.0f));
    return straight(glm::min(col, vec3(1.0f)), cov);
}

// ---------------------------------------------------------------------------
// Rims

struct Rim {
    float radius;
    float thickness;
    vec3 colour;
    float brightness;   // how much the rim glows by itself
    vec3 glow;
    float glowWidth;
    float glowAlpha;
    int dashes;         // 0: a closed ring
    float dashFill;     // share of each period that is drawn
};

// Closed rims are thick and bright, with a halo; refused rims are dark and
// broken into dashes around a cross. The looks read apart by brightness and
// shape: hue only adds to it, so they hold for colour-blind players too.
const Rim kTargetRim{0.80f, 0.120f, {0.86f, 1.0f, 0.80f}, 0.95f, {0.90f, 1.0f, 0.82f}, 0.12f, 0.85f, 0, 1.0f};
const Rim kSelectedRim{0.83f, 0.140f, {1.0f, 0.84f, 0.36f}, 0.70f, {1.0f, 0.86f, 0.40f}, 0.10f, 0.85f, 0, 1.0f};
const Rim kRefusedHoleRim{0.80f, 0.080f, {0.62f, 0.07f, 0.04f}, 0.0f, {0.3f, 0.02f, 0.01f}, 0.05f, 0.65f, 8, 0.58f};
const Rim kRefusedPegRim{0.81f, 0.085f, {0.58f, 0.06f, 0.04f}, 0.0f, {0.3f, 0.02f, 0.01f}, 0.05f, 0.65f, 8, 0.58f};

// Signed distance along the circle to the nearest dash (positive inside).
float dashDistance(vec2 p, float radius, int dashes, float fill) {
    const float period = 2.0f * kPi * radius / static_cast<float>(dashes);
    const float f = fract(std::atan2(p.y, p.x) / (2.0f * kPi) * static_cast<float>(dashes) + 0.25f - fill * 0.5f);
    const float along = f * period;
    const float len = fill * period;
    if (along <= len) return std::min(along, len - along);
    return -std::min(along - len, period - along);
}

Color rimGlow(vec2 p, const Rim& rim) {
    const float d = std::abs(glm::length(p) - rim.radius);
    float a = rim.glowAlpha * std::exp(-(d / rim.glowWidth) * (d / rim.glowWidth));
    if (rim.dashes > 0) a *= smooth(-0.04f, 0.02f, dashDistance(p, rim.radius, rim.dashes, rim.dashFill));
    // A refused rim casts a shadow rather than a glow.
    if (rim.brightness <= 0.0f) return straight(kWarmShadow, a * 0.9f);
    return straight(rim.glow, a);
}

Color rimBand(vec2 p, float pix, const Rim& rim) {
    const float r = glm::length(p);
    const float half = rim.thickness * 0.5f;
    const float u = (r - rim.radius) / half;
    float cov = clamp01((half - std::abs(r - rim.radius)) / pix + 0.5f);
    if (rim.dashes > 0) {
        // Rounded ends: the dash's distance combined with the band's.
        const float along = dashDistance(p, rim.radius, rim.dashes, rim.dashFill);
        const float across = half - std::abs(r - rim.radius);
        const float rounded = along < half ? half - std::hypot(half - along, half - across) : across;
        cov = clamp01(rounded / pix + 0.5f);
    }
    if (cov <= 0.0f) return Color(0.0f);
    // Shaded as a tube lying on the board.
    const float uc = std::clamp(u, -0.98f, 0.98f);
    const vec3 n = glm::normalize(vec3(dirOf(p) * uc, std::sqrt(1.0f - uc * uc)));
    const float diffuse = std::max(0.0f, glm::dot(n, kLight));
    const float nh = std::max(0.0f, glm::dot(n, kHalf));
    vec3 col = rim.colour * (0.30f + 0.70f * diffuse);
    col = glm::mix(col, glm::mix(rim.colour, vec3(1.0f), 0.55f), rim.brightness * (1.0f - uc * uc));
    col += vec3(1.0f, 0.95f, 0.85f) * ((rim.brightness > 0.0f ? 0.8f : 0.25f) * std::pow(nh, 30.0f));
    return straight(glm::min(col, vec3(1.0f)), cov);
}

// The refusal's cross: two bars, a pale core in a deep red outline with a
// soft shadow, over whatever the hole holds. Pale carries it on the dark
// hole, the outline on the wood and on a pale peg; neither depends on
// seeing red.
Color refusalCross(vec2 p, float pix) {
    const float halfLength = 0.58f, core = 0.12f, outline = 0.05f;
    auto distance = [&](vec2 q) {  // to the cross's centre lines, capped ends
        float d = 1e9f;
        for (const vec2 axis : {glm::normalize(vec2(1.0f, 1.0f)), glm::normalize(vec2(1.0f, -1.0f))}) {
            const float along = std::clamp(glm::dot(q, axis), -halfLength, halfLength);
            d = std::min(d, glm::length(q - axis * along));
        }
        return d;
    };
    const float d = distance(p);
    Color c = straight(kWarmShadow, 0.55f * (1.0f - smooth(core + outline, core + outline + 0.09f, distance(p - vec2(0.035f, 0.05f)))));
    c = over(c, straight(vec3(0.45f, 0.04f, 0.03f), discCoverage(core + outline, d, pix)));
    // The core, faintly rounded: lit along its upper-left edge.
    const float across = clamp01(d / core);
    const vec3 pale = glm::mix(vec3(1.0f, 0.97f, 0.95f), vec3(1.0f, 0.84f, 0.80f), across * across);
    c = over(c, straight(pale, discCoverage(core, d, pix)));
    return c;
}

// ---------------------------------------------------------------------------
// Looks

enum class Piece { Marble, Peg };
enum class Mark { None, Valid, Invalid };

struct Look {
    std::string_view name;
    Piece piece;
    bool full;
    Mark mark;
};

Color pieceAt(vec2 p, float pix, Piece piece, bool lifted) {
    const float radius = 0.585f * (lifted ? 1.06f : 1.0f);
    const vec2 centre = lifted ? vec2(-0.02f, -0.03f) : vec2(0.0f);
    Color c(0.0f);
    // The contact shadow: tight and dark at rest, wider and lighter lifted.
    if (lifted)
        c = over(c, softShadow(p, centre + vec2(0.07f, 0.095f), radius, 0.12f, 0.55f));
    else
        c = over(c, softShadow(p, centre + vec2(0.045f, 0.06f), radius, 0.07f, 0.6f));
    c = over(c, piece == Piece::Marble ? marble(p, pix, centre, radius) : peg(p, pix, centre, radius));
    return c;
}

Color lookAt(vec2 p, float pix, const Look& look) {
    Color c = look.piece == Piece::Marble ? cup(p, pix) : hole(p, pix, kDrilled);
    const Rim* rim = nullptr;
    if (look.mark == Mark::Valid) rim = look.full ? &kSelectedRim : &kTargetRim;
    if (look.mark == Mark::Invalid) rim = look.full ? &kRefusedPegRim : &kRefusedHoleRim;
    if (rim) {
        c = over(c, rimGlow(p, *rim));
        c = over(c, rimBand(p, pix, *rim));
    }
    if (look.full) c = over(c, pieceAt(p, pix, look.piece, look.mark == Mark::Valid));
    if (look.mark == Mark::Invalid) {
        // A refused piece is dimmed under the cross, so the cross stands
        // out on a pale peg as well as on the dark hole.
        if (look.full) c = over(c, straight(kWarmShadow, 0.6f * discCoverage(0.6f, glm::length(p), pix)));
        c = over(c, refusalCross(p, pix));
    }
    // Nothing reaches the sprite's border: corners stay clear when scaled.
    return c * (1.0f - smooth(0.93f, 0.995f, glm::length(p)));
}

// ---------------------------------------------------------------------------
// Board and grid

// Walnut, flat-sawn: rings of a log cut along its length show as arches
// (the cut's depth below the log's axis changes along the board), waved by
// noise, with pores streaking along the grain.
vec3 walnut(float x, float y) {
    // x, y in design pixels of the 768×1024 board.
    const float wx = x + 38.0f * fbm(x * 0.0025f, y * 0.0011f, 4, 11u) + 4.0f * fbm(x * 0.03f, y * 0.004f, 2, 12u);
    const float wy = y + 40.0f * fbm(x * 0.003f + 5.0f, y * 0.002f, 3, 13u);
    // The cut rises out of the log towards the top: arches there, straight
    // grain along the sides and the bottom.
    const float axis = 372.0f;
    const float depth = 30.0f + std::max(0.0f, 900.0f - wy) * 0.30f;
    const float dx = (wx - axis) * 1.9f;
    const float radius = std::sqrt(dx * dx + depth * depth);
    // Growth varies year to year, so rings are unevenly spaced.
    const float years = radius / 19.0f + 1.6f * fbm(radius * 0.012f, 3.0f, 2, 14u);
    const float ring = fract(years);
    const float late = smooth(0.50f, 0.80f, ring) * (1.0f - smooth(0.86f, 1.0f, ring));
    // Fine lines inside the rings.
    const float fine = fbm(wx * 0.35f, y * 0.006f, 2, 19u);

    const float broad = fbm(x * 0.0016f, y * 0.0011f, 3, 15u);   // colour drift across the slab
    const float streak = fbm(x * 0.04f, y * 0.002f, 3, 16u);     // long soft streaks
    const float pore = noise(wx * 0.9f, y * 0.07f, 17u);          // pores: short dashes along the grain
    const float pores = smooth(0.72f, 0.9f, pore);
    // Figure: a soft shimmer across the grain.
    const float figure = std::sin(y * 0.07f + 5.0f * fbm(x * 0.005f, y * 0.01f, 2, 18u));

    const vec3 light(0.55f, 0.33f, 0.175f);
    const vec3 mid(0.40f, 0.225f, 0.115f);
    const vec3 dark(0.20f, 0.10f, 0.05f);
    vec3 col = glm::mix(mid, light, clamp01(0.45f + 0.55f * broad + 0.45f * streak));
    col = glm::mix(col, dark, late * 0.55f);
    col *= 1.0f + 0.10f * fine;
    col *= 1.0f - 0.25f * pores;
    col *= 1.0f + 0.045f * figure;
    return col;
}

Color boardAt(int px, int py, int w, int h) {
    const float x = (static_cast<float>(px) + 0.5f) * 0.5f;  // design pixels
    const float y = (static_cast<float>(py) + 0.5f) * 0.5f;
    const float bw = static_cast<float>(w) * 0.5f, bh = static_cast<float>(h) * 0.5f;
    vec3 col = walnut(x, y);

    // Satin varnish: a broad sheen from the lamp, darker towards the corners.
    const vec2 uv(x / bw, y / bh);
    const float sheen = std::exp(-glm::dot(uv - vec2(0.3f, 0.22f), uv - vec2(0.3f, 0.22f)) / 0.18f);
    col *= 0.92f + 0.16f * sheen;
    const vec2 v = (uv - vec2(0.5f)) * vec2(2.0f, 1.8f);
    col *= 1.0f - 0.38f * smooth(0.55f, 1.35f, glm::length(v));

    // A rounded bevel along the border: the upper and left faces catch the light.
    const float bevel = 14.0f;
    const float dl = x, dr = bw - x, dt = y, db = bh - y;
    const float dmin = std::min(std::min(dl, dr), std::min(dt, db));
    if (dmin < bevel) {
        const float t = 1.0f - dmin / bevel;
        float facing = 0.0f;
        if (dmin == dl) facing = 0.8f;
        else if (dmin == dt) facing = 1.0f;
        else if (dmin == dr) facing = -0.8f;
        else facing = -1.0f;
        const float amount = std::pow(t, 1.6f);
        col = facing > 0.0f ? glm::mix(col, col * 1.55f + vec3(0.05f, 0.03f, 0.01f), amount * facing * 0.6f)
                            : glm::mix(col, col * 0.35f, amount * -facing * 0.7f);
        col *= 1.0f - 0.7f * smooth(1.5f, 0.0f, dmin);  // the outermost edge
    }
    return straight(glm::min(col, vec3(1.0f)), 1.0f);
}

// The inlay: maple stringing in a triangular lattice (lines along the three
// directions of the triangle's sides), small pale diamonds at the nodes,
// fading out towards the edge like a medallion. A node sits at the centre;
// nodes are 192 px apart along a row (an eighth of the width), rows 166.3 px
// apart, so holes laid out on that pitch, the middle one at the centre, sit
// on nodes; the outer corners of the triangle are still inside the fade.
Color gridAt(vec2 p, float pix) {
    // p in -1..1 over the 1536 px square; the lattice works in image pixels.
    const vec2 q = p * 768.0f;
    const float spacing = 192.0f;
    const float rowStep = spacing * std::sqrt(3.0f) * 0.5f;
    const float pixels = pix * 768.0f;
    const vec2 normals[3] = {{0.0f, 1.0f}, {std::sqrt(3.0f) * 0.5f, 0.5f}, {-std::sqrt(3.0f) * 0.5f, 0.5f}};
    float line = 1e9f;
    for (const vec2& n : normals) {
        const float s = glm::dot(q, n) / rowStep;
        line = std::min(line, std::abs(s - std::round(s)) * rowStep);
    }
    const float halfW = 2.2f;  // stringing about 2 design px wide
    const float string = clamp01((halfW - line) / pixels + 0.5f);
    const float groove = std::exp(-std::pow((line - halfW - 1.2f) / 1.4f, 2.0f));  // dark seam beside it

    // Nearest lattice node.
    const float row = std::round(q.y / rowStep);
    const float shift = (static_cast<int>(row) % 2 != 0) ? spacing * 0.5f : 0.0f;
    const float col = std::round((q.x - shift) / spacing);
    const vec2 node(col * spacing + shift, row * rowStep);
    const vec2 d = glm::abs(q - node);
    const float diamond = clamp01((13.0f - (d.x * 0.8f + d.y)) / pixels + 0.5f);

    const float fade = 1.0f - smooth(0.72f, 0.99f, glm::length(p));
    Color c(0.0f);
    c = over(c, straight(kWarmShadow, groove * 0.22f * fade));
    c = over(c, straight(vec3(0.93f, 0.80f, 0.58f), string * 0.17f * fade));
    c = over(c, straight(vec3(0.96f, 0.90f, 0.78f), diamond * 0.38f * fade));
    return c;
}

// ---------------------------------------------------------------------------
// Particles and the glow

Color highlightAt(vec2 p, float) {
    const float r = glm::length(p);
    const float fall = 1.0f - smooth(0.0f, 1.0f, r);
    const float a = 0.85f * fall * fall + 0.15f * std::exp(-r * r / 0.02f);
    return straight(vec3(1.0f), clamp01(a) * (1.0f - smooth(0.96f, 1.0f, r)));
}

// The pulse over a hole the selected peg can reach: a ring of light just
// outside the hole's lip, a halo on the wood around it and a faint light
// into the hole. A ring, not a blob, so it reads as "put it here" and stays
// bright where the board is, not only inside the dark hole. The sprite is
// drawn at 1.4 / 0.86 of a look's size, so the ring's radius of 0.50 lies at
// a look's 0.81, where the rims of the looks are.
Color highlightTargetAt(vec2 p, float pix) {
    const float r = glm::length(p);
    const float ringR = 0.50f, half = 0.055f;
    const float ring = clamp01((half - std::abs(r - ringR)) / pix + 0.5f);
    const float halo = r > ringR ? 0.55f * std::exp(-std::pow((r - ringR) / 0.16f, 2.0f)) : 0.0f;
    const float inner = r < ringR ? 0.30f * smooth(0.0f, ringR, r) + 0.12f : 0.0f;
    const float a = std::max({ring, halo, inner});
    return straight(vec3(1.0f), clamp01(a) * (1.0f - smooth(0.92f, 0.99f, r)));
}

Color sparkAt(vec2 p, float) {
    const float r = glm::length(p);
    float a = std::exp(-r * r / 0.09f) * 0.85f + std::exp(-r * r / 0.008f) * 0.4f;
    // A faint four-point glint.
    a += 0.35f * std::exp(-std::abs(p.x) / 0.05f) * std::exp(-std::abs(p.y) * 3.5f);
    a += 0.35f * std::exp(-std::abs(p.y) / 0.05f) * std::exp(-std::abs(p.x) * 3.5f);
    return straight(vec3(1.0f), clamp01(a) * (1.0f - smooth(0.8f, 1.0f, r)));
}

// A splinter: an irregular sliver with grain along its length, pale so the
// burst tints it.
Color chipAt(vec2 p, float pix) {
    const float ca = std::cos(0.55f), sa = std::sin(0.55f);
    const vec2 q(ca * p.x + sa * p.y, -sa * p.x + ca * p.y);  // along, across
    // Long and thin, one end snapped square, the other torn to a point.
    const vec2 outline[] = {{-0.90f, -0.04f}, {-0.62f, -0.17f}, {-0.20f, -0.20f}, {0.30f, -0.26f},
                            {0.62f, -0.22f},  {0.66f, 0.10f},   {0.22f, 0.18f},   {-0.42f, 0.12f}};
    constexpr int kCount = 8;
    // Signed distance to the polygon (positive inside).
    float dist = 1e9f;
    bool inside = false;
    for (int i = 0, j = kCount - 1; i < kCount; j = i++) {
        const vec2 a = outline[j], b = outline[i];
        const vec2 e = b - a, w = q - a;
        const float t = clamp01(glm::dot(w, e) / glm::dot(e, e));
        dist = std::min(dist, glm::length(w - e * t));
        if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    const float sd = inside ? dist : -dist;
    const float cov = clamp01(sd / pix + 0.5f);
    if (cov <= 0.0f) return Color(0.0f);
    const float grain = 0.92f + 0.08f * std::sin(q.y * 40.0f + 3.0f * noise(q.x * 3.0f, q.y * 6.0f, 5u));
    // The upper face is lit, the broken edge falls into shade.
    const float face = 0.86f + 0.14f * smooth(0.2f, -0.25f, q.y) - 0.14f * smooth(0.12f, 0.0f, sd);
    const float v = clamp01(grain * face);
    return straight(vec3(v, v * 0.97f, v * 0.92f), cov);
}

// ---------------------------------------------------------------------------
// Files

struct Job {
    std::string_view name;  // the manifest's
    int width, height;
    std::function<void(Canvas&, int, int)> drawRows;  // rows [y0, y1)
    bool opaque = false;  // stored without alpha: a quarter fewer bytes to compress
};

template <class Shade>
std::function<void(Canvas&, int, int)> sampled(int n, Shade shade) {
    return [n, shade](Canvas& c, int y0, int y1) { renderRows(c, y0, y1, n, shade); };
}

std::vector<Job> jobs() {
    std::vector<Job> list;
    list.push_back({textures::kBoard, 1536, 2048, [](Canvas& c, int y0, int y1) {
                        for (int y = y0; y < y1; ++y)
                            for (int x = 0; x < c.width; ++x) c.at(x, y) = boardAt(x, y, c.width, c.height);
                    },
                    true});
    list.push_back({textures::kGrid, 1536, 1536, sampled(1, gridAt)});
    for (int set = 0; set < 2; ++set)
        for (int i = 0; i < 6; ++i) {
            const Look look{textures::kLooks[static_cast<size_t>(set)][static_cast<size_t>(i)],
                            set == 0 ? Piece::Marble : Piece::Peg,
                            i >= 3, i % 3 == 1 ? Mark::Valid : (i % 3 == 2 ? Mark::Invalid : Mark::None)};
            list.push_back({look.name, 192, 192, sampled(4, [look](vec2 p, float pix) { return lookAt(p, pix, look); })});
        }
    list.push_back({textures::kHighlight, 256, 256, sampled(2, highlightAt)});
    list.push_back({textures::kHighlightTarget, 256, 256, sampled(2, highlightTargetAt)});
    list.push_back({textures::kChip, 32, 32, sampled(4, chipAt)});
    list.push_back({textures::kSpark, 32, 32, sampled(4, sparkAt)});
    for (ScreenArt& art : screenArt()) list.push_back({art.name, art.width, art.height, std::move(art.drawRows)});
    for (ScreenArt& art : popupArt()) list.push_back({art.name, art.width, art.height, std::move(art.drawRows)});
    return list;
}

// Contact sheet, to judge the art by eye: the board with its grid and a game
// in progress in each piece set, then every look on board and the glow and
// particles on dark.
void blit(Canvas& dst, const Canvas& img, int ox, int oy) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (ox + x >= 0 && oy + y >= 0 && ox + x < dst.width && oy + y < dst.height)
                dst.at(ox + x, oy + y) = over(dst.at(ox + x, oy + y), img.at(x, y));
}

Canvas halve(const Canvas& c) {
    Canvas out(c.width / 2, c.height / 2);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.at(x, y) = (c.at(2 * x, 2 * y) + c.at(2 * x + 1, 2 * y) + c.at(2 * x, 2 * y + 1) + c.at(2 * x + 1, 2 * y + 1)) * 0.25f;
    return out;
}

Canvas contactSheet(const std::vector<Canvas>& images, const std::vector<Job>& list) {
    auto find = [&](std::string_view name) -> const Canvas& {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].name == name) return images[i];
        return images[0];
    };
    Canvas sheet(768 * 2 + 600, 1024);
    for (int set = 0; set < 2; ++set) {
        Canvas game = find(textures::kBoard);
        const int gx = 0, gy = 1100 - 768;
        blit(game, find(textures::kGrid), gx, gy);
        // Look per hole id: a selected peg (4), its two targets (1), one refused hole (2).
        const int looks[15] = {3, 3, 3, 4, 3, 0, 1, 3, 3, 3, 1, 3, 2, 3, 3};
        int id = 0;
        for (int row = 0; row < 5; ++row)
            for (int k = 0; k <= row; ++k, ++id) {
                const int cx = gx + 768 + static_cast<int>((static_cast<float>(k) - static_cast<float>(row) * 0.5f) * 192.0f);
                const int cy = gy + 768 + static_cast<int>((static_cast<float>(row) - 2.0f) * 166.28f);
                const std::string_view look = textures::kLooks[static_cast<size_t>(set)][static_cast<size_t>(looks[id])];
                // Looks at about their size in the game relative to the hole pitch.
                blit(game, halve(find(look)), cx - 48, cy - 48);
            }
        blit(sheet, halve(game), set * 768, 0);
    }
    const int px = 768 * 2;
    Canvas patch(600, 800);
    for (int y = 0; y < 800; ++y)
        for (int x = 0; x < 600; ++x) patch.at(x, y) = find(textures::kBoard).at(x + 400, y + 300);
    blit(sheet, patch, px, 0);
    for (size_t i = 2; i < 14; ++i) {
        const int k = static_cast<int>(i - 2);
        blit(sheet, images[i], px + 4 + (k % 3) * 198, 4 + (k / 3) * 198);
    }
    Canvas dark(600, 224);
    for (Color& c : dark.pixels) c = straight(0.08f, 0.07f, 0.07f);
    blit(sheet, dark, px, 800);
    Canvas glow = find(textures::kHighlight);
    blit(sheet, halve(glow), px + 20, 848);
    int x = px + 200;
    for (std::string_view name : {textures::kChip, textures::kSpark}) {
        // At 4× as well, so the shape can be judged.
        const Canvas& img = find(name);
        Canvas big(128, 128);
        for (int y = 0; y < 128; ++y)
            for (int xx = 0; xx < 128; ++xx) big.at(xx, y) = img.at(xx / 4, y / 4);
        blit(sheet, big, x, 830);
        blit(sheet, img, x + 150, 878);
        x += 200;
    }
    return sheet;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: trijump_gen_art <assets dir> [--sheet FILE] [--report]\n");
        return 2;
    }
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / "Textures";
    std::string sheetPath;
    bool report = false;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--sheet" && i + 1 < argc) sheetPath = argv[++i];
        else if (arg == "--report") report = true;
        else {
            std::fprintf(stderr, "trijump_gen_art: unknown argument %s\n", arg.c_str());
            return 2;
        }
    }
    const auto start = std::chrono::steady_clock::now();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "trijump_gen_art: cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
        return 1;
    }

    const std::vector<Job> list = jobs();
    // Exactly the manifest's textures: the build expects those files and no
    // others, and the game loads them by those names.
    if (!std::equal(list.begin(), list.end(), textures::kAll.begin(), textures::kAll.end(),
                    [](const Job& aJob, std::string_view aName) { return aJob.name == aName; })) {
        std::fprintf(stderr, "trijump_gen_art: the drawn textures are not the manifest's (resources/ArtManifest.h)\n");
        return 1;
    }
    std::vector<Canvas> images;
    images.reserve(list.size());
    for (const Job& job : list) images.emplace_back(job.width, job.height);

    // Work is cut into bands of rows so the big images spread over the cores;
    // each band writes only its own rows. Whoever finishes an image's last
    // band encodes it at once, so the board (most of the bytes, listed first)
    // is compressing while the rest is still being drawn.
    struct Band {
        size_t image;
        int y0, y1;
    };
    constexpr int kBandRows = 64;
    std::vector<Band> bands;
    std::vector<std::atomic<int>> pending(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        int count = 0;
        for (int y = 0; y < list[i].height; y += kBandRows, ++count)
            bands.push_back({i, y, std::min(y + kBandRows, list[i].height)});
        pending[i] = count;
    }
    std::vector<int> ok(list.size(), 0);
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t b = next++; b < bands.size(); b = next++) {
            const size_t i = bands[b].image;
            list[i].drawRows(images[i], bands[b].y0, bands[b].y1);
            if (--pending[i] == 0)
                ok[i] = writePng((dir / (std::string(list[i].name) + ".png")).string(), images[i], list[i].opaque) ? 1 : 0;
        }
    };
    {
        const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
        std::vector<std::jthread> pool;
        for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work);
    }

    int failures = 0;
    for (size_t i = 0; i < list.size(); ++i)
        if (!ok[i]) {
            std::fprintf(stderr, "trijump_gen_art: cannot write %s.png\n", std::string(list[i].name).c_str());
            ++failures;
        }
    if (!sheetPath.empty() && !writePng(sheetPath, contactSheet(images, list))) {
        std::fprintf(stderr, "trijump_gen_art: cannot write %s\n", sheetPath.c_str());
        ++failures;
    }
    if (report) {
        for (const Job& job : list) std::printf("%-20s %4d x %4d\n", std::string(job.name).c_str(), job.width, job.height);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::printf("%zu textures in %.0f ms\n", list.size(), ms);
    }
    return failures == 0 ? 0 : 1;
}
