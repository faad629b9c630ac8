// The popups' art. A popup is a light card laid over the walnut screens:
// cream maple with a walnut rim and a honey inlay, so that its dark caption
// and message read at a glance. Its main button is deep amber with light
// text, the others tan with dark text; both are dark enough, or light
// enough, for their labels to stand out.
//
// Shading functions take points in -1..1 across the width (y down) and the
// size of one pixel in those units. World sizes are converted with the
// texture's own width, so each image matches its sprite exactly.

#include "art_ui.h"

#include <cmath>

#include "resources/ArtManifest.h"

namespace tj::art {

namespace {

using glm::vec2;
using glm::vec3;

// Pixels per world unit: twice the design screen's 1024 pixels over the
// menu camera's 9.6 units.
constexpr float kPixelsPerUnit = 2.0f * 1024.0f / 9.6f;

const BevelLight kLight{glm::normalize(vec2(-0.55f, -0.8f)), 0.3f, 0.7f};
const vec3 kShadowInk(0.05f, 0.025f, 0.01f);

int pixels(float aUnits) { return static_cast<int>(std::lround(aUnits * kPixelsPerUnit)); }

// Long, quiet grain: the panels should look made, not busy.
vec3 grain(vec2 p, vec3 light, vec3 dark, float scale, uint32_t seed) {
    const float n = fbm(p.x * 1.2f * scale, p.y * 6.0f * scale, 4, seed);
    const float streak = noise(p.x * 30.0f * scale, p.y * 140.0f * scale, seed + 3u);
    return glm::mix(dark, light, clamp01(0.62f + 0.3f * n + 0.12f * (streak - 0.5f)));
}

struct stPlateLook {
    vec3 light, dark, rim;
    float grainScale;
    uint32_t seed;
    float bevel, rimWidth;          // texture units
    vec2 shadowOffset;              // texture units, y down
    float shadowSoftness, shadowAlpha;
};

// A rounded plate with grain, bevel, rim and a soft drop shadow that fits in
// the texture's margin.
template <class Sd>
Color plate(vec2 p, float pix, const Sd& sd, const stPlateLook& look) {
    const float d = sd(p);
    const float fall = sd(p - look.shadowOffset);
    Color out = straight(kShadowInk, look.shadowAlpha * (1.0f - smooth(-look.shadowSoftness * 0.3f, look.shadowSoftness, fall)));
    const float cover = inside(d, pix);
    if (cover <= 0.0f) return out;
    vec3 c = grain(p, look.light, look.dark, look.grainScale, look.seed);
    const float lit = bevelLight(p, look.bevel, sd, kLight);
    c = lit > 0.0f ? glm::mix(c, vec3(1.0f, 0.97f, 0.9f), lit * 0.5f) : glm::mix(c, vec3(0.0f), -lit * 0.35f);
    c = glm::mix(look.rim, c, inside(d + look.rimWidth, pix));
    return over(out, straight(glm::clamp(c, vec3(0.0f), vec3(1.0f)), cover));
}

// --- the panel ------------------------------------------------------------

// `aPanel` is the panel's world size; the texture adds `cMargin` around it.
constexpr float cPanelMargin = 0.2f;

std::function<void(Canvas&, int, int)> panelRows(vec2 aPanel, uint32_t aSeed) {
    const float toTex = 2.0f / (aPanel.x + 2.0f * cPanelMargin);
    const vec2 half = aPanel * 0.5f * toTex;
    const float radius = 0.24f * toTex;
    stPlateLook look{vec3(0.99f, 0.95f, 0.86f), vec3(0.93f, 0.85f, 0.70f), vec3(0.36f, 0.20f, 0.09f),
                     0.7f,  aSeed,   0.07f * toTex, 0.05f * toTex, vec2(0.03f, 0.07f) * toTex,
                     0.16f * toTex, 0.5f};
    const float inlay = 0.16f * toTex, inlayWidth = 0.012f * toTex;
    return [=](Canvas& c, int y0, int y1) {
        auto sd = [=](vec2 q) { return sdRoundBox(q, half, radius); };
        renderRows(c, y0, y1, 2, [=](vec2 p, float pix) {
            Color col = plate(p, pix, sd, look);
            const float d = sd(p);
            const float line = inside(std::abs(d + inlay) - inlayWidth, pix);
            if (line > 0.0f && d < 0.0f) col = over(col, straight(vec3(0.80f, 0.58f, 0.32f), line * 0.7f));
            return col;
        });
    };
}

// --- buttons --------------------------------------------------------------

constexpr float cButtonMargin = 0.1f;
constexpr float cButtonHeight = 0.84f;

std::function<void(Canvas&, int, int)> buttonRows(float aWidth, bool aPrimary) {
    const float toTex = 2.0f / (aWidth + 2.0f * cButtonMargin);
    const vec2 half = vec2(aWidth, cButtonHeight) * 0.5f * toTex;
    const float radius = 0.22f * toTex;
    const stPlateLook look =
        aPrimary ? stPlateLook{vec3(0.88f, 0.47f, 0.15f), vec3(0.72f, 0.33f, 0.08f), vec3(0.36f, 0.15f, 0.03f),
                               1.0f, 51u, 0.08f * toTex, 0.025f * toTex, vec2(0.015f, 0.04f) * toTex,
                               0.08f * toTex, 0.45f}
                 : stPlateLook{vec3(0.90f, 0.77f, 0.58f), vec3(0.80f, 0.65f, 0.45f), vec3(0.40f, 0.25f, 0.11f),
                               1.0f, 52u, 0.08f * toTex, 0.025f * toTex, vec2(0.015f, 0.04f) * toTex,
                               0.08f * toTex, 0.45f};
    return [=](Canvas& c, int y0, int y1) {
        auto sd = [=](vec2 q) { return sdRoundBox(q, half, radius); };
        renderRows(c, y0, y1, 3, [=](vec2 p, float pix) {
            Color col = plate(p, pix, sd, look);
            // A soft sheen on the upper half, as on a lacquered plate.
            const float d = sd(p);
            if (d < 0.0f) {
                const float sheen = 0.16f * clamp01(-p.y / half.y) * inside(d + 0.06f * toTex, pix);
                col = over(col, straight(vec3(1.0f, 0.96f, 0.88f), sheen));
            }
            return col;
        });
    };
}

// --- badge, wheel, puck ---------------------------------------------------

Color starAt(vec2 p, float pix) {
    auto sd = [](vec2 x) { return sdStar(x, 0.86f, 0.38f); };
    const float d = sd(p);
    Color out = straight(kShadowInk, 0.45f * (1.0f - smooth(0.0f, 0.07f, sd(p - vec2(0.02f, 0.05f)))));
    const float cover = inside(d, pix);
    if (cover <= 0.0f) return out;
    vec3 c = glm::mix(vec3(1.0f, 0.88f, 0.45f), vec3(0.88f, 0.56f, 0.16f), clamp01(0.5f + 0.5f * (p.y + p.x * 0.3f)));
    c *= starFacet(p) < 0.0f ? 1.08f : 0.9f;
    c = glm::mix(vec3(0.42f, 0.22f, 0.06f), c, inside(d + 0.04f, pix));
    return over(out, straight(glm::clamp(c, vec3(0.0f), vec3(1.0f)), cover));
}

// Ten dots on a ring, bright at the head and fading along the tail. The
// wheel turns clockwise, so the tail follows counter-clockwise behind the
// head (at the top).
Color spinnerAt(vec2 p, float pix) {
    constexpr int kDots = 10;
    Color out(0.0f);
    for (int i = kDots - 1; i >= 0; --i) {
        const float angle = kPi * 0.5f + static_cast<float>(i) * 2.0f * kPi / kDots;  // y up
        const vec2 centre = 0.66f * vec2(std::cos(angle), -std::sin(angle));        // y down
        const float radius = 0.17f - 0.008f * static_cast<float>(i);
        const float d = glm::length(p - centre) - radius;
        const float fade = 1.0f - 0.065f * static_cast<float>(i);
        // Amber with a walnut rim, so that it reads on the cream panel and
        // on the dark puck alike.
        const vec3 c = glm::mix(vec3(0.42f, 0.20f, 0.05f), vec3(0.93f, 0.56f, 0.18f), inside(d + 0.04f, pix));
        out = over(out, straight(c, inside(d, pix) * fade));
    }
    return out;
}

Color puckAt(vec2 p, float pix) {
    // 1.7 units of puck in 2.1 of texture.
    const float r = 1.7f / 2.1f;
    const float d = glm::length(p) - r;
    Color out = straight(kShadowInk, 0.5f * (1.0f - smooth(-0.02f, 0.16f, glm::length(p - vec2(0.02f, 0.06f)) - r)));
    const float cover = inside(d, pix);
    if (cover <= 0.0f) return out;
    vec3 c = glm::mix(vec3(0.22f, 0.13f, 0.07f), vec3(0.12f, 0.07f, 0.035f), clamp01(0.5f + 0.6f * p.y));
    // A thin honey ring just inside the edge.
    c = glm::mix(c, vec3(0.80f, 0.58f, 0.32f), inside(std::abs(d + 0.05f) - 0.008f, pix) * 0.8f);
    return over(out, straight(c, cover * 0.94f));
}

// White with a gentle vignette in alpha: the shadow's sprite colour gives
// the veil its tone and strength. The sprite is 16 units wide and the view
// about 9.6 units tall, so the view's edges lie near 0.6 of the half-size.
Color veilAt(vec2 p, float) {
    const float r = glm::length(p * vec2(1.0f, 0.85f)) / 0.6f;
    return straight(vec3(1.0f), glm::mix(0.78f, 1.0f, smooth(0.25f, 1.0f, r)));
}

// --- the keyboard's focus ring ----------------------------------------------

// A honey-gold band between two thin walnut lines, with a warm glow outside:
// it reads on the dark walnut screens, the cream popups and the board alike.
// `sd` is the ring's centre line; `band` its half-width, `line` the dark
// edges' and `glowWidth` the glow's fall, in texture units (the glow is all
// but gone at the texture's edge).
template <class Sd>
Color focusRing(vec2 p, float pix, const Sd& sd, float band, float line, float glowWidth) {
    const float d = sd(p);
    const float glow = 0.45f * std::exp(-std::pow(std::max(std::abs(d) - band - line, 0.0f) / glowWidth, 2.0f));
    Color out = straight(vec3(1.0f, 0.93f, 0.72f), glow * (d > 0.0f ? 1.0f : 0.5f));
    const float outer = inside(std::abs(d) - band - line, pix);
    if (outer <= 0.0f) return out;
    const float core = inside(std::abs(d) - band, pix);
    // Lighter along the middle of the band, as a polished rim.
    const vec3 gold = glm::mix(vec3(1.0f, 0.74f, 0.20f), vec3(1.0f, 0.98f, 0.86f), clamp01(1.0f - std::abs(d) / band));
    const vec3 c = glm::mix(vec3(0.20f, 0.10f, 0.03f), gold, core);
    return over(out, straight(c, outer));
}

Color focusRingAt(vec2 p, float pix) {
    return focusRing(p, pix, [](vec2 q) { return glm::length(q) - 0.82f; }, 0.065f, 0.03f, 0.06f);
}

// 640 x 208: the 3.2 x 0.85 buttons with their margin, about 3.1 : 1.
Color focusRingWideAt(vec2 p, float pix) {
    const vec2 half(0.93f, 208.0f / 640.0f - 0.07f);
    return focusRing(p, pix, [=](vec2 q) { return sdRoundBox(q, half, 0.17f); }, 0.024f, 0.011f, 0.022f);
}

}  // namespace

std::vector<ScreenArt> popupArt() {
    const vec2 panel(4.2f, 3.4f), tall(4.2f, 5.4f);
    const float wide = 1.8f, narrow = 1.22f;
    const int buttonH = pixels(cButtonHeight + 2.0f * cButtonMargin);
    return {
        {textures::kUiPopupPanel, pixels(panel.x + 2.0f * cPanelMargin), pixels(panel.y + 2.0f * cPanelMargin),
         panelRows(panel, 61u)},
        {textures::kUiPopupPanelTall, pixels(tall.x + 2.0f * cPanelMargin), pixels(tall.y + 2.0f * cPanelMargin),
         panelRows(tall, 62u)},
        {textures::kUiButtonPrimary, pixels(wide + 2.0f * cButtonMargin), buttonH, buttonRows(wide, true)},
        {textures::kUiButtonSecondary, pixels(wide + 2.0f * cButtonMargin), buttonH, buttonRows(wide, false)},
        {textures::kUiButtonPrimaryNarrow, pixels(narrow + 2.0f * cButtonMargin), buttonH, buttonRows(narrow, true)},
        {textures::kUiButtonSecondaryNarrow, pixels(narrow + 2.0f * cButtonMargin), buttonH, buttonRows(narrow, false)},
        {textures::kUiIconStar, 224, 224, rows(4, starAt)},
        {textures::kUiIconSpinner, 224, 224, rows(4, spinnerAt)},
        {textures::kUiPopupPuck, pixels(2.1f), pixels(2.1f), rows(2, puckAt)},
        {textures::kUiPopupShadow, 128, 128, rows(1, veilAt)},
        {textures::kFocusRing, 256, 256, rows(3, focusRingAt)},
        {textures::kFocusRingWide, 640, 208, rows(3, focusRingWideAt)},
    };
}

}  // namespace tj::art
