#include "platform/Application.h"

#include "platform/Log.h"

namespace tj {

bool Application::openURL(const std::string& url) {
    if (!opener_) {
        logLine("WARNING: cannot open address, no opener on this platform: " + url);
        return false;
    }
    if (!opener_(url)) {
        logLine("WARNING: refused to open address: " + url);
        return false;
    }
    return true;
}

}  // namespace tj
