#pragma once
// Calls into the maker's Java plug-in on Android (network state, locale,
// store data, social page, publisher interstitial), the Android SDK level,
// and screenshot sharing through an Android send intent. Off Android every
// plug-in call answers a fixed value without touching Java.
//
// Calls are synchronous: the Java side runs before the call returns.

#include <string>

namespace tj {
class Texture;
}

class clAndroidTools {
public:
    clAndroidTools() = delete;

    // The plug-in class; all its methods are static.
    static inline const std::string cPLUGIN_CLASS = "com.zelkora.vantorandroidtools.AndroidTools";
    static inline const std::string cNOT_ON_ANDROID_LOCALE = "Not on Android Platform when requesting locale";

    // The Android SDK level (Build.VERSION.SDK_INT). Android only: no
    // platform test; 0 when Java answers nothing.
    static int mGetSDKLevel();

    // The device has a network connection. False off Android.
    static bool mIsConnected();

    // The device locale's language and country codes.
    static std::string mGetAndroidLocaleLanguageCode();
    static std::string mGetAndroidLocaleCountryCode();

    // Store data held by the plug-in; empty off Android.
    static std::string mGetProductSKU(const std::string& theSku);
    static std::string mGetAppPublicKey();
    static std::string mGetGoogleLeaderboardID();

    // The maker's page on Facebook, and the publisher's interstitial.
    // Nothing off Android.
    static void mCallFacebook();
    static void mCallParvelloInterstitiel();

    // Writes the texture as "<local time yyyy-MM-dd-HHmmss>.png" in the
    // persistent data folder (replacing a file of that name), then, outside
    // the development editor, offers it to other apps through a send
    // intent (Android only). A texture that cannot be encoded, or a failed
    // write, is logged and nothing is written or offered.
    static void ShareScreenshot(const tj::Texture& screenTexture, const std::string& messageTxt,
                                const std::string& subjectTxt);
    // The file name a screenshot taken now gets.
    static std::string mScreenshotFileName();
};
