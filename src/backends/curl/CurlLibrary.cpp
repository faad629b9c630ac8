/*
 * Opens a shared library by file name and fills a table with the address of each listed libcurl
 * function. Finished tables sit in a static map, so a later call with the same name gets the same
 * pointer. Failures are not stored, so the next call for that name tries again.
 */
#include "backends/curl/CurlLibrary.h"

#include <dlfcn.h>

#include <map>
#include <memory>
#include <mutex>

namespace tj {

const CurlLibrary* loadCurlLibrary(const std::string& file, std::string& error) {
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<CurlLibrary>, std::less<>> loaded;
    // Held through the whole load, so two threads asking for one file cannot both open it.
    std::lock_guard lock(mutex);
    if (auto it = loaded.find(file); it != loaded.end()) return it->second.get();
    // Local: its names must not stand in for another library's.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        error = "cannot load " + file + ": " + (why ? why : "not found");
        return nullptr;
    }
    auto library = std::make_unique<CurlLibrary>();
    // POSIX gives dlsym's object pointer the function's value.
#define TRIJUMP_CURL_LOOKUP(name)                                                   \
    library->name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name));      \
    if (!library->name) {                                                           \
        error = file + " has no " #name;                                            \
        dlclose(handle);                                                            \
        return nullptr;                                                             \
    }
    // A missing name returns from inside the expansion, dropping the half-filled table. On success
    // the handle stays open, because the table's pointers lead into the library.
    TRIJUMP_CURL_FUNCTIONS(TRIJUMP_CURL_LOOKUP)
#undef TRIJUMP_CURL_LOOKUP
    return loaded.emplace(file, std::move(library)).first->second.get();
}

}  // namespace tj
