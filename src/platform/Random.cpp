#include "platform/Random.h"

namespace tj {

namespace {

uint64_t rotateLeft(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

uint64_t splitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

}  // namespace

void Random::setSeed(uint64_t seed) {
    seed_ = seed;
    // Four successive splitmix64 outputs are distinct, so the state is never
    // all zero (the one state xoshiro cannot leave).
    uint64_t x = seed;
    for (uint64_t& word : state_) word = splitMix64(x);
}

uint64_t Random::next() {
    const uint64_t result = rotateLeft(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotateLeft(state_[3], 45);
    return result;
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Drawing below 2^64 mod span would favour the low residues; redraw those
    // (at most one draw in 2^32 for any int range).
    const uint64_t threshold = (0 - span) % span;
    uint64_t r = next();
    while (r < threshold) r = next();
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(r % span));
}

float Random::value() {
    // The top 24 bits fill a float's mantissa exactly, so 1.0 never comes out.
    return static_cast<float>(next() >> 40) * (1.0f / 16777216.0f);
}

}  // namespace tj
