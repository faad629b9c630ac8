// trijump's command line: the input is its arguments, each ended by a NUL
// byte (an argument can hold any byte but NUL).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "app/CommandLine.h"

namespace {

// Paths that can block a reader for ever (terminals, FIFOs, stdin) or differ
// from one machine to the next: not the parser's business.
bool namesADevice(std::string_view input) {
    for (std::string_view place : {"/dev", "/proc", "/sys", "/run"})
        if (input.find(place) != std::string_view::npos) return true;
    return false;
}

// A good scripted input for --input to find: the argument "@input" stands
// for its path (the target's folder differs from run to run).
const std::string& inputFile() {
    static const std::string path = [] {
        const std::string made = tjfuzz::tempPath("input.txt");
        std::ofstream(made) << "0 mouse move 10 20\n5 mouse down 10 20 left\n6 mouse up 10 20\n9 key escape\n";
        return made;
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (namesADevice(input)) return -1;

    std::vector<std::string> args{"trijump"};
    size_t start = 0;
    while (start < input.size()) {
        size_t end = input.find('\0', start);
        if (end == std::string_view::npos) end = input.size();
        const std::string_view arg = input.substr(start, end - start);
        args.emplace_back(arg == "@input" ? std::string_view(inputFile()) : arg);
        start = end + 1;
    }
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);

    const tj::CommandLineResult result = tj::parseCommandLine(static_cast<int>(args.size()), argv.data());
    // A failure is reported as one line.
    if (result.action == tj::CommandLineResult::Action::Fail &&
        (result.error.empty() || result.error.find('\n') != std::string::npos))
        std::abort();
    return 0;
}
