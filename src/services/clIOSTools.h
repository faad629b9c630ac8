#pragma once
// The iOS counterparts of the Android tools. The native iOS side is not part
// of this game, so every call answers a fixed value.

#include <string>

namespace tj {
class Texture;
}

class clIOSTools {
public:
    clIOSTools() = delete;

    static float mGetDisplayScaleFactor() { return 2.0f; }
    static bool mGetNetworkAvailability() { return true; }
    static std::string mGetCountryCode() { return {}; }
    static std::string mGetLanguageCode() { return {}; }
    static int mGetFreeMemory() { return 0; }
    // Leaves aSKU as it is.
    static void mGetProductSKU(const std::string& aProduct, std::string& aSKU);
    static std::string mGetProductSKU(const std::string& aProduct);
    static std::string mGetGameCenterID(const std::string& aID);
    static void mCallFacebook() {}
    static void mAddNotification(const std::string& aTitle, const std::string& aBody, const std::string& aCancelLabel,
                                 const std::string& aFirstLabel, const std::string& aSecondLabel);
    static void mShareMedia(const std::string& text, const std::string& theUrl);
    static void mShareMedia(const std::string& text, const std::string& theUrl, const tj::Texture& texture);
};
