#pragma once
// libcurl, loaded when the first web request needs it rather than when the
// program starts: the library and the ones it pulls in (TLS, name lookup,
// compression) are most of what a start would load, and a run that never
// asks the web never reads them.
//
// The table's types come from <curl/curl.h>, so a call through it is
// checked as a direct call would be; the build also links a small program
// against libcurl with every name of TRIJUMP_CURL_FUNCTIONS
// (cmake/CurlLinkCheck.cpp), so a missing one fails the build, not a run.

#include <curl/curl.h>

#include <string>

// Every libcurl function the client calls.
#define TRIJUMP_CURL_FUNCTIONS(X) \
    X(curl_global_init)           \
    X(curl_global_cleanup)        \
    X(curl_easy_init)             \
    X(curl_easy_setopt)           \
    X(curl_easy_getinfo)          \
    X(curl_easy_perform)          \
    X(curl_easy_cleanup)          \
    X(curl_easy_strerror)         \
    X(curl_multi_init)            \
    X(curl_multi_cleanup)         \
    X(curl_multi_add_handle)      \
    X(curl_multi_remove_handle)   \
    X(curl_multi_perform)         \
    X(curl_multi_info_read)       \
    X(curl_multi_poll)            \
    X(curl_multi_wakeup)

namespace tj {

// The name Debian's libcurl is found by at run time.
inline constexpr const char* kCurlLibrary = "libcurl.so.4";

struct CurlLibrary {
#define TRIJUMP_CURL_POINTER(name) decltype(&::name) name = nullptr;
    TRIJUMP_CURL_FUNCTIONS(TRIJUMP_CURL_POINTER)
#undef TRIJUMP_CURL_POINTER
};

// The library by that file name, loaded on the first call for it and kept
// for the rest of the process (libcurl and TLS are not made to be unloaded);
// null, with the reason in `error`, when it or one of its functions cannot
// be found. Any thread.
const CurlLibrary* loadCurlLibrary(const std::string& file, std::string& error);

}  // namespace tj
