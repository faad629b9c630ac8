/*
 * Makes random 128-bit identifiers and prints them. One engine serves the whole process: it is
 * seeded on the first call to newGuid, and each call then draws two 64-bit words from it under a
 * lock and stamps the version and variant bits over them.
 */
#include "platform/Guid.h"

#include <chrono>
#include <mutex>
#include <random>

namespace tj {

namespace {

std::mt19937_64 seededEngine() {
    std::array<uint32_t, 8> seed{};
    try {
        std::random_device device;
        for (uint32_t& word : seed) word = device();
    } catch (const std::exception&) {
        // No entropy source: the clock and an address still differ per run.
        const auto ticks = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                           static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
        const auto where = reinterpret_cast<uintptr_t>(&seed);
        // Overwrites the first four words only. The other four keep what the device gave before it
        // threw, or zero, and seed_seq mixes all eight.
        seed[0] = static_cast<uint32_t>(ticks);
        seed[1] = static_cast<uint32_t>(ticks >> 32);
        seed[2] = static_cast<uint32_t>(where);
        seed[3] = static_cast<uint32_t>(static_cast<uint64_t>(where) >> 32);
    }
    std::seed_seq sequence(seed.begin(), seed.end());
    return std::mt19937_64(sequence);
}

}  // namespace

Guid Guid::newGuid() {
    // Callable from any thread.
    static std::mutex mutex;
    // The language runs this initialiser once even when threads race here, so the mutex has only
    // the draws to guard.
    static std::mt19937_64 engine = seededEngine();

    Guid guid;
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (size_t i = 0; i < guid.bytes_.size(); i += 8) {
            const uint64_t word = engine();
            for (size_t j = 0; j < 8; ++j) guid.bytes_[i + j] = static_cast<uint8_t>(word >> (8 * j));
        }
    }
    // Must follow the random fill, which would overwrite it. A byte 0xab becomes 0x4b, leaving 122
    // random bits in all.
    guid.bytes_[6] = static_cast<uint8_t>((guid.bytes_[6] & 0x0f) | 0x40);  // version 4
    guid.bytes_[8] = static_cast<uint8_t>((guid.bytes_[8] & 0x3f) | 0x80);  // RFC 4122 variant
    return guid;
}

std::string Guid::toString() const {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (size_t i = 0; i < bytes_.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += digits[bytes_[i] >> 4];
        text += digits[bytes_[i] & 0x0f];
    }
    return text;
}

}  // namespace tj
