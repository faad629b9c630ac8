// A scripted input file (--input) as the headless run parses it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/ScriptedInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const tj::ScriptedInputResult result = tj::parseScriptedInput(text, "input.txt");
    if (!result.ok) {
        if (result.error.empty()) std::abort();
        return 0;
    }
    // The driver hands events out in frame order.
    for (size_t i = 1; i < result.events.size(); ++i)
        if (result.events[i].frame < result.events[i - 1].frame) std::abort();
    return 0;
}
