// The menu screens' art. Same light as the board (from the upper left),
// the same warm woods: honey for what can be pressed, walnut for what
// holds it, cream and dark brown for what must be read.
//
// Shading functions take points in -1..1 across the width (y down) and the
// size of one pixel in those units; shapes are signed distances, so their
// edges stay about one pixel soft at any size.

#include "art_screens.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

#include "resources/ArtManifest.h"

#include "platform/StbWarningsOff.h"
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include "stb_truetype.h"
#include "platform/StbWarningsOn.h"

namespace tj::art {

namespace {

using glm::vec2;
using glm::vec3;

// From the upper left (sprite space, y down), the bevels lit a little even
// at their inner end.
const BevelLight kLight{glm::normalize(vec2(-0.55f, -0.8f)), 0.35f, 0.65f};

const vec3 kHoneyLight(0.99f, 0.83f, 0.52f);
const vec3 kHoneyDark(0.86f, 0.60f, 0.30f);
const vec3 kHoneyRim(0.42f, 0.24f, 0.09f);
const vec3 kWalnutLight(0.38f, 0.22f, 0.11f);
const vec3 kWalnutDark(0.24f, 0.13f, 0.06f);
const vec3 kInlay(0.80f, 0.58f, 0.32f);
const vec3 kInk(0.22f, 0.11f, 0.04f);
const vec3 kGlow(1.0f, 0.91f, 0.58f);

float sdCircle(vec2 p, float r) { return glm::length(p) - r; }

// Planks running along x: long grain, slow rings, a little figure.
vec3 wood(vec2 p, vec3 light, vec3 dark, float scale, uint32_t seed) {
    const float n = fbm(p.x * 1.3f * scale, p.y * 7.0f * scale, 4, seed);
    const float rings = 0.5f + 0.5f * std::sin(p.y * 26.0f * scale + n * 7.0f);
    const float fine = noise(p.x * 40.0f * scale, p.y * 160.0f * scale, seed + 7u);
    const float t = clamp01(0.55f * rings + 0.35f * (n * 0.5f + 0.5f) + 0.1f * fine);
    return glm::mix(dark, light, t);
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
    const float lit = bevelLight(p, bevel, sd, kLight);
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
        const float lit = bevelLight(p, 0.05f, inner, kLight);
        w = lit > 0.0f ? glm::mix(w, vec3(0.0f), lit * 0.5f) : glm::mix(w, vec3(1.0f, 0.9f, 0.7f), -lit * 0.25f);
        c = over(c, straight(w, cover));
    }
    return c;
}

// The statistics chart: a honey bar, long grain along it, in a groove sunk
// into the walnut. Stretched along x to the figure it shows, so its ends
// are only slightly rounded.
Color chartBarAt(vec2 p, float pix) {
    const float halfH = 64.0f / 512.0f;
    auto sd = [halfH](vec2 q) { return sdRoundBox(q, vec2(0.985f, halfH - 0.028f), 0.04f); };
    return plate(p, pix, sd, kHoneyLight, kHoneyDark, kHoneyRim, 0.5f, 41u, 0.03f, 0.008f);
}

Color chartTrackAt(vec2 p, float pix) {
    const float halfH = 64.0f / 512.0f;
    auto sd = [halfH](vec2 q) { return sdRoundBox(q, vec2(0.985f, halfH - 0.03f), 0.05f); };
    const float cover = inside(sd(p), pix);
    if (cover <= 0.0f) return straight(vec3(0.0f), 0.0f);
    vec3 c = wood(p, kWalnutLight, kWalnutDark, 0.5f, 42u) * 0.62f;
    // Sunk: the edge facing the light is in shadow.
    const float lit = bevelLight(p, 0.03f, sd, kLight);
    c = lit > 0.0f ? glm::mix(c, vec3(0.0f), lit * 0.5f) : glm::mix(c, vec3(0.9f, 0.75f, 0.55f), -lit * 0.3f);
    return straight(c, cover * 0.9f);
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
    auto sd = [](vec2 x) { return sdStar(x, 0.9f, 0.38f); };
    const float d = sd(p);
    const float shadow = dropShadow(sd(p - vec2(0.02f, 0.04f)), 0.06f);
    Color out = straight(vec3(0.05f, 0.025f, 0.01f), shadow);
    const float cover = inside(d, pix);
    if (cover <= 0.0f) return out;
    vec3 c = glm::mix(vec3(1.0f, 0.88f, 0.45f), vec3(0.85f, 0.55f, 0.18f), clamp01(0.5f + 0.5f * (p.y + p.x * 0.3f)));
    // Each point's two faces catch the light differently.
    c *= starFacet(p) < 0.0f ? 1.08f : 0.9f;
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
    const float lit = bevelLight(p, 0.06f, sd, kLight);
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

// --- the in-game bar and its two icons ----------------------------------

// The bar hangs from the top edge, its upper half beyond the screen: walnut
// planks down to a honey inlay and a dark lower rim, then a short shadow
// falling on the board. The bar is 12 world units wide, so a unit is 1/6
// here; 0 is the screen's top edge. The inlay runs below the attempt
// number, never through it.
Color hudBarAt(vec2 p, float pix) {
    constexpr float kUnit = 1.0f / 6.0f;
    constexpr float kBottom = 1.0f * kUnit;  // the wood's lower edge
    constexpr float kEnd = 1.1f * kUnit;     // the sprite's
    constexpr float kInlayAt = 0.9f * kUnit;
    Color out = straight(vec3(0.04f, 0.02f, 0.01f), 0.55f * (1.0f - smooth(kBottom, kEnd, p.y)));
    const float cover = inside(p.y - kBottom, pix);
    if (cover <= 0.0f) return out;
    vec3 c = wood(vec2(p.x * 0.5f, p.y * 1.6f), kWalnutLight, kWalnutDark, 1.0f, 51u);
    // Lit from above: the lower bevel turns away from the light.
    c *= 1.0f - 0.45f * smooth(kBottom - 0.018f, kBottom, p.y);
    const float line = inside(std::abs(p.y - kInlayAt) - 0.0022f, pix);
    c = glm::mix(c, kInlay, line * 0.8f);
    return over(out, straight(glm::clamp(c, vec3(0.0f), vec3(1.0f)), cover));
}

// A small honey disc carrying a dark glyph, like the options' switches.
template <class Glyph>
Color iconDisc(vec2 p, float pix, const Glyph& glyphSd) {
    auto sd = [](vec2 q) { return sdCircle(q, 0.86f); };
    Color c = plate(p, pix, sd, kHoneyLight, kHoneyDark, kHoneyRim, 0.6f, 61u, 0.16f, 0.045f);
    return over(c, ink(glyphSd(p), pix));
}

// Most of a ring, open at the upper right, with an arrowhead at its end
// pointing on round clockwise.
Color restartIconAt(vec2 p, float pix) {
    return iconDisc(p, pix, [](vec2 q) {
        constexpr float kR = 0.42f, kWidth = 0.085f;
        // Angles in sprite space (y down): the ring starts above right and
        // runs clockwise round to the top.
        const float a = std::atan2(q.y, q.x);
        const float gapStart = -1.75f, gapEnd = -0.55f;  // the open part, radians
        float d;
        if (a > gapStart && a < gapEnd) {
            const vec2 e1 = kR * vec2(std::cos(gapStart), std::sin(gapStart));
            const vec2 e2 = kR * vec2(std::cos(gapEnd), std::sin(gapEnd));
            d = std::min(glm::length(q - e1), glm::length(q - e2)) - kWidth;
        } else {
            d = std::abs(glm::length(q) - kR) - kWidth;
        }
        // The head sits on the ring's end at the top, pointing on into the gap.
        const vec2 at = kR * vec2(std::cos(gapStart), std::sin(gapStart));
        const vec2 tangent(-std::sin(gapStart), std::cos(gapStart));  // clockwise on screen
        const vec2 normal(-tangent.y, tangent.x);
        const vec2 head[3] = {at + tangent * 0.22f, at + normal * 0.19f - tangent * 0.03f,
                              at - normal * 0.19f - tangent * 0.03f};
        return std::min(d, sdConvex(q, head) - 0.01f);
    });
}

Color pauseIconAt(vec2 p, float pix) {
    return iconDisc(p, pix, [](vec2 q) {
        const float left = sdRoundBox(q - vec2(-0.17f, 0.0f), vec2(0.09f, 0.34f), 0.04f);
        const float right = sdRoundBox(q - vec2(0.17f, 0.0f), vec2(0.09f, 0.34f), 0.04f);
        return std::min(left, right);
    });
}

// --- the assists: two more icons, the sign by the pegs, the notice -------

// An arrow that turns back: its head points left, its shaft bends round
// below like a hook.
Color undoIconAt(vec2 p, float pix) {
    return iconDisc(p, pix, [](vec2 q) {
        constexpr float kWidth = 0.075f;
        const vec2 centre(0.08f, 0.07f);
        constexpr float kR = 0.22f;
        float d = sdSegment(q, vec2(-0.28f, -0.15f), vec2(centre.x, -0.15f)) - kWidth;
        if (q.x >= centre.x)
            d = std::min(d, std::abs(glm::length(q - centre) - kR) - kWidth);
        d = std::min(d, sdSegment(q, vec2(centre.x, centre.y + kR), vec2(-0.14f, centre.y + kR)) - kWidth);
        const vec2 head[3] = {vec2(-0.48f, -0.15f), vec2(-0.24f, -0.39f), vec2(-0.24f, 0.09f)};
        return std::min(d, sdConvex(q, head) - 0.01f);
    });
}

// A light bulb: its glass, a neck and the screw below.
Color hintIconAt(vec2 p, float pix) {
    return iconDisc(p, pix, [](vec2 q) {
        float d = sdCircle(q - vec2(0.0f, -0.12f), 0.25f);
        const vec2 neck[4] = {vec2(-0.15f, 0.02f), vec2(0.15f, 0.02f), vec2(0.1f, 0.2f), vec2(-0.1f, 0.2f)};
        d = std::min(d, sdConvex(q, neck));
        d = std::min(d, sdRoundBox(q - vec2(0.0f, 0.26f), vec2(0.1f, 0.035f), 0.02f));
        d = std::min(d, sdRoundBox(q - vec2(0.0f, 0.34f), vec2(0.07f, 0.03f), 0.02f));
        // The glass's shine, cut out of the ink.
        const float shine = sdSegment(q, vec2(-0.13f, -0.17f), vec2(-0.06f, -0.26f)) - 0.035f;
        return std::max(d, -shine);
    });
}

// A small disc, green with a tick while a win is possible, brick red with a
// cross when not: told apart by the mark as much as by the colour.
template <class Mark>
Color signAt(vec2 p, float pix, vec3 light, vec3 dark, vec3 rim, uint32_t seed, const Mark& markSd) {
    auto sd = [](vec2 q) { return sdCircle(q, 0.86f); };
    Color c = plate(p, pix, sd, light, dark, rim, 0.4f, seed, 0.14f, 0.05f);
    return over(c, straight(vec3(1.0f, 0.97f, 0.88f), inside(markSd(p), pix)));
}

Color signCanWinAt(vec2 p, float pix) {
    return signAt(p, pix, vec3(0.50f, 0.80f, 0.36f), vec3(0.22f, 0.52f, 0.20f), vec3(0.07f, 0.24f, 0.07f), 71u,
                  [](vec2 q) {
                      return std::min(sdSegment(q, vec2(-0.38f, 0.02f), vec2(-0.1f, 0.3f)),
                                      sdSegment(q, vec2(-0.1f, 0.3f), vec2(0.4f, -0.3f))) -
                             0.11f;
                  });
}

Color signNoWinAt(vec2 p, float pix) {
    return signAt(p, pix, vec3(0.86f, 0.36f, 0.26f), vec3(0.60f, 0.16f, 0.12f), vec3(0.28f, 0.06f, 0.04f), 72u,
                  [](vec2 q) {
                      return std::min(sdSegment(q, vec2(-0.3f, -0.3f), vec2(0.3f, 0.3f)),
                                      sdSegment(q, vec2(0.3f, -0.3f), vec2(-0.3f, 0.3f))) -
                             0.1f;
                  });
}

// The notice's plaque: the panels' walnut and inlay, five times as wide as
// it is tall.
Color noticeAt(vec2 p, float pix) { return panelWith(p, pix, 128.0f / 640.0f, 73u); }

// --- the boot splash ----------------------------------------------------

// A line of text as a distance field (pixels, positive inside), from the
// font the game itself uses. Empty where the font cannot be read; the
// splash is then drawn without its words.
struct TextField {
    int width = 0;
    int height = 0;
    std::vector<float> inside;  // top row first

    float at(float x, float y) const {
        if (width == 0) return -1e3f;
        x = std::clamp(x, 0.0f, static_cast<float>(width - 1));
        y = std::clamp(y, 0.0f, static_cast<float>(height - 1));
        const int x0 = std::min(static_cast<int>(x), width - 2), y0 = std::min(static_cast<int>(y), height - 2);
        const float tx = x - static_cast<float>(x0), ty = y - static_cast<float>(y0);
        auto v = [&](int xx, int yy) {
            return inside[static_cast<size_t>(yy) * static_cast<size_t>(width) + static_cast<size_t>(xx)];
        };
        const float top = v(x0, y0) + (v(x0 + 1, y0) - v(x0, y0)) * tx;
        const float bottom = v(x0, y0 + 1) + (v(x0 + 1, y0 + 1) - v(x0, y0 + 1)) * tx;
        return top + (bottom - top) * ty;
    }
};

std::vector<unsigned char> readFont() {
#ifdef TRIJUMP_ART_FONT
    std::ifstream in(TRIJUMP_ART_FONT, std::ios::binary);
    if (in) return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::fprintf(stderr, "trijump_gen_art: cannot read the font %s; the splash has no title\n", TRIJUMP_ART_FONT);
#endif
    return {};
}

// Lays aText out at aPixelHeight on one line, its field padded by aPad.
TextField textField(const std::vector<unsigned char>& aFont, const char* aText, float aPixelHeight, int aPad) {
    TextField field;
    stbtt_fontinfo info;
    if (aFont.empty() || !stbtt_InitFont(&info, aFont.data(), stbtt_GetFontOffsetForIndex(aFont.data(), 0)))
        return field;
    const float scale = stbtt_ScaleForPixelHeight(&info, aPixelHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    float pen = static_cast<float>(aPad);
    std::vector<float> pens;
    for (const char* c = aText; *c; ++c) {
        pens.push_back(pen);
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, *c, &advance, &bearing);
        pen += static_cast<float>(advance) * scale;
        if (c[1]) pen += static_cast<float>(stbtt_GetCodepointKernAdvance(&info, c[0], c[1])) * scale;
    }
    field.width = static_cast<int>(std::ceil(pen)) + aPad;
    field.height = static_cast<int>(std::ceil(static_cast<float>(ascent - descent) * scale)) + 2 * aPad;
    const float pad = static_cast<float>(aPad);
    field.inside.assign(static_cast<size_t>(field.width) * static_cast<size_t>(field.height), -pad);
    const float baseline = pad + static_cast<float>(ascent) * scale;
    const float perPixel = 127.0f / pad;
    size_t i = 0;
    for (const char* c = aText; *c; ++c, ++i) {
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* sdf = stbtt_GetCodepointSDF(&info, scale, *c, aPad, 128, perPixel, &w, &h, &xoff, &yoff);
        if (!sdf) continue;
        const int ox = static_cast<int>(std::lround(pens[i])) + xoff, oy = static_cast<int>(std::lround(baseline)) + yoff;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int fx = ox + x, fy = oy + y;
                if (fx < 0 || fy < 0 || fx >= field.width || fy >= field.height) continue;
                float& dst = field.inside[static_cast<size_t>(fy) * static_cast<size_t>(field.width) +
                                          static_cast<size_t>(fx)];
                const float d = (static_cast<float>(sdf[y * w + x]) - 128.0f) / perPixel;
                dst = std::max(dst, d);
            }
        stbtt_FreeSDF(sdf, nullptr);
    }
    return field;
}

struct SplashWords {
    TextField title;
    TextField tagline;
};

constexpr int kSplashWidth = 1152;
constexpr int kSplashHeight = 1536;
constexpr float kSplashPixel = 2.0f / static_cast<float>(kSplashWidth);  // one pixel, in sprite units

// Text centred at aCentre (sprite units), emboldened by aBold pixels: a soft
// dark shadow below right, then the letters in aColour.
Color wordsOver(Color c, vec2 p, const TextField& f, vec2 aCentre, float aBold, vec3 aColour, float aShadow) {
    if (f.width == 0) return c;
    auto depth = [&](vec2 q) {
        const vec2 px = (q - aCentre) / kSplashPixel + vec2(static_cast<float>(f.width), static_cast<float>(f.height)) * 0.5f;
        return f.at(px.x, px.y) + aBold;
    };
    const float shade = clamp01((depth(p - vec2(0.006f, 0.012f)) + 4.0f) / 8.0f);
    c = over(c, straight(vec3(0.06f, 0.03f, 0.01f), shade * aShadow));
    return over(c, straight(aColour, clamp01(depth(p) + 0.5f)));
}

// A peg of turned honey wood seen from above, or its empty hole.
Color pegAt(vec2 q, float r, bool full, float pix) {
    // The hole: a dark cup with a lighter lower lip.
    const float dh = glm::length(q) - r;
    Color c = straight(vec3(0.10f, 0.05f, 0.02f), inside(dh, pix) * 0.95f);
    const float lip = inside(std::abs(dh + r * 0.06f) - r * 0.06f, pix) * clamp01(q.y / r + 0.3f);
    c = over(c, straight(vec3(0.55f, 0.36f, 0.18f), lip * 0.7f));
    if (!full) return c;
    const vec2 s = q - vec2(r * 0.1f, r * 0.16f);
    c = over(c, straight(vec3(0.05f, 0.02f, 0.0f), 0.5f * (1.0f - smooth(-r * 0.1f, r * 0.25f, glm::length(s) - r * 0.8f))));
    const float dp = glm::length(q) - r * 0.84f;
    const float cover = inside(dp, pix);
    if (cover <= 0.0f) return c;
    const float t = clamp01(glm::length(q) / (r * 0.84f));
    const float dome = std::sqrt(std::max(0.0f, 1.0f - t * t));
    const vec3 n = glm::normalize(vec3(q / (r * 0.84f), dome + 0.35f));
    const float diffuse = clamp01(glm::dot(n, glm::normalize(vec3(-0.5f, -0.62f, 0.75f))));
    vec3 col = glm::mix(kHoneyDark * 0.65f, kHoneyLight, diffuse);
    // Turning rings on the crown.
    col *= 1.0f - 0.06f * std::sin(glm::length(q) / r * 38.0f);
    const float spec = std::pow(clamp01(glm::dot(n, glm::normalize(vec3(-0.25f, -0.31f, 1.0f)))), 30.0f);
    col = glm::mix(col, vec3(1.0f, 0.97f, 0.88f), spec * 0.5f);
    return over(c, straight(glm::clamp(col, vec3(0.0f), vec3(1.0f)), cover));
}

// The splash: the game's title on a framed plaque above a triangle of pegs
// with the middle of its third row empty, all on dark walnut, like the main
// menu it gives way to.
Color splashAt(vec2 p, float pix, const SplashWords& words) {
    // Grain running down the picture, darker towards the edges.
    vec3 bg = wood(vec2(p.y * 0.45f, p.x * 0.9f), vec3(0.40f, 0.23f, 0.12f), vec3(0.17f, 0.09f, 0.04f), 1.0f, 71u);
    bg *= 1.0f - 0.42f * smooth(0.5f, 1.7f, glm::length(p * vec2(1.0f, 0.75f) - vec2(-0.1f, -0.25f)));
    Color c = straight(bg);

    // The plaque.
    // Within half a width of the centre line, like the menus' content, so a
    // narrow phone still shows it whole (the sprite is wider than the view).
    const vec2 plaqueCentre(0.0f, -0.66f);
    const vec2 half(0.5f, 0.2f);
    auto outer = [&](vec2 q) { return sdRoundBox(q - plaqueCentre, half, 0.075f); };
    auto inner = [&](vec2 q) { return sdRoundBox(q - plaqueCentre, half - vec2(0.03f), 0.05f); };
    c = over(c, plate(p, pix, outer, kHoneyLight, kHoneyDark, kHoneyRim, 1.0f, 72u, 0.025f, 0.006f));
    const float cover = inside(inner(p), pix);
    if (cover > 0.0f) {
        vec3 w = wood(p, kWalnutLight, kWalnutDark, 1.0f, 73u);
        const float lit = bevelLight(p, 0.03f, inner, kLight);
        w = lit > 0.0f ? glm::mix(w, vec3(0.0f), lit * 0.5f) : glm::mix(w, vec3(1.0f, 0.9f, 0.7f), -lit * 0.25f);
        c = over(c, straight(w, cover));
    }
    c = wordsOver(c, p, words.title, plaqueCentre + vec2(0.0f, -0.03f), 2.0f, vec3(1.0f, 0.94f, 0.80f), 0.85f);
    c = wordsOver(c, p, words.tagline, plaqueCentre + vec2(0.0f, 0.125f), 0.4f, vec3(0.93f, 0.84f, 0.68f), 0.6f);

    // The triangle of holes, the game's opening position.
    const float step = 0.215f;
    const vec2 top(0.0f, -0.1f);
    int id = 0;
    for (int row = 0; row < 5; ++row)
        for (int k = 0; k <= row; ++k, ++id) {
            const vec2 at = top + vec2((static_cast<float>(k) - static_cast<float>(row) * 0.5f) * step,
                                       static_cast<float>(row) * step * 0.866f);
            const vec2 q = p - at;
            if (std::abs(q.x) > step * 0.6f || std::abs(q.y) > step * 0.6f) continue;
            c = over(c, pegAt(q, step * 0.36f, id != 4, pix));
        }
    return c;
}

}  // namespace

std::vector<ScreenArt> screenArt() {
    // Laid out once, before the rows are drawn on several threads.
    const std::vector<unsigned char> font = readFont();
    auto words = std::make_shared<const SplashWords>(
        SplashWords{textField(font, "Trijump", 122.0f, 12), textField(font, "the triangle peg puzzle", 31.0f, 6)});
    return {
        {textures::kScreenButton, 512, 144, rows(3, buttonAt)},
        {textures::kScreenButtonRound, 192, 192, rows(3, roundButtonAt)},
        {textures::kScreenPanel, 512, 640, rows(2, panelAt)},
        {textures::kScreenPanelTall, 448, 864, rows(2, tallPanelAt)},
        {textures::kScreenTitlePlaque, 640, 260, rows(2, plaqueAt)},
        {textures::kScreenIconSound, 128, 128, rows(4, soundIconAt)},
        {textures::kScreenIconMusic, 128, 128, rows(4, musicIconAt)},
        {textures::kScreenStar, 128, 128, rows(4, starAt)},
        {textures::kScreenTutorialBack, 448, 360, rows(2, tutorialBackAt)},
        {textures::kScreenTutorialArc, 352, 100, rows(4, arcAt)},
        {textures::kScreenArrowDown, 96, 96, rows(4, arrowDownAt)},
        {textures::kScreenChartBar, 512, 64, rows(3, chartBarAt)},
        {textures::kScreenChartTrack, 512, 64, rows(3, chartTrackAt)},
        {textures::kHudBar, 2640, 484, rows(2, hudBarAt)},  // 12 x 2.2 world units
        {textures::kIconRestart, 128, 128, rows(4, restartIconAt)},
        {textures::kIconPause, 128, 128, rows(4, pauseIconAt)},
        {textures::kIconUndo, 128, 128, rows(4, undoIconAt)},
        {textures::kIconHint, 128, 128, rows(4, hintIconAt)},
        {textures::kHudSignCanWin, 96, 96, rows(4, signCanWinAt)},
        {textures::kHudSignNoWin, 96, 96, rows(4, signNoWinAt)},
        {textures::kHudNotice, 640, 128, rows(2, noticeAt)},
        {textures::kSplash, kSplashWidth, kSplashHeight,
         rows(2, [words](vec2 p, float pix) { return splashAt(p, pix, *words); })},
    };
}

}  // namespace tj::art
