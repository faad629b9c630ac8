#pragma once
// The newsfeed: every other run, one picture from the maker's server that
// leads to another app's store page. The two store addresses ride in the
// last 130 bytes of the picture file; the state file "newsfeed.dat" keeps
// the run counter, the last addresses and which of the five pictures comes
// next.
//
// Rhythm: a run that finds the counter at 0 only raises it; the next run
// downloads, resolves and may show, then sets it back to 0. A failed
// download leaves the counter in the file, so the next run tries again.
//
// What comes back from the server is trusted no further than it proves:
// a download is kept (and replaces the picture on disk) only when it is a
// whole JPEG within the limits below that decodes; it is decoded off the
// frame as soon as it arrives, so the popup can show it at once. Store
// addresses are kept and offered only when they are http or https.
//
// Nothing creates the manager in this game; it works once something does,
// after the profile store exists (the no-ads flag silences it).

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/Clock.h"
#include "platform/Routine.h"
#include "platform/Script.h"
#include "platform/Texture.h"

class clNewsManager : public tj::Script {
public:
    enum class enPrgCtrl { Null = 0, Analize = 1, Idle = 2, Download = 3, Resolver = 4, Show = 5, Done = 6 };

    class clData {
    public:
        int pVersion = 2;
        int pRunCount = 0;  // 0: the next run only counts; above 0: it downloads
        std::string pItunesURL;
        std::string pGoogleURL;
        int pNFNumber = 0;  // the picture to download next, 0 to 4
    };

    // --- build settings ------------------------------------------------------
    // Base address of the newsfeed server, "http://host/folder/" (ending in
    // "/"); it holds "nf_0.jpg" to "nf_4.jpg". Empty: this build has no
    // newsfeed and never touches the network for it.
    static inline std::string cURL;
    // --- end of build settings -----------------------------------------------

    static constexpr int cNEWSFEED_COUNT = 5;
    static constexpr int cDATA_VERSION = 2;
    static constexpr const char* cDATA_FILENAME = "newsfeed.dat";
    static constexpr int cSHOW_AT_RUN_DEFAULT = 1;
    static constexpr const char* cIMAGE_FILENAME = "newsfeed.jpg";
    static constexpr int cIMAGE_SIZE = 512;
    // The trailer with the two store addresses: the picture's last bytes.
    static constexpr int cTRAILER_SIZE = 130;
    // A picture is small; anything larger is not one of ours.
    static constexpr size_t cIMAGE_MAX_BYTES = size_t{1} << 20;
    // Largest side of a picture, in pixels (the popup's limit too).
    static constexpr int cIMAGE_MAX_SIDE = 2048;

    static constexpr int cRESULT_OK = 0;
    static constexpr int cRESULT_NO_CONNECTION = 1;
    static constexpr int cRESULT_USER_CANCEL = 2;
    static constexpr int cRESULT_ERROR_MISC = 3;

    // No newsfeed while the device clock is earlier.
    const tj::DateTime cACTIVATE_DATE = tj::Clock::make(2017, 1, 1);
    enPrgCtrl pPrgCtrl = enPrgCtrl::Null;
    clData pData;
    std::string pImagePath;
    std::string pDataPath;
    bool pCanShow = false;  // downloaded and resolved in this run
    std::string pStoreURL;  // set by mCanShow
    // The picture stored in this run, decoded; null until then.
    tj::TextureRef pPicture;

    // The two store addresses in the last cTRAILER_SIZE bytes of a picture
    // file: length-prefixed strings, trimmed. An address that is not http or
    // https reads as empty. On failure pError says why, and an address read
    // before it is kept. Reads only the bytes given; never throws.
    struct stTrailer {
        std::optional<std::string> pItunesURL;
        std::optional<std::string> pGoogleURL;
        std::string pError;  // empty when both were read
        int pRefused = 0;    // addresses read as empty for not being http or https
    };
    static stTrailer mReadTrailer(std::span<const uint8_t> aFile);
    // An address as stored and offered: trimmed, and empty unless it is an
    // http or https address.
    static std::string mStoreAddress(std::string_view aAddress);

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    // It looks at its files and the web a step a frame.
    double dueIn() const override {
        return pPrgCtrl == enPrgCtrl::Analize || pPrgCtrl == enPrgCtrl::Download || pPrgCtrl == enPrgCtrl::Resolver
                   ? 0.0
                   : tj::kNeverDue;
    }

    // Reads the state file if there is one, otherwise writes the defaults.
    void mInitiate();
    bool mLoadData();
    // Replaces the state file; a failed save leaves the old one whole.
    bool mSaveData();
    // Once per run: Done, count this run, or download.
    void mAnalize();
    // Downloads aURL into aSavePath, then calls aCallback with a result code.
    // Only a whole picture that decodes is written (and kept in pPicture).
    tj::Routine mDownloadFile(std::string aURL, std::string aSavePath, std::function<void(int)> aCallback);
    void mDownloadFileCallback(int aResult);
    // Reads the two store addresses from the picture's trailer.
    void mResolver();
    bool mItsDone() const;
    // Whether the popup may be shown now; sets pStoreURL when it may.
    bool mCanShow();

private:
    void mStartDownload();
    bool mNoAds() const;
    static bool mIsOwnStorePage(const std::string& aAddress);
};
