#pragma once
// Stateless helpers shared by the game's scripts: platform questions and the
// rule for the folder that holds every file the game writes.

#include <string>

class clAuxFunctions {
public:
    clAuxFunctions() = delete;

    // The folder of the game's files, ending in "/" so that callers can
    // append a bare file name.
    static std::string mGetApplicationSavePath();
};
