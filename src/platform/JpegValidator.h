#pragma once
// A structural check of a JPEG file before any decoder sees it, for
// pictures that come from outside the game. Our decoder (stb_image) trusts
// what a file declares; this walk refuses what would make it write past its
// tables, read tables that were never filled in, or spend seconds on one
// picture.
//
// It walks the markers from the start of image to the end of image and
// holds the file to what real encoders write:
// - every segment's length lies inside the file; scan data runs to the next
//   marker; an end-of-image marker comes (bytes after it are not looked at:
//   the newsfeed keeps its store addresses there);
// - one frame, baseline, extended or progressive (the kinds the decoder
//   reads), 8-bit, 1, 3 or 4 components, at most `maxSide` pixels a side;
// - Huffman tables of class 0 or 1 and id 0 to 3, each with 1 to 256 codes
//   that fit their code lengths, the codes inside their segment;
//   quantisation tables of id 0 to 3 inside their segment;
// - every scan names frame components, quantisation tables and only
//   Huffman tables defined before it: a sequential scan its DC and AC
//   tables, a progressive DC scan its DC table on the first pass (a
//   refinement reads raw bits), a progressive AC scan its AC table;
// - every component is filled by some scan (a progressive one by a first
//   DC pass before any other of its scans);
// - at most `maxScans` scans: each one is a pass over the whole picture.
//
// Pure function of the bytes: no allocation, safe on any thread.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tj {

// A real progressive encoder writes about ten scans; a few dozen is already
// more than any does.
inline constexpr int kMaxJpegScans = 64;

struct JpegLimits {
    int maxSide = 4096;  // pixels, either side, by the frame header
    int maxScans = kMaxJpegScans;
};

struct JpegVerdict {
    // Empty when the file passes; otherwise why not, as a short phrase.
    std::string_view refusal;
    // The frame's size and kind, and the offset just past the end-of-image
    // marker; valid when the file passes.
    int width = 0;
    int height = 0;
    int components = 0;
    int scans = 0;
    bool progressive = false;
    size_t end = 0;

    bool ok() const { return refusal.empty(); }
};

JpegVerdict validateJpeg(std::span<const uint8_t> bytes, const JpegLimits& limits = {});

}  // namespace tj
