/*
 * Checks that BinaryWriter and BinaryReader agree on one byte layout: a test writes values or lays
 * out bytes by hand, then reads them and looks at the values, the position or the exception.
 * Numbers are little-endian, and a string is its UTF-8 bytes behind a varint length. The bytes
 * carry no type marks, so reads must come in the order of the writes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/BinaryStream.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(BinaryStream, StringLengthVarintAtGroupEdges) {
    struct Case {
        size_t length;
        Bytes prefix;
    };
    // Seven bits go in each byte, low group first, with the top bit set while more follow: 128 is
    // 0x80 then 0x01, as 0 + (1 << 7) = 128. 16383 fills fourteen bits, so 16384 needs a third
    // byte.
    const Case cases[] = {
        {0, {0x00}},
        {127, {0x7f}},
        {128, {0x80, 0x01}},
        {16383, {0xff, 0x7f}},
        {16384, {0x80, 0x80, 0x01}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string text(c.length, 'x');
        tj::BinaryWriter writer;
        writer.writeString(text);
        const Bytes& bytes = writer.bytes();
        ASSERT_EQ(bytes.size(), c.prefix.size() + c.length);
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(c.prefix.size())), c.prefix);

        tj::BinaryReader reader(bytes);
        EXPECT_EQ(reader.readString(), text);
        EXPECT_EQ(reader.remaining(), 0u);
    }
}

TEST(BinaryStream, StringLengthCountsUtf8Bytes) {
    // The literal is split before the e because a hex escape takes in every hex digit after it.
    const std::string text = "Gr\xc3\xbc\xc3\x9f""e \xe2\x82\xac";  // "Grüße €": 7 characters, 11 bytes
    tj::BinaryWriter writer;
    writer.writeString(text);
    ASSERT_EQ(writer.bytes()[0], 11);
    tj::BinaryReader reader(writer.bytes());
    EXPECT_EQ(reader.readString(), text);
}

TEST(BinaryStream, RecordRoundTripIsLittleEndian) {
    tj::BinaryWriter writer;
    writer.writeInt32(1);
    writer.writeBool(true);
    writer.writeInt32(-2);
    writer.writeBool(false);
    writer.writeFloat(1.5f);
    writer.writeUInt8(0xab);
    // -2 is 0xfffffffe, so fe comes first; 1.5f is 0x3fc00000 and ends in c0 3f.
    const Bytes expected = {0x01, 0x00, 0x00, 0x00, 0x01, 0xfe, 0xff, 0xff, 0xff,
                            0x00, 0x00, 0x00, 0xc0, 0x3f, 0xab};
    EXPECT_EQ(writer.bytes(), expected);

    tj::BinaryReader reader(writer.bytes());
    EXPECT_EQ(reader.readInt32(), 1);
    EXPECT_TRUE(reader.readBool());
    EXPECT_EQ(reader.readInt32(), -2);
    EXPECT_FALSE(reader.readBool());
    EXPECT_EQ(reader.readFloat(), 1.5f);
    EXPECT_EQ(reader.readUInt8(), 0xab);
    EXPECT_EQ(reader.position(), expected.size());
}

TEST(BinaryStream, AnyNonZeroByteReadsAsTrue) {
    const Bytes bytes = {0x00, 0x01, 0x02, 0x80, 0xff};
    tj::BinaryReader reader(bytes);
    EXPECT_FALSE(reader.readBool());
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(reader.readBool());
}

TEST(BinaryStream, ShortReadsThrowEndOfStream) {
    const Bytes three = {1, 2, 3};
    tj::BinaryReader reader(three);
    EXPECT_THROW(reader.readInt32(), tj::EndOfStreamError);

    const Bytes empty;
    tj::BinaryReader atEnd(empty);
    // Caught by hand so that the message can be compared, and by the base class.
    try {
        atEnd.readBool();
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Unable to read beyond the end of the stream.");
    }

    // A length that promises more than is left, and a varint cut short.
    const Bytes longer = {0x05, 'a', 'b'};
    tj::BinaryReader shortString(longer);
    EXPECT_THROW(shortString.readString(), tj::EndOfStreamError);
    const Bytes cut = {0x80};
    tj::BinaryReader cutLength(cut);
    EXPECT_THROW(cutLength.readString(), tj::EndOfStreamError);
}

TEST(BinaryStream, MalformedLengthIsRejected) {
    // Five groups of seven bits already cover an int32, so a sixth byte is refused although the
    // value is 0.
    const Bytes sixGroups = {0x80, 0x80, 0x80, 0x80, 0x80, 0x00};
    tj::BinaryReader tooLong(sixGroups);
    EXPECT_THROW(tooLong.readString(), tj::StreamFormatError);

    // Decodes to 0xffffffff, above the largest int32.
    const Bytes beyondInt32 = {0xff, 0xff, 0xff, 0xff, 0x0f};
    tj::BinaryReader tooLarge(beyondInt32);
    EXPECT_THROW(tooLarge.readString(), tj::StreamFormatError);
}

TEST(BinaryStream, SeekFromEndReadsATrailer) {
    tj::BinaryWriter writer;
    writer.writeInt32(7);
    writer.writeString("ios");
    writer.writeString("android");
    tj::BinaryReader reader(writer.bytes());
    // The trailer takes 1 + 3 bytes for "ios" and 1 + 7 for "android", so this lands on the first
    // length byte.
    reader.seekFromEnd(4 + 8);
    EXPECT_EQ(reader.readString(), "ios");
    EXPECT_EQ(reader.readString(), "android");
    EXPECT_THROW(reader.seekFromEnd(writer.bytes().size() + 1), std::out_of_range);
    EXPECT_THROW(reader.seek(writer.bytes().size() + 1), std::out_of_range);
}

}  // namespace
