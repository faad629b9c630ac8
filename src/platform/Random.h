#pragma once
// Seeded uniform random integers. The same seed gives the same sequence on
// every platform (the generator and the reduction are our own, not the
// standard library's distributions): xoshiro256** with its state filled
// from the seed by splitmix64.

#include <array>
#include <cstdint>

namespace tj {

class Random {
public:
    explicit Random(uint64_t seed = 1) { setSeed(seed); }
    void setSeed(uint64_t seed);
    uint64_t seed() const { return seed_; }
    // Uniform in [minInclusive, maxExclusive); minInclusive when the range
    // is empty.
    int range(int minInclusive, int maxExclusive);
    // Uniform float in [0, 1).
    float value();
    uint64_t next();

private:
    uint64_t seed_ = 1;
    std::array<uint64_t, 4> state_{};
};

}  // namespace tj
