#pragma once
// Little-endian binary records, the encoding of every data file the game
// keeps: int32 as four bytes low first, bool as one byte (1/0 written, any
// non-zero read as true), float as IEEE single, and strings as their UTF-8
// byte length in an unsigned varint of 7-bit groups (low group first, high
// bit on every byte but the last) followed by the bytes.
//
// The reader throws on damaged input, for callers that catch and log around
// file access: EndOfStreamError for a read past the end (or a string longer
// than what is left), StreamFormatError for a malformed length.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tj {

class EndOfStreamError : public std::runtime_error {
public:
    EndOfStreamError() : std::runtime_error("Unable to read beyond the end of the stream.") {}
};

class StreamFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class BinaryWriter {
public:
    void writeUInt8(uint8_t value) { bytes_.push_back(value); }
    void writeInt32(int32_t value);
    void writeBool(bool value) { writeUInt8(value ? 1 : 0); }
    void writeFloat(float value);
    void writeString(std::string_view utf8);
    void writeBytes(std::span<const uint8_t> bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }

    const std::vector<uint8_t>& bytes() const { return bytes_; }
    std::vector<uint8_t> takeBytes() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

// Reads over bytes it does not own: keep them alive while reading.
class BinaryReader {
public:
    explicit BinaryReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    uint8_t readUInt8();
    int32_t readInt32();
    bool readBool() { return readUInt8() != 0; }
    float readFloat();
    // The bytes as they are; invalid UTF-8 is not repaired.
    std::string readString();

    size_t position() const { return position_; }
    size_t remaining() const { return bytes_.size() - position_; }
    size_t size() const { return bytes_.size(); }
    // Throw std::out_of_range for a position outside the bytes.
    void seek(size_t position);
    void seekFromEnd(size_t count);

private:
    std::span<const uint8_t> take(size_t count);

    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
};

}  // namespace tj
