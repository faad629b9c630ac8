/*
 * Turns numbers and strings into bytes in a fixed order and back, whatever the host's own byte
 * order. Writes append to one growing buffer; reads go through take(), which checks the bound
 * before it moves the position. Nothing marks a value's type, so reads must follow the order of
 * the writes.
 */
#include "platform/BinaryStream.h"

#include <cstring>

#include "platform/Compat.h"

namespace tj {

void BinaryWriter::writeInt32(int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) writeUInt8(static_cast<uint8_t>(bits >> shift));
}

void BinaryWriter::writeFloat(float value) {
    writeInt32(static_cast<int32_t>(compat::bit_cast<uint32_t>(value)));
}

// A length of 300 is written as 0xAC 0x02: the low seven bits with the high bit set, then 300 >>
// 7. An empty string is a single zero byte.
void BinaryWriter::writeString(std::string_view utf8) {
    uint64_t length = utf8.size();
    while (length >= 0x80) {
        writeUInt8(static_cast<uint8_t>(length | 0x80));
        length >>= 7;
    }
    writeUInt8(static_cast<uint8_t>(length));
    for (char c : utf8) writeUInt8(static_cast<uint8_t>(c));
}

std::span<const uint8_t> BinaryReader::take(size_t count) {
    // Compared with what remains, because `position_ + count` could wrap for a huge count.
    if (count > remaining()) throw EndOfStreamError();
    const auto part = bytes_.subspan(position_, count);
    position_ += count;
    return part;
}

uint8_t BinaryReader::readUInt8() { return take(1)[0]; }

int32_t BinaryReader::readInt32() {
    const auto part = take(4);
    uint32_t bits = 0;
    for (size_t i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(part[i]) << (8 * i);
    return static_cast<int32_t>(bits);
}

float BinaryReader::readFloat() { return compat::bit_cast<float>(static_cast<uint32_t>(readInt32())); }

std::string BinaryReader::readString() {
    // A length fits in 31 bits, so at most five groups; a longer run or a
    // larger value is damage, not a huge string.
    uint64_t length = 0;
    for (int group = 0;; ++group) {
        if (group == 5) throw StreamFormatError("Too many bytes in what should have been a 7-bit encoded length.");
        const uint8_t byte = readUInt8();
        length |= static_cast<uint64_t>(byte & 0x7f) << (7 * group);
        if ((byte & 0x80) == 0) break;
    }
    // Five groups can carry 35 bits, so the group limit alone does not keep the value within 31.
    if (length > 0x7fffffff) throw StreamFormatError("Invalid string length " + std::to_string(length) + ".");
    const auto part = take(static_cast<size_t>(length));
    return std::string(reinterpret_cast<const char*>(part.data()), part.size());
}

void BinaryReader::seek(size_t position) {
    // The end itself is allowed; the next read there throws EndOfStreamError.
    if (position > bytes_.size()) throw std::out_of_range("Position beyond the end of the stream.");
    position_ = position;
}

void BinaryReader::seekFromEnd(size_t count) {
    if (count > bytes_.size())
        throw std::out_of_range("An attempt was made to move the position before the beginning of the stream.");
    position_ = bytes_.size() - count;
}

}  // namespace tj
