// The menu screens' art. Same light as the board (from the upper left),
// the same warm woods: honey for what can be pressed, walnut for what
// holds it, cream and dark brown for what must be read.
//
// Shading functions take points in -1..1 across the width (y down) and the
// size of one pixel in those units; shapes are signed distances, so their
// edges stay about one pixel soft at any size.

#include "art_screens.h"

#include <cmath>

namespace tj::art {

namespace {

using glm::vec2;
using glm::vec3;

// Towards the light, in sprite space (y down).
const vec2 kToLight = glm::normalize(vec2(-0.55f, -0.8f));

const vec3 kHoneyLight(0.99f, 0.83f, 0.52f);
const vec3 kHoneyDark(0.86f, 0.60f, 0.30f);
const vec3 kHoneyRim(0.42f, 0.24f, 0.09f);
const vec3 kWalnutLight(0.38f, 0.22f, 0.11f);
const vec3 kWalnutDark(0.24f, 0.13f, 0.06f);
const vec3 kInlay(0.80f, 0.58f, 0.32f);
const vec3 kInk(0.22f, 0.11f, 0.04f);
const vec3 kGlow(1.0f, 0.91f, 0.58f);

float sdRoundBox(vec2 p, vec2 half, float r) {
    const vec2 q = glm::abs(p) - half + vec2(r);
    return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float sdCircle(vec2 p, float r) { return glm::length(p) - r; }

// Coverage of the inside (d < 0) of a distance field, one pixel soft.
float inside(float d, float pix) { return clamp01(0.5f - d / pix); }

// Planks running along x: long grain, slow rings, a little figure.
vec3 wood(vec2 p, vec3 light, vec3 dark, float scale, uint32_t seed) {
    const float n = fbm(p.x * 1.3f * scale, p.y * 7.0f * scale, 4, seed);
    const float rings = 0.5f + 0.5f * std::sin(p.y * 26.0f * scale + n * 7.0f);
    const float fine = noise(p.x * 40.0f * scale, p.y * 160.0f * scale, seed + 7u);
    const float t = clamp01(0.55f * rings + 0.35f * (n * 0.5f + 0.5f) + 0.1f * fine);
    return glm::mix(dark, light, t);
}

// Light and shade of a bevel of width `bevel` inside a shape whose distance
// field is `sd`: brighter where the edge faces the light.
template <class Sd>
float bevelLight(vec2 p, float bevel, const Sd& sd) {
    const float d = sd(p);
    if (d > 0.0f || d < -bevel) return 0.0f;
    const float e = 0.002f;
    vec2 g(sd(p + vec2(e, 0.0f)) - sd(p - vec2(e, 0.0f)), sd(p + vec2(0.0f, e)) - sd(p - vec2(0.0f, e)));
    const float len = glm::length(g);
    if (len < 1e-6f) return 0.0f;
    g /= len;  // outwards
    const float ramp = 1.0f - clamp01(-d / bevel);  // 1 at the edge
    return glm::dot(g, kToLight) * (0.35f + 0.65f * ramp);
}

// A soft dark halo below and right of a shape, for it to sit on what is
// behind it.
float dropShadow(float dShifted, float softness) { return 0.45f * (1.0f - smooth(0.0f, softness, dShifted)); }

// A pressed-wood plate: grain, bevel, a thin dark rim and a drop shadow.
template <class Sd>
Color plate(vec2 p, float pix, const Sd& sd, vec3 light, vec3 dark, vec3 rim, float grainScale, uint32_t seed,
            float bevel, float rimWidth) {
    const float d = sd(p);
    const float shadow = dropShadow(sd(p - vec2(0.012f, 0.03f)), 0.05f);
    Color out = straight(vec3(0.05f, 0.025f, 0.01f), shadow);
    const float cover = inside(d, pix);
    if (cover <= 0.0f) return out;
    vec3 c = wood(p, light, dark, grainScale, seed);
    const float lit = bevelLight(p, bevel, sd);
    c = lit > 0.0f ? glm::mix(c, vec3(1.0f, 0.96f, 0.86f), lit * 0.55f) : glm::mix(c, vec3(0.0f), -lit * 0.45f);
    // A faint sheen from the top.
    c *= 1.0f + 0.08f * clamp01(-p.y * 2.0f);
    const float rimT = inside(d + rimWidth, pix);  // 1 well inside the rim
    c = glm::mix(rim, c, rimT);
    return over(out, straight(glm::clamp(c, vec3(0.0f), vec3(1.0f)), cover));
}

Color buttonAt(vec2 p, float pix) {
    const float halfH = 144.0f / 512.0f;
    auto sd = [halfH](vec2 q) { return sdRoundBox(q, vec2(0.95f, halfH - 0.05f), 0.16f); };
    return plate(p, pix, sd, kHoneyLight, kHoneyDark, kHoneyRim, 1.0f, 11u, 0.07f, 0.014f);
}

Color roundButtonAt(vec2 p, float pix) {
    auto sd = [](vec2 q) { return sdCircle(q, 0.88f); };
    return plate(p, pix, sd, kHoneyLight, kHoneyDark, kHoneyRim, 0.6f, 12u, 0.16f, 0.035f);
}

// Walnut with a honey inlay line a little inside the edge.
Color panelWith(vec2 p, float pix, float halfH, uint32_t seed) {
    auto sd = [halfH](vec2 q) { return sdRoundBox(q, vec2(0.955f, halfH - 0.045f), 0.12f); };
    Color c = plate(p, pix, sd, kWalnutLight, kWalnutDark, vec3(0.12f, 0.06f, 0.02f), 0.8f, seed, 0.05f, 0.01f);
    const float d = sd(p);
    const float line = inside(std::abs(d + 0.075f) - 0.008f, pix);
    if (line > 0.0f && d < 0.0f) c = over(c, straight(kInlay, line * 0.8f));
    return c;
}

Color panelAt(vec2 p, float pix) { return panelWith(p, pix, 640.0f / 512.0f, 21u); }
Color tallPanelAt(vec2 p, float pix) { return panelWith(p, pix, 864.0f / 448.0f, 22u); }

// The title plaque: dark walnut framed by a honey band.
Color plaqueAt(vec2 p, float pix) {
    const float halfH = 260.0f / 640.0f;
    auto outer = [halfH](vec2 q) { return sdRoundBox(q, vec2(0.96f, halfH - 0.04f), 0.16f); };
    Color c = plate(p, pix, outer, kHoneyLight, kHoneyDark, kHoneyRim, 1.0f, 31u, 0.04f, 0.01f);
    auto inner = [halfH](vec2 q) { return sdRoundBox(q, vec2(0.905f, halfH - 0.095f), 0.11f); };
    const float di = inner(p);
    const float cover = inside(di, pix);
    if (cover > 0.0f) {
        vec3 w = wood(p, kWalnutLight, kWalnutDark, 1.0f, 32u);
        // Sunk into the frame: shaded where the edge faces the light.
        const float lit = bevelLight(p, 0.05f, inner);
        w = lit > 0.0f ? glm::mix(w, vec3(0.0f), lit * 0.5f) : glm::mix(w, vec3(1.0f, 0.9f, 0.7f), -lit * 0.25f);
        c = over(c, straight(w, cover));
    }
    return c;
}

// --- icons: dark brown on the honey plates ------------------------------

float sdSegment(vec2 p, vec2 a, vec2 b) {
    const vec2 pa = p - a, ba = b - a;
    const float h = clamp01(glm::dot(pa, ba) / glm::dot(ba, ba));
    return glm::length(pa - ba * h);
}

// Convex polygon, either winding: positive outside. Exact near the edges,
// which is all the soft edge needs.
template <size_t N>
float sdConvex(vec2 p, const vec2 (&v)[N]) {
    float area = 0.0f;
    for (size_t i = 0; i < N; ++i) {
        const vec2 a = v[i], b = v[(i + 1) % N];
        area += a.x * b.y - b.x * a.y;
    }
    const float side = area < 0.0f ? -1.0f : 1.0f;
    float d = -1e9f;
    for (size_t i = 0; i < N; ++i) {
        const vec2 a = v[i], b = v[(i + 1) % N];
        const vec2 e = glm::normalize(b - a);
        const vec2 n = vec2(e.y, -e.x) * side;
        d = std::max(d, glm::dot(p - a, n));
    }
    return d;
}

Color ink(float d, float pix) { return straight(kInk, inside(d, pix)); }

Color soundIconAt(vec2 p, float pix) {
    const vec2 body[4] = {{-0.62f, -0.2f}, {-0.62f, 0.2f}, {-0.34f, 0.2f}, {-0.34f, -0.2f}};
    const vec2 cone[4] = {{-0.36f, -0.2f}, {-0.36f, 0.2f}, {0.02f, 0.52f}, {0.02f, -0.52f}};
    float d = std::min(sdConvex(p, body) - 0.02f, sdConvex(p, cone) - 0.02f);
    // Two waves, ending at their round caps.
    const vec2 c(0.0f, 0.0f);
    const float a = std::atan2(p.y - c.y, p.x - c.x);
    for (float r : {0.36f, 0.6f}) {
        const float limit = 0.85f;
        float w = std::abs(glm::length(p - c) - r) - 0.055f;
        if (std::abs(a) > limit) {
            const vec2 e1 = c + r * vec2(std::cos(limit), std::sin(limit));
            const vec2 e2 = c + r * vec2(std::cos(limit), -std::sin(limit));
            w = std::min(glm::length(p - e1), glm::length(p - e2)) - 0.055f;
        }
        d = std::min(d, w);
    }
    return ink(d, pix);
}

float sdEllipse(vec2 p, vec2 centre, vec2 radii, float angle) {
    const vec2 q = p - centre;
    const float cs = std::cos(angle), sn = std::sin(angle);
    const vec2 r(cs * q.x + sn * q.y, -sn * q.x + cs * q.y);
    const float k = glm::length(r / radii);
    return (k - 1.0f) * std::min(radii.x, radii.y);
}

Color musicIconAt(vec2 p, float pix) {
    // Two eighth notes joined by a beam.
    const vec2 h1(-0.36f, 0.5f), h2(0.42f, 0.36f);
    float d = std::min(sdEllipse(p, h1, vec2(0.2f, 0.14f), -0.4f), sdEllipse(p, h2, vec2(0.2f, 0.14f), -0.4f));
    const float stemX1 = h1.x + 0.17f, stemX2 = h2.x + 0.17f;
    d = std::min(d, sdSegment(p, vec2(stemX1, h1.y - 0.05f), vec2(stemX1, -0.5f)) - 0.04f);
    d = std::min(d, sdSegment(p, vec2(stemX2, h2.y - 0.05f), vec2(stemX2, -0.64f)) - 0.04f);
    const vec2 beam[4] = {{stemX1 - 0.04f, -0.5f}, {stemX1 - 0.04f, -0.33f}, {stemX2 + 0.04f, -0.47f},
                          {stemX2 + 0.04f, -0.64f}};
    d = std::min(d, sdConvex(p, beam));
    return ink(d, pix);
}

// A five-pointed star of polished honey with a dark rim.
Color starAt(vec2 p, float pix) {
    const float kPi = 3.14159265f;
    const float seg = 2.0f * kPi / 5.0f;
    auto sd = [&](vec2 x) {
        // Folded onto half of one point: angle 0 on the point's axis.
        const float a = std::atan2(x.x, -x.y);
        const float local = std::abs(std::fmod(a + kPi * 5.0f + seg * 0.5f, seg) - seg * 0.5f);
        const vec2 q = glm::length(x) * vec2(std::sin(local), std::cos(local));
        const vec2 tip(0.0f, 0.9f);
        const vec2 notch = 0.38f * vec2(std::sin(seg * 0.5f), std::cos(seg * 0.5f));
        const vec2 e = glm::normalize(notch - tip);
        vec2 n(e.y, -e.x);
        if (glm::dot(-tip, n) > 0.0f) n = -n;  // outwards
        return glm::dot(q - tip, n);
    };
    const float d = sd(p);
    const float shadow = dropShadow(sd(p - vec2(0.02f, 0.04f)), 0.06f);
    Color out = straight(vec3(0.05f, 0.025f, 0.01f), shadow);
    const float cover = inside(d, pix);
    if (cover <= 0.0f) return out;
    vec3 c = glm::mix(vec3(1.0f, 0.88f, 0.45f), vec3(0.85f, 0.55f, 0.18f), clamp01(0.5f + 0.5f * (p.y + p.x * 0.3f)));
    // Each point's two faces catch the light differently.
    const float a = std::atan2(p.x, -p.y);
    const float side = std::fmod(a + kPi * 5.0f + seg * 0.5f, seg) - seg * 0.5f;
    c *= side < 0.0f ? 1.08f : 0.9f;
    c = glm::mix(kHoneyRim, c, inside(d + 0.035f, pix));
    return over(out, straight(glm::clamp(c, vec3(0.0f), vec3(1.0f)), cover));
}

// The tutorial's board patch: lighter wood, sunk in its panel.
Color tutorialBackAt(vec2 p, float pix) {
    const float halfH = 360.0f / 448.0f;
    auto sd = [halfH](vec2 q) { return sdRoundBox(q, vec2(0.97f, halfH - 0.03f), 0.1f); };
    const float d = sd(p);
    const float cover = inside(d, pix);
    if (cover <= 0.0f) return Color(0.0f);
    vec3 c = wood(p, vec3(0.78f, 0.55f, 0.31f), vec3(0.60f, 0.40f, 0.21f), 0.9f, 41u);
    const float lit = bevelLight(p, 0.06f, sd);
    c = lit > 0.0f ? glm::mix(c, vec3(0.0f), lit * 0.45f) : glm::mix(c, vec3(1.0f, 0.92f, 0.75f), -lit * 0.25f);
    return straight(c, cover);
}

// A light stroke with a dark edge, readable on any wood.
Color stroke(float d, float pix, float width, float edge) {
    Color c = straight(vec3(0.16f, 0.08f, 0.03f), inside(d - width - edge, pix) * 0.85f);
    return over(c, straight(kGlow, inside(d - width, pix)));
}

// The jump: an arc from the left hole over the middle one, landing with an
// arrowhead on the right hole.
Color arcAt(vec2 p, float pix) {
    // The circle through both ends (x = +-0.86, y = 0.14) and the apex (y = -0.22).
    const vec2 centre(0.0f, 0.9872f);
    const float radius = 1.2072f;
    const vec2 start(-0.86f, 0.14f);
    const vec2 end = centre + radius * glm::normalize(vec2(0.78f, 0.08f) - centre);
    float d = 1e9f;
    if (p.y < 0.14f && p.x < end.x) d = std::abs(glm::length(p - centre) - radius);
    d = std::min(d, glm::length(p - start));
    // Arrowhead along the arc's tangent at its end.
    const vec2 radial = glm::normalize(end - centre);
    const vec2 t(-radial.y, radial.x);  // clockwise: heading down to the right
    const vec2 tangent = t.x > 0.0f ? t : -t;
    const vec2 n(-tangent.y, tangent.x);
    const vec2 tip = end + tangent * 0.1f;
    const vec2 head[3] = {tip, end - tangent * 0.08f + n * 0.11f, end - tangent * 0.08f - n * 0.11f};
    const float dh = sdConvex(p, head);
    return over(stroke(d, pix, 0.022f, 0.018f), stroke(dh + 0.022f, pix, 0.022f, 0.018f));
}

Color arrowDownAt(vec2 p, float pix) {
    float d = sdSegment(p, vec2(0.0f, -0.6f), vec2(0.0f, 0.3f)) - 0.09f;
    d = std::min(d, sdSegment(p, vec2(0.0f, 0.55f), vec2(-0.45f, 0.1f)) - 0.09f);
    d = std::min(d, sdSegment(p, vec2(0.0f, 0.55f), vec2(0.45f, 0.1f)) - 0.09f);
    return stroke(d + 0.09f, pix, 0.09f, 0.07f);
}

template <class Shade>
std::function<void(Canvas&, int, int)> rows(int n, Shade shade) {
    return [n, shade](Canvas& c, int y0, int y1) { renderRows(c, y0, y1, n, shade); };
}

}  // namespace

std::vector<ScreenArt> screenArt() {
    return {
        {"screen_button", 512, 144, rows(3, buttonAt)},
        {"screen_button_round", 192, 192, rows(3, roundButtonAt)},
        {"screen_panel", 512, 640, rows(2, panelAt)},
        {"screen_panel_tall", 448, 864, rows(2, tallPanelAt)},
        {"screen_title_plaque", 640, 260, rows(2, plaqueAt)},
        {"screen_icon_sound", 128, 128, rows(4, soundIconAt)},
        {"screen_icon_music", 128, 128, rows(4, musicIconAt)},
        {"screen_star", 128, 128, rows(4, starAt)},
        {"screen_tutorial_back", 448, 360, rows(2, tutorialBackAt)},
        {"screen_tutorial_arc", 352, 100, rows(4, arcAt)},
        {"screen_arrow_down", 96, 96, rows(4, arrowDownAt)},
    };
}

}  // namespace tj::art
