/*
 * Walks a JPEG's segments from the start marker to the end marker without decoding any pixels, and
 * refuses at the first rule broken. Each table segment records which ids are now defined, the
 * frame header fills in the components, and each scan is checked against both, so the order of
 * segments in the data matters. The bytes of a scan are only skipped over to find the next marker.
 * An accepted picture yields its size, component count, scan count and the offset where it ends.
 */
#include "platform/JpegValidator.h"

#include <cstring>

namespace tj {

namespace {

struct Component {
    uint8_t id = 0;
    uint8_t h = 0;
    uint8_t v = 0;
    uint8_t tq = 0;
    bool filled = false;  // a sequential scan, or a progressive first DC pass
};

// Reads two bytes unchecked, so the caller must have made sure that at + 1 is inside the data. The
// bytes 0x01 0x02 give 258.
size_t be16(std::span<const uint8_t> b, size_t at) { return (static_cast<size_t>(b[at]) << 8) | b[at + 1]; }

// Scan data: 0xFF 0x00 is a stuffed byte, 0xFF 0xD0..0xD7 a restart
// marker, 0xFF 0xFF fill; any other 0xFF pair is the next marker. Answers
// the offset of that marker's 0xFF, or the size when the data is cut off.
size_t skipScanData(std::span<const uint8_t> b, size_t i) {
    const size_t n = b.size();
    while (i < n) {
        const void* ff = std::memchr(b.data() + i, 0xFF, n - i);
        if (!ff) return n;
        i = static_cast<size_t>(static_cast<const uint8_t*>(ff) - b.data());
        // A 0xFF as the very last byte has no partner to make it a marker, so it counts as cut
        // off.
        if (i + 1 >= n) return n;
        const uint8_t next = b[i + 1];
        if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
            i += 2;
        } else if (next == 0xFF) {
            // Steps by one, not two, because the second 0xFF may itself start the marker: for FF
            // FF D9 the answer is the offset of the second FF.
            i += 1;
        } else {
            return i;
        }
    }
    return n;
}

// The Huffman tables of one DHT segment, body [p, end).
std::string_view checkHuffmanTables(std::span<const uint8_t> b, size_t p, size_t end, bool dc[4], bool ac[4]) {
    while (p < end) {
        // One byte of class and id plus sixteen counts, one for each code length. Checking this
        // first keeps the reads below in range and the later subtraction of 17 from wrapping.
        if (end - p < 17) return "a Huffman table runs past its segment";
        const uint8_t tc = b[p] >> 4;
        const uint8_t th = b[p] & 15;
        if (tc > 1 || th > 3) return "a Huffman table of an unknown class or id";
        size_t total = 0;
        for (size_t length = 1; length <= 16; ++length) total += b[p + length];
        // The decoder keeps at most 256 symbols a table, and does not check.
        if (total > 256) return "a Huffman table with more than 256 codes";
        if (total == 0) return "a Huffman table without codes";
        if (total > end - p - 17) return "a Huffman table's codes run past its segment";
        // Codes of each length, assigned in order, must fit that length.
        uint32_t code = 0;
        for (size_t length = 1; length <= 16; ++length) {
            // At each length, code is the first free code, and adding the count may at most use up
            // that length. One code of length 1 leaves 1, doubled to 2 for length 2; two more
            // reach 4, which just fits, while three would give 5 and be refused.
            code += b[p + length];
            if (code > (uint32_t{1} << length)) return "a Huffman table with more codes than its lengths hold";
            code <<= 1;
        }
        (tc == 0 ? dc : ac)[th] = true;
        // A segment may hold several tables back to back. The check on total keeps p from passing
        // end, so the loop stops exactly there.
        p += 17 + total;
    }
    return {};
}

// The quantisation tables of one DQT segment, body [p, end).
std::string_view checkQuantisationTables(std::span<const uint8_t> b, size_t p, size_t end, bool defined[4]) {
    while (p < end) {
        const uint8_t precision = b[p] >> 4;
        const uint8_t id = b[p] & 15;
        if (precision > 1 || id > 3) return "a quantisation table of an unknown precision or id";
        // A table has 64 entries, of two bytes each when precision is 1 and one byte otherwise.
        const size_t size = precision ? 128 : 64;
        if (size > end - p - 1) return "a quantisation table runs past its segment";
        defined[id] = true;
        p += 1 + size;
    }
    return {};
}

}  // namespace

JpegVerdict validateJpeg(std::span<const uint8_t> b, const JpegLimits& limits) {
    JpegVerdict verdict;
    // Starts from a fresh verdict so that a refusal late in the data does not carry the width,
    // scan count or other results gathered before it.
    auto refuse = [&verdict](std::string_view why) {
        verdict = JpegVerdict{};
        verdict.refusal = why;
        return verdict;
    };

    const size_t n = b.size();
    if (n < 2 || b[0] != 0xFF || b[1] != 0xD8) return refuse("no start-of-image marker");

    // These flags are only ever set, so a table stays usable for every later scan, and a later
    // segment may redefine it.
    bool dcDefined[4] = {}, acDefined[4] = {}, quantDefined[4] = {};
    Component comps[4];
    bool haveFrame = false;
    size_t i = 2;
    while (true) {
        // Fill bytes (0xFF runs) may precede a marker; anything else is junk.
        if (i >= n) return refuse("cut off before its end-of-image marker");
        if (b[i] != 0xFF) return refuse("stray bytes where a marker belongs");
        while (i < n && b[i] == 0xFF) ++i;
        if (i >= n) return refuse("cut off before its end-of-image marker");
        const uint8_t marker = b[i++];

        if (marker == 0xD9) break;

        // The markers accepted here all carry a length, which the code below relies on. A second
        // start-of-image or a restart marker outside scan data is refused.
        const bool known = marker == 0xC0 || marker == 0xC1 || marker == 0xC2 || marker == 0xC4 ||
                           marker == 0xDA || marker == 0xDB || marker == 0xDC || marker == 0xDD ||
                           (marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE;
        if (!known) return refuse("a marker the decoder does not read");

        if (n - i < 2) return refuse("cut off before its end-of-image marker");
        // The length counts its own two bytes, so 2 means an empty body and anything less is
        // malformed. A length of 17 leaves a body of 15.
        const size_t length = be16(b, i);
        if (length < 2 || length > n - i) return refuse("a segment runs past the end of the file");
        const size_t body = i + 2;
        const size_t bodyEnd = i + length;
        const size_t bodySize = length - 2;
        // Moves past the segment before looking into it, so a case that only checks its body need
        // not advance; the scan case alone goes further.
        i = bodyEnd;

        switch (marker) {
            case 0xC4: {
                const std::string_view why = checkHuffmanTables(b, body, bodyEnd, dcDefined, acDefined);
                if (!why.empty()) return refuse(why);
                break;
            }
            case 0xDB: {
                const std::string_view why = checkQuantisationTables(b, body, bodyEnd, quantDefined);
                if (!why.empty()) return refuse(why);
                break;
            }
            case 0xDD:
                if (bodySize != 2) return refuse("a restart interval of the wrong length");
                break;
            case 0xC0:
            case 0xC1:
            case 0xC2: {
                if (haveFrame) return refuse("more than one frame");
                // Six fixed bytes come first: precision, two of height, two of width and the
                // component count. They must be present before the count can be read and the exact
                // length checked, which is 15 for three components.
                if (bodySize < 6) return refuse("a frame header of the wrong length");
                if (b[body] != 8) return refuse("samples that are not 8-bit");
                const int height = static_cast<int>(be16(b, body + 1));
                const int width = static_cast<int>(be16(b, body + 3));
                const int count = b[body + 5];
                if (width == 0 || height == 0) return refuse("a frame without a size");
                if (width > limits.maxSide || height > limits.maxSide) return refuse("larger than allowed");
                if (count != 1 && count != 3 && count != 4) return refuse("a number of components the decoder does not read");
                if (bodySize != 6 + 3 * static_cast<size_t>(count)) return refuse("a frame header of the wrong length");
                uint8_t hMax = 1, vMax = 1;
                for (int c = 0; c < count; ++c) {
                    const size_t at = body + 6 + 3 * static_cast<size_t>(c);
                    Component& comp = comps[c];
                    comp.id = b[at];
                    // The two factors share a byte: 0x21 means 2 across and 1 down.
                    comp.h = b[at + 1] >> 4;
                    comp.v = b[at + 1] & 15;
                    comp.tq = b[at + 2];
                    if (comp.h < 1 || comp.h > 4 || comp.v < 1 || comp.v > 4) return refuse("a bad sampling factor");
                    if (comp.tq > 3) return refuse("a quantisation table id out of range");
                    // Scans refer to components by id, so a duplicate would make the lookup there
                    // ambiguous.
                    for (int other = 0; other < c; ++other)
                        if (comps[other].id == comp.id) return refuse("two components with one id");
                    // The maxima are known only once all components are read, hence the separate
                    // loop after this one. Factors of 3 and 2 are refused there, since 3 is not a
                    // multiple of 2.
                    if (comp.h > hMax) hMax = comp.h;
                    if (comp.v > vMax) vMax = comp.v;
                }
                // The decoder's resamplers only scale by whole factors.
                for (int c = 0; c < count; ++c)
                    if (hMax % comps[c].h != 0 || vMax % comps[c].v != 0) return refuse("a bad sampling factor");
                haveFrame = true;
                verdict.width = width;
                verdict.height = height;
                verdict.components = count;
                verdict.progressive = marker == 0xC2;
                break;
            }
            case 0xDC:
                // Number of lines: the decoder takes it only after the frame,
                // and only repeating the frame's height.
                if (!haveFrame || bodySize != 2) return refuse("a misplaced number-of-lines segment");
                if (static_cast<int>(be16(b, body)) != verdict.height) return refuse("a misplaced number-of-lines segment");
                break;
            case 0xDA: {
                if (!haveFrame) return refuse("a scan before the frame");
                if (bodySize < 1) return refuse("a scan header of the wrong length");
                const int count = b[body];
                if (count < 1 || count > verdict.components) return refuse("a scan with a bad number of components");
                // One count byte, two bytes for each component and three bytes of settings. This
                // makes all the reads below fall inside the body.
                if (bodySize != 4 + 2 * static_cast<size_t>(count)) return refuse("a scan header of the wrong length");
                const size_t params = body + 1 + 2 * static_cast<size_t>(count);
                const uint8_t ss = b[params];
                const uint8_t se = b[params + 1];
                const uint8_t ah = b[params + 2] >> 4;
                const uint8_t al = b[params + 2] & 15;
                // A sequential scan codes all 64 coefficients at full precision in one go, so its
                // settings can only be 0, 63, 0, 0.
                if (!verdict.progressive) {
                    if (ss != 0 || se != 63 || ah != 0 || al != 0) return refuse("a sequential scan with progressive settings");
                } else {
                    if (ss > se || se > 63 || al > 13) return refuse("a progressive scan with bad settings");
                    if (ss == 0 && se != 0) return refuse("a progressive scan with bad settings");
                    if (ss != 0 && count != 1) return refuse("a progressive AC scan of more than one component");
                    // A nonzero ah marks a refinement pass, which adds exactly one bit: ah 2 with
                    // al 1 passes, ah 2 with al 0 does not.
                    if (ah != 0 && al + 1 != ah) return refuse("a progressive scan with bad settings");
                }
                // Fresh for each scan: a component may not appear twice in one scan but may return
                // in later ones, as progressive pictures need.
                bool inScan[4] = {};
                for (int k = 0; k < count; ++k) {
                    const uint8_t id = b[body + 1 + 2 * static_cast<size_t>(k)];
                    const uint8_t td = b[body + 2 + 2 * static_cast<size_t>(k)] >> 4;
                    const uint8_t ta = b[body + 2 + 2 * static_cast<size_t>(k)] & 15;
                    int c = 0;
                    while (c < verdict.components && comps[c].id != id) ++c;
                    if (c == verdict.components) return refuse("a scan names a component the frame does not have");
                    if (inScan[c]) return refuse("a scan names a component twice");
                    inScan[c] = true;
                    if (td > 3 || ta > 3) return refuse("a scan names a Huffman table id out of range");
                    Component& comp = comps[c];
                    // Checked here and not at the frame header, because the table may be defined
                    // between the two.
                    if (!quantDefined[comp.tq]) return refuse("a scan uses a quantisation table never defined");
                    const bool dcScan = ss == 0;
                    // A progressive DC refinement needs neither kind of table, as it reads plain
                    // bits. A sequential scan needs both, and any other progressive scan just one.
                    const bool needsDc = !verdict.progressive || (dcScan && ah == 0);
                    const bool needsAc = !verdict.progressive || !dcScan;
                    if ((needsDc && !dcDefined[td]) || (needsAc && !acDefined[ta]))
                        return refuse("a scan uses a Huffman table never defined");
                    if (verdict.progressive && !(dcScan && ah == 0) && !comp.filled)
                        return refuse("a progressive scan before its component's first DC pass");
                    // Set only after the check above, so the component's first DC pass has to come
                    // before its AC and refinement scans.
                    if (needsDc) comp.filled = true;
                }
                // Counted before comparing, so exactly maxScans scans are accepted and one more is
                // refused.
                if (++verdict.scans > limits.maxScans) return refuse("more scans than any encoder writes");
                // Lands on the next marker's 0xFF, which the top of the loop expects, or on the
                // end of the data, which it refuses as cut off.
                i = skipScanData(b, i);
                break;
            }
            default:
                break;  // application data and comments
        }
    }

    if (!haveFrame || verdict.scans == 0) return refuse("no picture in it");
    // Components may be spread over several scans, so only now is it certain whether one was left
    // out.
    for (int c = 0; c < verdict.components; ++c)
        if (!comps[c].filled) return refuse("a component that no scan fills");
    // One past the end-of-image marker. Bytes after it are neither read nor refused here.
    verdict.end = i;
    return verdict;
}

}  // namespace tj
