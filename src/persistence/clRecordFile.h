#pragma once
// The game's small record files: read field by field into the live record,
// written whole by replacing the old file (never truncating it first, so a
// failed write leaves it intact). Failures are logged as "<where> ->
// Exception: <text>", the text naming the file, and answered with false;
// nothing reaches the player.

#include <cstddef>
#include <exception>
#include <string>
#include <vector>

#include "platform/BinaryStream.h"
#include "platform/Files.h"
#include "platform/Log.h"

class clRecordFile {
public:
    // More than any record of the game needs, and little enough to read
    // whole: a bigger file is not one of ours.
    static constexpr size_t cMAX_RECORD_BYTES = 4096;

    // aRead(tj::BinaryReader&) reads straight into the record, so a short
    // file keeps the fields read before it ran out. Only a regular file of
    // at most aMaxBytes is read; anything else is a failure like any other.
    template <class Read>
    static bool mLoad(const std::string& aPath, const char* aWhere, Read&& aRead,
                      size_t aMaxBytes = cMAX_RECORD_BYTES) {
        bool opened = false;
        try {
            const std::vector<uint8_t> bytes = tj::Files::readRegularFileOrThrow(aPath, aMaxBytes);
            opened = true;
            tj::BinaryReader reader(bytes);
            aRead(reader);
            return true;
        } catch (const std::exception& e) {
            // The file's own errors name it; a record cut short or damaged
            // is named here, so that the line says which file it was.
            const std::string file = opened ? "Could not read file \"" + aPath + "\": " : std::string();
            tj::logLine(std::string(aWhere) + " -> Exception: " + file + e.what());
            return false;
        }
    }

    // aWrite(tj::BinaryWriter&) writes the record's fields in file order.
    template <class Write>
    static bool mSave(const std::string& aPath, const char* aWhere, Write&& aWrite) {
        try {
            tj::BinaryWriter writer;
            aWrite(writer);
            tj::Files::replaceFileAtomicallyOrThrow(aPath, writer.bytes());
            return true;
        } catch (const std::exception& e) {
            tj::logLine(std::string(aWhere) + " -> Exception: " + e.what());
            return false;
        }
    }
};
