#pragma once
// The connectivity probe: a blocking GET to a well-known page, true for a
// 2xx answer. It blocks its caller for the whole request (at most
// cPROBE_TOTAL_SECONDS): call it off the frame loop when the frame must not
// stall. clAuxFunctions::mIsNetworkAvailable answers the same.

#include <string>

class clNetworkProbe {
public:
    clNetworkProbe() = delete;

    // --- build settings ------------------------------------------------------
    // The page probed: any well-known, always reachable http or https page.
    static inline std::string cPROBE_URL = "https://www.example.com/";
    static constexpr float cPROBE_CONNECT_SECONDS = 5.0f;
    static constexpr float cPROBE_TOTAL_SECONDS = 10.0f;
    // --- end of build settings -----------------------------------------------

    // Status 200 to 298 is a network; anything else, or any failure, is not.
    static bool mIsNetworkAvailable();
};
