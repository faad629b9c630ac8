// Pictures from outside the game: the JPEG structure check that stands in
// front of the decoder, what Texture::loadJpeg does with its verdict, and
// the decoder's zeroing allocators. Every file here is built by the test.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/JpegValidator.h"
#include "platform/Texture.h"
#include "support/JpegBuilder.h"

#include "platform/StbWarningsOff.h"
#include <stb_image.h>
#include <stb_image_write.h>
#include "platform/StbWarningsOn.h"

namespace {

using tjtest::JpegBuilder;
using Bytes = std::vector<uint8_t>;

// Y 120, Cb 128, Cr 178: a red-brown.
const std::vector<int> kLevels = {(120 - 128) * 8, 0, (178 - 128) * 8};

Bytes progressiveWithScans(int scans) { return JpegBuilder::progressive(16, 16, 3, scans, kLevels).bytes; }

Bytes stbJpeg(int w, int h) {
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * static_cast<size_t>(h) * 3, 90);
    Bytes out;
    stbi_write_jpg_to_func(
        [](void* context, void* data, int size) {
            auto* b = static_cast<Bytes*>(context);
            b->insert(b->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &out, w, h, 3, rgb.data(), 90);
    return out;
}

void expectColour(const tj::Texture& t, int r, int g, int b) {
    const glm::vec4 c = t.getPixel(t.width() / 2, t.height() / 2) * 255.0f;
    EXPECT_NEAR(c.r, r, 3);
    EXPECT_NEAR(c.g, g, 3);
    EXPECT_NEAR(c.b, b, 3);
}

TEST(JpegValidator, PassesWholePicturesAndFindsTheirEnd) {
    struct Case {
        const char* name;
        Bytes bytes;
        int scans;
        bool progressive;
    };
    const Case cases[] = {
        {"baseline, one scan a component", JpegBuilder::whole(16, 16, 3, JpegBuilder::Baseline, kLevels).bytes, 3, false},
        {"progressive, as an encoder writes it", JpegBuilder::whole(16, 16, 3, JpegBuilder::Progressive, kLevels).bytes,
         8, true},
        {"progressive at the scan limit", progressiveWithScans(tj::kMaxJpegScans), tj::kMaxJpegScans, true},
        {"stb_image_write's baseline", stbJpeg(40, 24), 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes withTrailer = c.bytes;
        withTrailer.insert(withTrailer.end(), 130, ' ');
        const tj::JpegVerdict v = tj::validateJpeg(withTrailer, {2048, tj::kMaxJpegScans});
        EXPECT_TRUE(v.ok()) << v.refusal;
        EXPECT_EQ(v.end, c.bytes.size());
        EXPECT_EQ(v.scans, c.scans);
        EXPECT_EQ(v.progressive, c.progressive);
        EXPECT_EQ(v.components, 3);

        tj::Texture t(1, 1);
        std::string_view refusal = "unset";
        ASSERT_TRUE(t.loadJpeg(withTrailer, 2048, &refusal));
        EXPECT_TRUE(refusal.empty());
        if (c.bytes != stbJpeg(40, 24)) expectColour(t, 190, 84, 120);
    }
}

TEST(JpegValidator, ARefinementScanNeedsNoDcTable) {
    // A DC refinement reads raw bits: naming a table that was never
    // defined is harmless there, and encoders leave the field 0 anyway.
    JpegBuilder j(16, 16, 1, JpegBuilder::Progressive);
    j.levels = {(200 - 128) * 8};
    j.tables().scanDcFirst().scan(JpegBuilder::AcFirst, {0}).scan(JpegBuilder::DcRefine, {0}, 3).eoi();
    EXPECT_TRUE(tj::validateJpeg(j.bytes).ok()) << tj::validateJpeg(j.bytes).refusal;
    tj::Texture t(1, 1);
    ASSERT_TRUE(t.loadJpeg(j.bytes, 2048));
    expectColour(t, 200, 200, 200);
}

// Each case is a whole picture with one thing wrong, and the reason the
// check gives for it.
TEST(JpegValidator, RefusesWhatTheDecoderWouldMishandle) {
    using J = JpegBuilder;
    auto grey = [] {
        J j(16, 16, 1, J::Baseline);
        j.levels = {160};
        return j;
    };
    struct Case {
        const char* name;
        std::function<Bytes()> make;
        const char* refusal;
    };
    const Case cases[] = {
        {"a 21-byte Huffman segment declaring 1800 codes",
         [&] {
             J j = grey();
             j.quantisation().frameHeader().segment(0xC4, J::huffmanTable(0, 1, JpegBuilder::countsFor(1800), {}));
             return j.dcTable().acTable().scan(J::Sequential, {0}).eoi().bytes;
         },
         "a Huffman table with more than 256 codes"},
        {"1800 codes that all fit their segment",
         [&] {
             J j = grey();
             j.tables().segment(0xC4, J::huffmanTable(0, 1, JpegBuilder::countsFor(1800), Bytes(1800, 0)));
             return j.scan(J::Sequential, {0}).eoi().bytes;
         },
         "a Huffman table with more than 256 codes"},
        {"codes running past their segment",
         [&] {
             J j = grey();
             j.quantisation().frameHeader().segment(0xC4, J::huffmanTable(0, 0, JpegBuilder::countsFor(200), Bytes(10, 0)));
             return j.acTable().scan(J::Sequential, {0}).eoi().bytes;
         },
         "a Huffman table's codes run past its segment"},
        {"more codes than their lengths hold",
         [&] {
             J j = grey();
             j.quantisation().frameHeader().segment(0xC4, J::huffmanTable(0, 0, {3}, {0, 1, 2}));
             return j.acTable().scan(J::Sequential, {0}).eoi().bytes;
         },
         "a Huffman table with more codes than its lengths hold"},
        {"a Huffman table of class 2",
         [&] {
             J j = grey();
             j.tables().segment(0xC4, J::huffmanTable(2, 0, {1}, {0}));
             return j.scan(J::Sequential, {0}).eoi().bytes;
         },
         "a Huffman table of an unknown class or id"},
        {"a Huffman table of id 4",
         [&] {
             J j = grey();
             j.tables().segment(0xC4, J::huffmanTable(1, 4, {1}, {0}));
             return j.scan(J::Sequential, {0}).eoi().bytes;
         },
         "a Huffman table of an unknown class or id"},
        {"a progressive DC scan with a DC table never defined",
         [&] {
             J j(16, 16, 1, J::Progressive);
             return j.tables().scan(J::DcFirst, {0}, 1).scan(J::AcFirst, {0}).eoi().bytes;
         },
         "a scan uses a Huffman table never defined"},
        {"a progressive AC scan with an AC table never defined",
         [&] {
             J j(16, 16, 1, J::Progressive);
             return j.tables().scan(J::DcFirst, {0}).scan(J::AcFirst, {0}, 0, 2).eoi().bytes;
         },
         "a scan uses a Huffman table never defined"},
        {"a sequential scan with an AC table never defined",
         [&] { return grey().tables().scan(J::Sequential, {0}, 0, 1).eoi().bytes; },
         "a scan uses a Huffman table never defined"},
        {"a scan before any Huffman table",
         [&] {
             J j = grey();
             return j.quantisation().frameHeader().scan(J::Sequential, {0}).dcTable().acTable().eoi().bytes;
         },
         "a scan uses a Huffman table never defined"},
        {"a quantisation table never defined",
         [&] { return grey().quantisation().frameHeader(2).dcTable().acTable().scan(J::Sequential, {0}).eoi().bytes; },
         "a scan uses a quantisation table never defined"},
        {"a component no scan fills",
         [&] {
             J j(16, 16, 3, J::Baseline);
             return j.tables().scan(J::Sequential, {0}).eoi().bytes;
         },
         "a component that no scan fills"},
        {"an AC scan before its component's first DC pass",
         [&] {
             J j(16, 16, 1, J::Progressive);
             return j.tables().scan(J::AcFirst, {0}).scanDcFirst().eoi().bytes;
         },
         "a progressive scan before its component's first DC pass"},
        {"one scan over the limit", [&] { return progressiveWithScans(tj::kMaxJpegScans + 1); },
         "more scans than any encoder writes"},
        {"no end-of-image marker",
         [&] {
             Bytes b = J::whole(16, 16, 1, J::Baseline).bytes;
             b.resize(b.size() - 2);
             return b;
         },
         "cut off before its end-of-image marker"},
        {"a segment longer than the file",
         [&] {
             Bytes b = grey().quantisation().bytes;
             b.resize(b.size() - 10);
             return b;
         },
         "a segment runs past the end of the file"},
        {"junk between segments", [&] { return grey().tables().raw({0x00, 0x01}).scan(J::Sequential, {0}).eoi().bytes; },
         "stray bytes where a marker belongs"},
        {"wider than allowed",
         [&] {
             J j(2049, 8, 1, J::Baseline);
             return j.tables().scan(J::Sequential, {0}).eoi().bytes;
         },
         "larger than allowed"},
        {"arithmetic coding",
         [&] {
             J j = grey();
             j.quantisation().segment(0xC9, {8, 0, 16, 0, 16, 1, 1, 0x11, 0});
             return j.dcTable().acTable().scan(J::Sequential, {0}).eoi().bytes;
         },
         "a marker the decoder does not read"},
        {"two frames", [&] { return grey().tables().frameHeader().scan(J::Sequential, {0}).eoi().bytes; },
         "more than one frame"},
        {"a scan of a component the frame lacks",
         [&] { return grey().tables().scan(J::Sequential, {1}).eoi().bytes; },
         "a scan names a component the frame does not have"},
        {"only a start-of-image marker", [&] { return Bytes{0xFF, 0xD8}; }, "cut off before its end-of-image marker"},
        {"a PNG", [&] { return tj::Texture(2, 2).encodeToPNG(); }, "no start-of-image marker"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = c.make();
        EXPECT_EQ(tj::validateJpeg(bytes, {2048, tj::kMaxJpegScans}).refusal, c.refusal);

        tj::Texture t(2, 2);
        t.fill(glm::vec4(0.25f, 0.5f, 0.75f, 1.0f));
        const uint64_t version = t.version();
        std::string_view refusal;
        EXPECT_FALSE(t.loadJpeg(bytes, 2048, &refusal));
        EXPECT_EQ(refusal, c.refusal);
        EXPECT_EQ(t.width(), 2);
        EXPECT_EQ(t.version(), version);
    }
}

#if defined(__GLIBC__)
// The decoder's buffers come zeroed. Bypassing the check, a picture whose
// colour components no scan fills decodes the same whatever memory held
// before: glibc's M_PERTURB fills every plain malloc with a pattern.
TEST(JpegDecoder, LeavesNothingUnclearedInAPicture) {
    JpegBuilder j(16, 16, 3, JpegBuilder::Baseline);
    j.levels = kLevels;
    const Bytes bytes = j.tables().scan(JpegBuilder::Sequential, {0}).eoi().bytes;
    auto decodeWith = [&](int perturb) {
        mallopt(M_PERTURB, perturb);
        int w = 0, h = 0, n = 0;
        stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
        mallopt(M_PERTURB, 0);
        Bytes out;
        if (pixels) out.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        stbi_image_free(pixels);
        return out;
    };
    const Bytes first = decodeWith(0x55);
    ASSERT_EQ(first.size(), 16u * 16u * 4u);
    EXPECT_EQ(decodeWith(0xAA), first);
    EXPECT_EQ(decodeWith(0x0F), first);
}
#endif

// Entropy-coded data that ends before its last code or value does. The
// check cannot see that (it does not decode); the decoder must refuse the
// picture instead of reading past the bits it has. Each case comes with the
// same picture whole, which decodes.
TEST(JpegDecoder, RefusesScanDataThatEndsInsideACode) {
    using J = JpegBuilder;
    struct Case {
        const char* name;
        Bytes cut;
        Bytes whole;
    };
    // One 8x8 block, AC table 0 with the codes 00 (run 0, 7 bits: a short
    // code and value the decoder takes in one go), 01 (run 0, 10 bits),
    // 10000 (run 1, 10 bits) and 10001 (end of block). The block is a DC
    // of 0, then 01 and 10000 with their values: 31 bits. The cut picture
    // stops one bit into the 00 code that follows; with a register of one
    // bit the decoder used to take nine and shift past its register.
    auto oneBlock = [](const Bytes& data) {
        J j(8, 8, 1, J::Baseline);
        j.quantisation().frameHeader().dcTable();
        j.segment(0xC4, J::huffmanTable(1, 0, {0, 2, 0, 0, 2}, {0x07, 0x0A, 0x1A, 0x00}));
        j.segment(0xDA, {1, 1, 0x00, 0, 63, 0});
        return j.raw(data).eoi().bytes;
    };
    // A DC refinement reads one raw bit a block: 64 blocks, 8 bytes of
    // bits, of which the cut picture keeps 2.
    auto refinement = [](size_t drop) {
        J j(64, 64, 1, J::Progressive);
        j.levels = {(200 - 128) * 8};  // even: every refinement bit is 0
        j.tables().scanDcFirst().scan(J::AcFirst, {0}).scanDcRefine();
        j.bytes.resize(j.bytes.size() - drop);
        return j.eoi().bytes;
    };
    const Case cases[] = {
        {"a code and its value past the data", oneBlock({0x06, 0x00, 0x84, 0x00}),
         oneBlock({0x06, 0x00, 0x84, 0x00, 0x00, 0x8F})},
        {"refinement bits past the data", refinement(6), refinement(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(tj::validateJpeg(c.cut).ok()) << tj::validateJpeg(c.cut).refusal;
        tj::Texture t(2, 2);
        std::string_view refusal;
        EXPECT_FALSE(t.loadJpeg(c.cut, 2048, &refusal));
        EXPECT_EQ(refusal, "the decoder refused it");
        EXPECT_EQ(t.width(), 2);

        EXPECT_TRUE(t.loadJpeg(c.whole, 2048, &refusal)) << refusal;
        EXPECT_GT(t.width(), 2);
    }
}

}  // namespace
