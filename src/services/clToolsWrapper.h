#pragma once
// A platform-neutral door to the device tools. Local notifications are not
// offered on any platform of this game, so the call has no effect anywhere.

#include <string>

class clToolsWrapper {
public:
    clToolsWrapper() = delete;

    static void mAddNotification(const std::string& aTitle, const std::string& aBody, const std::string& aCancelLabel,
                                 const std::string& aFirstLabel, const std::string& aSecondLabel);
};
