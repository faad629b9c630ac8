#pragma once
// Build settings of the outside services: the addresses the game opens and
// the leaderboard identifiers the consoles issued. They belong to a build,
// not to the game's design: change them here, in one place, for a release
// (every value below is this build's own and must be replaced by the
// publisher's real pages and console identifiers before shipping).
//
// Every address is opened only through the application's opener, which
// refuses anything that is not an http or https page.

#include <string>

class clServiceSettings {
public:
    clServiceSettings() = delete;

    // Host of the advertising network whose privacy policy the options
    // screen offers; the page is "https://" + host + cPRIVACY_POLICY_PATH.
    // Default: "www.trijump-ads.example"
    static inline const std::string cPRIVACY_POLICY_HOST = "www.trijump-ads.example";
    // Path of the privacy-policy page on that host. Fixed by the network.
    static inline const std::string cPRIVACY_POLICY_PATH = "/home/privacy-policy/";

    // The maker's pages on the two social networks (main screen buttons).
    // Empty: this build has no page there, and the main screen hides the
    // button.
    // Default: ""
    static inline const std::string cTWITTER_PAGE_URL = "";
    // Default: ""
    static inline const std::string cFACEBOOK_PAGE_URL = "";

    // The game's one leaderboard, as the Android game services console
    // issued it. Scores are posted here whatever board name the caller gives.
    // Default: "CgkItrijump0EAIQAQ"
    static inline const std::string cANDROID_LEADERBOARD_ID = "CgkItrijump0EAIQAQ";
    // The same leaderboard in the iOS console.
    // Default: "com.trijump.game.leaderboard.attempts"
    static inline const std::string cIOS_LEADERBOARD_ID = "com.trijump.game.leaderboard.attempts";

    // The full privacy-policy address.
    static std::string mPrivacyPolicyURL() { return "https://" + cPRIVACY_POLICY_HOST + cPRIVACY_POLICY_PATH; }
};
