#pragma once
// Calls into the maker's Java plug-in on Android. Off Android every call
// answers a fixed value without touching Java.

#include <string>

class clAndroidTools {
public:
    clAndroidTools() = delete;

    // The plug-in class; all its methods are static.
    static inline const std::string cPLUGIN_CLASS = "com.zelkora.vantorandroidtools.AndroidTools";
    static inline const std::string cNOT_ON_ANDROID_LOCALE = "Not on Android Platform when requesting locale";

    // The device locale's language and country codes.
    static std::string mGetAndroidLocaleLanguageCode();
    static std::string mGetAndroidLocaleCountryCode();
};
