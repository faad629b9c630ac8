#pragma once
// Records the SDL calls of this program into a trace (bench/sdl_trace.h).
// The program is linked with trijump_record_sdl() (bench/CMakeLists.txt),
// which routes every drawing call through bench/sdl_record.cpp at link
// time; nothing of the game's code knows it is being watched.

#include <string>

namespace bench::trace {

// From now on calls are recorded (a new trace each time).
void startRecording();
// Marks where the timed frames start (true) and end (false).
void markMeasure(bool measuring);
// Stops recording and writes the trace to `path` (nothing for an empty
// path); false when it cannot be written.
bool stopRecording(const std::string& path);

}  // namespace bench::trace
