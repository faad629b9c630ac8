#include "platform/Font.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <limits>

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/TrueType.h"

namespace tj {

namespace {

constexpr char32_t kReplacement = U'?';
constexpr int16_t kKernUnknown = std::numeric_limits<int16_t>::min();
constexpr int kMaxAtlasSide = 8192;
constexpr int kPadding = 2;  // keeps bilinear filtering from bleeding neighbours in, also when scaled up

// The marks beyond Latin-1 that the game's texts use.
constexpr char32_t kExtraMarks[] = {
    U'\u2013', U'\u2014', U'\u2018', U'\u2019', U'\u201C', U'\u201D', U'\u2026', U'\u202F',
};

// Next code point of UTF-8 text starting at `i` (advanced past it);
// malformed, overlong and surrogate sequences answer U+FFFD.
char32_t decodeUtf8(std::string_view s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    const uint8_t b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int length = 0;
    char32_t cp = 0;
    char32_t least = 0;
    if ((b0 & 0xE0) == 0xC0) {
        length = 2, cp = b0 & 0x1Fu, least = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3, cp = b0 & 0x0Fu, least = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4, cp = b0 & 0x07u, least = 0x10000;
    } else {
        ++i;
        return 0xFFFD;
    }
    if (i + static_cast<size_t>(length) > s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k < length; ++k) {
        const uint8_t b = byte(i + static_cast<size_t>(k));
        if ((b & 0xC0) != 0x80) {
            i += static_cast<size_t>(k);  // a cut sequence is one bad character
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3Fu);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += static_cast<size_t>(length);
    return cp;
}

uint32_t readBigEndian(const std::vector<uint8_t>& d, size_t at, int bytes) {
    uint32_t v = 0;
    for (int k = 0; k < bytes; ++k) v = (v << 8) | d[at + static_cast<size_t>(k)];
    return v;
}

// stb follows table offsets without bounds checks; a truncated copy of the
// font must be refused before it reads past the end.
bool tablesInside(const std::vector<uint8_t>& d, size_t font) {
    if (font + 12 > d.size()) return false;
    const size_t tables = readBigEndian(d, font + 4, 2);
    if (font + 12 + tables * 16 > d.size()) return false;
    for (size_t t = 0; t < tables; ++t) {
        const size_t entry = font + 12 + t * 16;
        const uint64_t start = readBigEndian(d, entry + 8, 4);
        const uint64_t length = readBigEndian(d, entry + 12, 4);
        if (start + length > d.size()) return false;
    }
    return true;
}

}  // namespace

struct Font::Atlas {
    int pixelSize = 0;
    bool oversampled = false;
    std::unique_ptr<Texture> texture;
    std::vector<stbtt_packedchar> chars;  // by glyph slot
    std::vector<uint8_t> has;             // by glyph slot: packed here
    uint64_t lastUse = 0;
};

struct Font::Impl {
    std::vector<uint8_t> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0;  // font units

    // Glyph slots: the code points the font has a glyph for, in packing
    // order. Lookup is direct below U+0100 and by search above.
    std::vector<int> codepoints;
    std::vector<int> glyphs;      // stb glyph index per slot
    std::vector<int> advances;    // font units per slot
    std::array<int16_t, 256> latin{};  // slot per code point, -1 none
    int countLatin = 0;                // those slots come first
    int replacementSlot = 0;

    // Kerning between slots, font units, filled on first use.
    std::vector<int16_t> kerning;

    std::vector<Atlas> atlases;
    uint64_t useClock = 0;
    std::vector<int> failedSizes;  // logged once each

    int slotOf(char32_t cp) const {
        if (cp < 0x100) {
            const int slot = latin[cp];
            return slot >= 0 ? slot : replacementSlot;
        }
        const auto first = codepoints.begin() + countLatin;
        const auto it = std::lower_bound(first, codepoints.end(), static_cast<int>(cp));
        if (it != codepoints.end() && *it == static_cast<int>(cp)) return static_cast<int>(it - codepoints.begin());
        return replacementSlot;
    }

    int kern(int previous, int slot) {
        if (previous < 0) return 0;
        int16_t& k = kerning[static_cast<size_t>(previous) * codepoints.size() + static_cast<size_t>(slot)];
        if (k == kKernUnknown) {
            const int units = stbtt_GetGlyphKernAdvance(&info, glyphs[static_cast<size_t>(previous)],
                                                        glyphs[static_cast<size_t>(slot)]);
            k = static_cast<int16_t>(std::clamp(units, -32767, 32767));
        }
        return k;
    }

    float scaleFor(int pixelSize) const {
        return static_cast<float>(pixelSize) / static_cast<float>(ascent - descent);
    }
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

int Font::roundPixelSize(float pixelSize) {
    if (!(pixelSize >= static_cast<float>(kMinPixelSize))) return kMinPixelSize;  // also NaN
    if (pixelSize >= static_cast<float>(kMaxPixelSize)) return kMaxPixelSize;
    return static_cast<int>(std::lround(pixelSize));
}

std::shared_ptr<Font> Font::load(const std::string& path, std::string& error) {
    std::shared_ptr<Font> font(new Font());
    font->path_ = path;
    Impl& f = *font->impl_;
    try {
        f.data = Files::readAllBytesOrThrow(path);
    } catch (const std::exception& e) {
        error = std::string("Could not load font: ") + e.what();
        return nullptr;
    }
    const auto fail = [&](const char* reason) {
        error = "Could not load font \"" + path + "\": " + reason;
        return nullptr;
    };
    // stb reads the tables it finds without bounds checks; the smallest
    // sound font is far larger than a header and its table directory.
    if (f.data.size() < 256) return fail("not a TrueType font (too short)");
    const int offset = stbtt_GetFontOffsetForIndex(f.data.data(), 0);
    if (offset < 0) return fail("not a TrueType font");
    if (!tablesInside(f.data, static_cast<size_t>(offset))) return fail("truncated or damaged (a table lies outside the file)");
    if (!stbtt_InitFont(&f.info, f.data.data(), offset)) return fail("not a TrueType font");
    int lineGap = 0;
    stbtt_GetFontVMetrics(&f.info, &f.ascent, &f.descent, &lineGap);
    if (f.ascent - f.descent <= 0) return fail("no usable vertical metrics");

    f.latin.fill(-1);
    const auto add = [&](char32_t cp) {
        const int glyph = stbtt_FindGlyphIndex(&f.info, static_cast<int>(cp));
        if (glyph == 0) return;
        if (cp < 0x100) f.latin[cp] = static_cast<int16_t>(f.codepoints.size());
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&f.info, glyph, &advance, &bearing);
        f.codepoints.push_back(static_cast<int>(cp));
        f.glyphs.push_back(glyph);
        f.advances.push_back(advance);
    };
    for (char32_t cp = 0x20; cp <= 0x7E; ++cp) add(cp);
    for (char32_t cp = 0xA0; cp <= 0xFF; ++cp) add(cp);
    f.countLatin = static_cast<int>(f.codepoints.size());
    for (char32_t cp : kExtraMarks) add(cp);  // ascending, for the search
    if (f.latin[kReplacement] < 0) return fail("no glyph for '?'");
    f.replacementSlot = f.latin[kReplacement];
    f.kerning.assign(f.codepoints.size() * f.codepoints.size(), kKernUnknown);
    return font;
}

size_t Font::cachedAtlasCount() const { return impl_->atlases.size(); }

const Texture* Font::atlas(int pixelSize) {
    need_.resize(impl_->codepoints.size());
    for (size_t slot = 0; slot < need_.size(); ++slot) need_[slot] = static_cast<int>(slot);
    Atlas* a = findOrBuild(roundPixelSize(static_cast<float>(pixelSize)), need_);
    return a ? a->texture.get() : nullptr;
}

Font::Atlas* Font::findOrBuild(int pixelSize, const std::vector<int>& need) {
    Impl& f = *impl_;
    ++f.useClock;
    Atlas* a = nullptr;
    for (Atlas& cached : f.atlases) {
        if (cached.pixelSize == pixelSize) {
            cached.lastUse = f.useClock;
            a = &cached;
            break;
        }
    }
    const auto lacks = [&need](const Atlas& atlas) {
        return std::any_of(need.begin(), need.end(), [&atlas](int slot) { return !atlas.has[static_cast<size_t>(slot)]; });
    };
    if (a && !lacks(*a)) return a;
    const auto failed = [&] {
        f.failedSizes.push_back(pixelSize);
        logLine("ERROR: Could not build the " + std::to_string(pixelSize) + " px glyph atlas of font \"" + path_ + "\"");
    };
    if (std::find(f.failedSizes.begin(), f.failedSizes.end(), pixelSize) != f.failedSizes.end()) return a;

    if (a) {
        // Built again with what it has and what is wanted now; an atlas
        // that cannot grow keeps what it has.
        std::vector<int> slots;
        for (size_t slot = 0; slot < a->has.size(); ++slot)
            if (a->has[slot] || std::binary_search(need.begin(), need.end(), static_cast<int>(slot)))
                slots.push_back(static_cast<int>(slot));
        if (!rasterise(*a, slots)) failed();
        return a;
    }

    Atlas fresh;
    fresh.pixelSize = pixelSize;
    fresh.lastUse = f.useClock;
    // Small text gains from horizontal subpixel positions; large text has
    // enough pixels of its own and would only double the atlas.
    fresh.oversampled = pixelSize < 24;
    if (!rasterise(fresh, need)) {
        failed();
        return nullptr;
    }
    if (f.atlases.size() >= kMaxCachedAtlases) {
        const auto oldest = std::min_element(f.atlases.begin(), f.atlases.end(),
                                             [](const Atlas& l, const Atlas& r) { return l.lastUse < r.lastUse; });
        *oldest = std::move(fresh);
        return &*oldest;
    }
    f.atlases.push_back(std::move(fresh));
    return &f.atlases.back();
}

// Packs and renders the glyphs of `slots` (ascending) into the atlas's
// texture. Each glyph is rendered on its own, so it looks the same whatever
// else shares its atlas.
bool Font::rasterise(Atlas& a, const std::vector<int>& slots) {
    Impl& f = *impl_;
    const unsigned oversample = a.oversampled ? 2 : 1;
    const int count = static_cast<int>(slots.size());
    std::vector<int> codepoints(slots.size());
    for (size_t i = 0; i < slots.size(); ++i) codepoints[i] = f.codepoints[static_cast<size_t>(slots[i])];
    std::vector<stbtt_packedchar> chars(slots.size());

    stbtt_pack_range range{};
    range.font_size = static_cast<float>(a.pixelSize);
    range.array_of_unicode_codepoints = codepoints.data();
    range.num_chars = count;
    range.chardata_for_range = chars.data();

    std::vector<stbrp_rect> rects(slots.size());
    std::vector<uint8_t> coverage;
    // Start from the glyphs' total area, then double the shorter side until
    // everything fits.
    int width = 64, height = 64;
    {
        stbtt_pack_context probe{};
        if (stbtt_PackBegin(&probe, nullptr, kMaxAtlasSide, kMaxAtlasSide, 0, kPadding, nullptr)) {
            stbtt_PackSetOversampling(&probe, oversample, 1);
            stbtt_PackFontRangesGatherRects(&probe, &f.info, &range, 1, rects.data());
            stbtt_PackEnd(&probe);
            double area = 0;
            int widest = 0;
            for (const stbrp_rect& r : rects) {
                area += static_cast<double>(r.w) * r.h;
                widest = std::max(widest, static_cast<int>(r.w));
            }
            while (static_cast<double>(width) * height < area * 1.1 || width < widest + kPadding) {
                if (width <= height) width *= 2;
                else height *= 2;
            }
        }
    }
    bool packed = false;
    while (width <= kMaxAtlasSide && height <= kMaxAtlasSide) {
        coverage.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
        stbtt_pack_context pack{};
        if (!stbtt_PackBegin(&pack, coverage.data(), width, height, 0, kPadding, nullptr)) break;
        stbtt_PackSetOversampling(&pack, oversample, 1);
        const int n = stbtt_PackFontRangesGatherRects(&pack, &f.info, &range, 1, rects.data());
        stbtt_PackFontRangesPackRects(&pack, rects.data(), n);
        const bool fits = std::all_of(rects.begin(), rects.begin() + n, [](const stbrp_rect& r) { return r.was_packed != 0; });
        if (fits) packed = stbtt_PackFontRangesRenderIntoRects(&pack, &f.info, &range, 1, rects.data()) != 0;
        stbtt_PackEnd(&pack);
        if (fits) break;
        if (width <= height) width *= 2;
        else height *= 2;
    }
    if (!packed) return false;

    a.chars.assign(f.codepoints.size(), stbtt_packedchar{});
    a.has.assign(f.codepoints.size(), 0);
    for (size_t i = 0; i < slots.size(); ++i) {
        a.chars[static_cast<size_t>(slots[i])] = chars[i];
        a.has[static_cast<size_t>(slots[i])] = 1;
    }
    if (!a.texture) {
        a.texture = std::make_unique<Texture>(0, 0);
        a.texture->name = path_ + "#" + std::to_string(a.pixelSize) + "px";
    }
    // White, the coverage as alpha; rows top first in both.
    a.texture->setCoverage(width, height, std::move(coverage));
    return true;
}

float Font::breakLines(std::string_view s, float scale, float wrapWidth) {
    Impl& f = *impl_;
    lines_.clear();
    constexpr size_t kNone = std::numeric_limits<size_t>::max();
    size_t lineBegin = 0;
    size_t i = 0;
    float x = 0.0f;
    int previous = -1;
    bool started = false;       // the line holds at least one character
    size_t spaceBegin = kNone;  // the last run of spaces on the line
    size_t spaceEnd = 0;
    float widthAtSpace = 0.0f;
    bool inSpaces = false;
    float widest = 0.0f;
    const auto endLine = [&](size_t end, float width, size_t nextBegin) {
        lines_.push_back({static_cast<uint32_t>(lineBegin), static_cast<uint32_t>(end), width});
        widest = std::max(widest, width);
        lineBegin = i = nextBegin;
        x = 0.0f;
        previous = -1;
        started = inSpaces = false;
        spaceBegin = kNone;
    };
    for (;;) {
        if (i >= s.size()) {
            endLine(i, x, i);
            break;
        }
        if (s[i] == '\n') {
            endLine(i, x, i + 1);
            continue;
        }
        size_t next = i;
        const char32_t cp = decodeUtf8(s, next);
        if (cp == U'\r') {
            i = next;
            continue;
        }
        const int slot = f.slotOf(cp);
        const float advance = static_cast<float>(f.kern(previous, slot) + f.advances[static_cast<size_t>(slot)]) * scale;
        if (cp == U' ') {
            if (!inSpaces) {
                spaceBegin = i;
                widthAtSpace = x;
                inSpaces = true;
            }
            spaceEnd = next;
        } else {
            inSpaces = false;
            if (wrapWidth > 0.0f && started && x + advance > wrapWidth) {
                // At the last space, unless that would leave the line empty;
                // a word wider than the line is broken where it overflows.
                if (spaceBegin != kNone && spaceBegin > lineBegin) endLine(spaceBegin, widthAtSpace, spaceEnd);
                else endLine(i, x, i);
                continue;
            }
        }
        x += advance;
        previous = slot;
        started = true;
        i = next;
    }
    return widest;
}

glm::vec2 Font::measure(std::string_view utf8, float pixelSize, float lineSpacing, float wrapWidth) {
    if (utf8.empty()) return glm::vec2(0.0f);
    const int px = roundPixelSize(pixelSize);
    const float width = breakLines(utf8, impl_->scaleFor(px), wrapWidth);
    const float lineHeight = static_cast<float>(px) * lineSpacing;
    return {width, static_cast<float>(px) + static_cast<float>(lines_.size() - 1) * lineHeight};
}

void Font::layout(std::string_view utf8, float pixelSize, TextAlignment align, float lineSpacing, float wrapWidth,
                  TextLayout& out) {
    Impl& f = *impl_;
    out.quads.clear();
    out.atlas = nullptr;
    const int px = roundPixelSize(pixelSize);
    out.pixelSize = static_cast<float>(px);
    out.lineHeight = static_cast<float>(px) * lineSpacing;
    if (utf8.empty()) {
        out.size = glm::vec2(0.0f);
        return;
    }
    const float scale = f.scaleFor(px);
    const float blockWidth = breakLines(utf8, scale, wrapWidth);
    out.size = {blockWidth, static_cast<float>(px) + static_cast<float>(lines_.size() - 1) * out.lineHeight};

    // Only the text's glyphs ('?' always among them) are rasterised: most
    // sizes show a word or two, and a whole atlas of a large size is
    // megabytes on the screen's side.
    need_.assign(1, f.replacementSlot);
    for (size_t i = 0; i < utf8.size();) {
        const char32_t cp = decodeUtf8(utf8, i);
        if (cp != U'\r' && cp != U'\n') need_.push_back(f.slotOf(cp));
    }
    std::sort(need_.begin(), need_.end());
    need_.erase(std::unique(need_.begin(), need_.end()), need_.end());
    const Atlas* a = findOrBuild(px, need_);
    if (!a) return;
    const float atlasW = static_cast<float>(a->texture->width());
    const float atlasH = static_cast<float>(a->texture->height());
    const float ascent = static_cast<float>(f.ascent) * scale;

    for (size_t l = 0; l < lines_.size(); ++l) {
        const Line& line = lines_[l];
        float x = 0.0f;
        if (align == TextAlignment::Center) x = std::round((blockWidth - line.width) * 0.5f);
        else if (align == TextAlignment::Right) x = std::round(blockWidth - line.width);
        // Whole-pixel baselines keep horizontal strokes crisp.
        const float baseline = std::round(ascent + static_cast<float>(l) * out.lineHeight);
        int previous = -1;
        for (size_t i = line.begin; i < line.end;) {
            const char32_t cp = decodeUtf8(utf8, i);
            if (cp == U'\r') continue;
            const int slot = f.slotOf(cp);
            const int kern = f.kern(previous, slot);
            const float pen = x + static_cast<float>(kern) * scale;
            x += static_cast<float>(kern + f.advances[static_cast<size_t>(slot)]) * scale;
            previous = slot;
            const stbtt_packedchar& c = a->chars[static_cast<size_t>(slot)];
            if (c.x1 <= c.x0 || c.y1 <= c.y0) continue;  // blank (space), or left out of an atlas that could not grow
            GlyphQuad q;
            // Without oversampling a glyph's pixels only line up with the
            // screen's at whole-pixel positions.
            const float left = a->oversampled ? pen + c.xoff : std::floor(pen + c.xoff + 0.5f);
            q.min = {left, baseline + c.yoff};
            q.max = {left + (c.xoff2 - c.xoff), baseline + c.yoff2};
            q.uvMin = {static_cast<float>(c.x0) / atlasW, 1.0f - static_cast<float>(c.y1) / atlasH};
            q.uvMax = {static_cast<float>(c.x1) / atlasW, 1.0f - static_cast<float>(c.y0) / atlasH};
            out.quads.push_back(q);
        }
    }
    if (!out.quads.empty()) out.atlas = a->texture.get();
}

}  // namespace tj
