// Linked against libcurl at build time and never run: each function the
// web client loads at run time must be one the library has.

#include "backends/curl/CurlLibrary.h"

int main() {
#define TRIJUMP_CURL_ADDRESS(name) reinterpret_cast<void (*)()>(&::name),
    void (*const functions[])() = {TRIJUMP_CURL_FUNCTIONS(TRIJUMP_CURL_ADDRESS)};
#undef TRIJUMP_CURL_ADDRESS
    int present = 0;
    for (auto* f : functions) present += f != nullptr;
    return present == static_cast<int>(sizeof functions / sizeof functions[0]) ? 0 : 1;
}
