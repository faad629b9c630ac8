#pragma once
// Random unique identifiers (version-4 GUIDs). They come from a source of
// their own seeded from the operating system, not from the game's seeded
// Random, so that two runs with the same seed still make different ones.

#include <array>
#include <cstdint>
#include <string>

namespace tj {

class Guid {
public:
    static Guid newGuid();

    const std::array<uint8_t, 16>& bytes() const { return bytes_; }
    // 32 lowercase hex digits in groups of 8-4-4-4-12 joined by hyphens.
    std::string toString() const;

    bool operator==(const Guid&) const = default;

private:
    std::array<uint8_t, 16> bytes_{};
};

}  // namespace tj
