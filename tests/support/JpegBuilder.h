#pragma once
// Small JPEG files built segment by segment, for tests of what reaches the
// picture decoder: well-formed baseline and progressive pictures of one
// flat colour, and the same with one thing wrong.
//
// Pictures use 1x1 sampling, quantisation table 0 (every entry 1), DC
// table 0 (categories 0 to 11 as 4-bit codes) and AC table 0 (a single
// 1-bit code: end of block). A component's level is its DC difference in
// the first block; every later block repeats it, so the picture is flat.
// With quantisation 1 a level of L gives samples of 128 + L / 8.
//
//   tjtest::JpegBuilder j(16, 16, 3, tjtest::JpegBuilder::Progressive);
//   j.tables().scan(JpegBuilder::DcFirst, {0, 1, 2}).scan(JpegBuilder::AcFirst, {0}) ... .eoi();
//   j.bytes

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace tjtest {

class JpegBuilder {
public:
    using Bytes = std::vector<uint8_t>;
    enum Frame : uint8_t { Baseline = 0xC0, Progressive = 0xC2 };
    enum Scan { Sequential, DcFirst, DcRefine, AcFirst, AcRefine };

    // Starts the file: start of image, nothing else.
    JpegBuilder(int aWidth, int aHeight, int aComponents, Frame aFrame)
        : width(aWidth), height(aHeight), components(aComponents), frame(aFrame) {
        bytes = {0xFF, 0xD8};
        levels.assign(static_cast<size_t>(aComponents), 0);
    }

    int width;
    int height;
    int components;
    Frame frame;
    std::vector<int> levels;  // per component, see above
    Bytes bytes;

    int blocks() const { return ((width + 7) / 8) * ((height + 7) / 8); }

    // A marker segment with its length in front of `body`.
    JpegBuilder& segment(uint8_t aMarker, const Bytes& aBody) {
        const size_t length = aBody.size() + 2;
        bytes.insert(bytes.end(), {0xFF, aMarker, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)});
        bytes.insert(bytes.end(), aBody.begin(), aBody.end());
        return *this;
    }
    JpegBuilder& raw(const Bytes& aBytes) {
        bytes.insert(bytes.end(), aBytes.begin(), aBytes.end());
        return *this;
    }

    JpegBuilder& quantisation(uint8_t aId = 0) {
        Bytes body = {aId};
        body.insert(body.end(), 64, 1);
        return segment(0xDB, body);
    }
    // The frame header; every component uses quantisation table `aTable`.
    JpegBuilder& frameHeader(uint8_t aTable = 0) {
        Bytes body = {8, static_cast<uint8_t>(height >> 8), static_cast<uint8_t>(height),
                      static_cast<uint8_t>(width >> 8), static_cast<uint8_t>(width), static_cast<uint8_t>(components)};
        for (int c = 0; c < components; ++c) body.insert(body.end(), {static_cast<uint8_t>(c + 1), 0x11, aTable});
        return segment(static_cast<uint8_t>(frame), body);
    }
    static Bytes huffmanTable(uint8_t aClass, uint8_t aId, const std::array<uint8_t, 16>& aCounts,
                              const Bytes& aSymbols) {
        Bytes body = {static_cast<uint8_t>(aClass << 4 | aId)};
        body.insert(body.end(), aCounts.begin(), aCounts.end());
        body.insert(body.end(), aSymbols.begin(), aSymbols.end());
        return body;
    }
    // Code counts per length that add up to `aTotal` (at most 2040) and fit
    // their lengths: the longest lengths first.
    static std::array<uint8_t, 16> countsFor(int aTotal) {
        std::array<uint8_t, 16> counts{};
        for (size_t length = 16; length >= 9 && aTotal > 0; --length) {
            const int here = aTotal > 255 ? 255 : aTotal;
            counts[length - 1] = static_cast<uint8_t>(here);
            aTotal -= here;
        }
        return counts;
    }
    JpegBuilder& dcTable(uint8_t aId = 0) {
        return segment(0xC4, huffmanTable(0, aId, {0, 0, 0, 12}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    }
    JpegBuilder& acTable(uint8_t aId = 0) { return segment(0xC4, huffmanTable(1, aId, {1}, {0x00})); }
    // Quantisation, frame, DC and AC tables 0: what comes before the scans.
    JpegBuilder& tables() { return quantisation().frameHeader().dcTable().acTable(); }

    // One scan over the given components (indices from 0), with their DC
    // and AC tables `aDc` and `aAc`. A progressive AC scan covers 1 to 63.
    JpegBuilder& scan(Scan aKind, std::initializer_list<int> aComponents, uint8_t aDc = 0, uint8_t aAc = 0) {
        Bytes body = {static_cast<uint8_t>(aComponents.size())};
        for (int c : aComponents) body.insert(body.end(), {static_cast<uint8_t>(c + 1), static_cast<uint8_t>(aDc << 4 | aAc)});
        switch (aKind) {
            case Sequential: body.insert(body.end(), {0, 63, 0x00}); break;
            case DcFirst: body.insert(body.end(), {0, 0, 0x01}); break;   // Al 1
            case DcRefine: body.insert(body.end(), {0, 0, 0x10}); break;  // Ah 1, Al 0
            case AcFirst: body.insert(body.end(), {1, 63, 0x00}); break;
            case AcRefine: body.insert(body.end(), {1, 63, 0x10}); break;
        }
        segment(0xDA, body);

        Bits out;
        for (int b = 0; b < blocks(); ++b) {
            for (int c : aComponents) {
                // A component the frame lacks (a broken file) is flat 0.
                const size_t at = static_cast<size_t>(c);
                const int level = at < levels.size() ? levels[at] : 0;
                const int diff = b == 0 ? level : 0;
                switch (aKind) {
                    case Sequential:
                        out.dc(diff);
                        out.put(0, 1);  // end of block
                        break;
                    case DcFirst: out.dc(diff >> 1); break;
                    // The next bit of the coefficient itself, in every block.
                    case DcRefine: out.put(static_cast<uint32_t>(level) & 1, 1); break;
                    case AcFirst:
                    case AcRefine: out.put(0, 1); break;  // end of block
                }
            }
        }
        return raw(out.finish());
    }
    JpegBuilder& eoi() { return raw({0xFF, 0xD9}); }

    // The usual whole picture: tables, every component filled, end. A
    // progressive one has a first and a refining pass of DC and of AC.
    static JpegBuilder whole(int aWidth, int aHeight, int aComponents, Frame aFrame, std::vector<int> aLevels = {}) {
        if (aFrame == Progressive) return progressive(aWidth, aHeight, aComponents, 2 + 2 * aComponents, aLevels);
        JpegBuilder j(aWidth, aHeight, aComponents, aFrame);
        if (!aLevels.empty()) j.levels = aLevels;
        j.tables();
        for (int c = 0; c < aComponents; ++c) j.scan(Sequential, {c});
        j.eoi();
        return j;
    }
    // A whole progressive picture of `aScans` scans: the usual ones, then
    // the first component's AC refinement again and again.
    static JpegBuilder progressive(int aWidth, int aHeight, int aComponents, int aScans, std::vector<int> aLevels = {}) {
        JpegBuilder j(aWidth, aHeight, aComponents, Progressive);
        if (!aLevels.empty()) j.levels = aLevels;
        j.tables().scanDcFirst();
        for (int c = 0; c < aComponents; ++c) j.scan(AcFirst, {c});
        j.scanDcRefine();
        for (int c = 0; c < aComponents; ++c) j.scan(AcRefine, {c});
        for (int extra = 2 + 2 * aComponents; extra < aScans; ++extra) j.scan(AcRefine, {0});
        j.eoi();
        return j;
    }
    JpegBuilder& scanDcFirst() { return allComponents(DcFirst); }
    JpegBuilder& scanDcRefine() { return allComponents(DcRefine); }

private:
    JpegBuilder& allComponents(Scan aKind) {
        if (components == 1) return scan(aKind, {0});
        if (components == 3) return scan(aKind, {0, 1, 2});
        return scan(aKind, {0, 1, 2, 3});
    }

    // Entropy-coded bits, high bit first; 0xFF is followed by a stuffed 0.
    struct Bits {
        Bytes data;
        uint32_t acc = 0;
        int count = 0;
        void put(uint32_t aBits, int aCount) {
            for (int i = aCount - 1; i >= 0; --i) {
                acc = (acc << 1) | ((aBits >> i) & 1);
                if (++count == 8) flush();
            }
        }
        void flush() {
            data.push_back(static_cast<uint8_t>(acc));
            if (acc == 0xFF) data.push_back(0x00);
            acc = 0;
            count = 0;
        }
        // A DC difference: its category as a 4-bit code, then its bits.
        void dc(int aDiff) {
            int category = 0;
            for (int m = aDiff < 0 ? -aDiff : aDiff; m > 0; m >>= 1) ++category;
            put(static_cast<uint32_t>(category), 4);
            if (category > 0) {
                const int bits = aDiff < 0 ? aDiff + (1 << category) - 1 : aDiff;
                put(static_cast<uint32_t>(bits), category);
            }
        }
        Bytes finish() {
            while (count != 0) put(1, 1);  // pad with ones
            return data;
        }
    };
};

}  // namespace tjtest
