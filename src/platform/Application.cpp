#include "platform/Application.h"

#include "platform/Log.h"
#include "platform/Url.h"

namespace tj {

bool Application::openURL(const std::string& url) {
    if (!opener_) {
        logLine("WARNING: cannot open address, no opener on this platform: " + url);
        return false;
    }
    if (!opener_(url)) {
        // The opener only answers yes or no; the address says which refusal it was.
        if (!isWebAddress(url))
            logLine("WARNING: refused to open address, only http and https addresses are opened: " + url);
        else
            logLine("WARNING: could not open address, the system's opener did not start: " + url);
        return false;
    }
    return true;
}

}  // namespace tj
