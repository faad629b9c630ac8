// Writes the fuzz targets' seed corpora: small, valid inputs of every
// format, made by the game's own save code and image encoder wherever the
// game writes the format itself, and checked with the game's parsers where
// it only reads one.
//
//   trijump_make_corpus DIR     makes DIR/<target>/ for every target

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "FuzzSupport.h"
#include "app/CommandLine.h"
#include "app/ScriptedInput.h"
#include "audio/clSoundManager.h"
#include "core/clGameDefs.h"
#include "persistence/clPlayerRecords.h"
#include "persistence/clProfileManager.h"
#include "platform/Audio.h"
#include "platform/BinaryStream.h"
#include "platform/Texture.h"
#include "services/clNewsManager.h"

#include "platform/StbWarningsOff.h"
#include <stb_image_write.h>
#include "platform/StbWarningsOn.h"

#if TRIJUMP_FUZZ_VORBIS
#include "vorbis_encode.h"
#endif

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

// main sets this before the first seed is written, and seed() puts each target's folder under it.
fs::path gOut;
// A failure does not stop the run. It is counted here, and main turns a count above zero into exit
// status 1.
int gFailures = 0;

void fail(const std::string& what) {
    std::fprintf(stderr, "trijump_make_corpus: %s\n", what.c_str());
    ++gFailures;
}

// The folder is made on the first seed of a target. Its error code is not looked at, since trouble
// with the folder is left to show up in the write below.
void seed(const std::string& target, const std::string& name, std::span<const uint8_t> bytes) {
    const fs::path dir = gOut / target;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!tj::Files::writeAllBytes((dir / name).string(), bytes)) fail("cannot write " + (dir / name).string());
}

// The view's own length is used, so NUL bytes inside the text are kept and none is added. The
// command_line seeds depend on this.
void seed(const std::string& target, const std::string& name, std::string_view text) {
    seed(target, name, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// Goes by what is on disk, not by a manager's fields, so a manager has to save before its file is
// read here. A file that cannot be read counts as a failure and comes back empty.
Bytes fileBytes(const std::string& path) {
    auto bytes = tj::Files::readAllBytes(path);
    if (!bytes) fail("the game wrote no " + path);
    return bytes.value_or(Bytes{});
}

// Asking for more bytes than there are gives a copy of the whole, never a read past the end.
Bytes head(const Bytes& bytes, size_t n) { return Bytes(bytes.begin(), bytes.begin() + std::min(n, bytes.size())); }

// --- the game's own files, written by its managers ---------------------------

void profiles() {
    auto& store = tjfuzz::make<clProfileManager>("Managers/ProfileManager");
    // No save has been called yet, so this is the file that making the manager left behind.
    const Bytes fresh = fileBytes(store.pFilePath);
    seed("profile", "new", fresh);
    // Six bytes, so the loader also starts from a file that ends early.
    seed("profile", "short", head(fresh, 6));

    store.pData.pTutorial = false;
    store.pData.pProperties.pScore = 37;
    store.pData.pRate.pCount = 12;
    store.pData.pRate.pReview = true;
    store.pData.pStore.pNoAds = true;
    store.mSaveData();
    seed("profile", "played", fileBytes(store.pFilePath));

    // Both counters at the top of their range, where adding one would overflow. The switches set
    // for "played" stay as they were, since it is the same store.
    store.pData.pProperties.pScore = INT32_MAX;
    store.pData.pRate.pCount = INT32_MAX;
    store.pData.pRate.pEnabled = false;
    store.mSaveData();
    seed("profile", "saturated", fileBytes(store.pFilePath));
}

void records() {
    auto& records = tjfuzz::make<clPlayerRecords>("Managers/PlayerRecords");
    records.setSettings({true, false, true, clPlayerRecords::enPieceSet::Wood});
    // Nothing saves explicitly in this function: each read counts on the call before it having
    // written the file.
    const Bytes settings = fileBytes(records.pFilePath);
    seed("records", "settings", settings);
    seed("records", "short", head(settings, 9));
    for (int pegs : {1, 1, 4, 13, 1}) records.recordResult(pegs, false);
    records.recordResult(1, true);
    records.recordAbandoned();
    Bytes played = fileBytes(records.pFilePath);
    // Seeded before the edits below, which change the same buffer.
    seed("records", "played", played);
    // A later version's: more fields after the known ones.
    played[0] = 2;
    played.insert(played.end(), {0x01, 0x02, 0x03});
    seed("records", "later", played);
}

void sounds() {
    auto& sound = tjfuzz::make<clSoundManager>("Managers/SoundManager");
    for (int music = 0; music < 2; ++music)
        for (int effects = 0; effects < 2; ++effects) {
            // All four combinations go through the same file, so each is read back before the next
            // call replaces it.
            sound.mSetCapabilities(music != 0, effects != 0, true);
            seed("sound", "music" + std::to_string(music) + "-sound" + std::to_string(effects),
                 fileBytes(sound.pFilePath));
        }
    seed("sound", "empty", std::string_view{});
}

// A short tone as a 16-bit WAV and, with the packer's encoder, as Ogg
// Vorbis; each checked with the game's own reader.
void audioFolder() {
    std::vector<float> tone;
    // A square wave: i / 40 is even or odd for 40 samples at a time, giving -0.15 or +0.15. One
    // period is 80 samples, which is 600 Hz at the 48000 written below, and 4000 samples last
    // about 83 ms.
    for (int i = 0; i < 4000; ++i) tone.push_back(0.3f * static_cast<float>((i / 40) % 2) - 0.15f);
    // Stops partway through the "fmt " chunk: 16 bytes long, format 1 (PCM), one channel. The rest
    // is appended in file order, so the order of the steps below is the layout of the file.
    Bytes wav = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0};
    // Samples a second, then bytes a second (48000 x 2 for 16-bit mono), lowest byte first: 48000
    // is 0xBB80 and goes out as 80 BB 00 00.
    for (uint32_t v : {48000u, 96000u})
        for (int k = 0; k < 4; ++k) wav.push_back(static_cast<uint8_t>(v >> (8 * k)));
    // 4000 samples of two bytes are 8000, or 0x1F40, written below as 40 1F 00 00.
    const uint32_t dataBytes = static_cast<uint32_t>(tone.size() * 2);
    // Two bytes a sample frame and 16 bits a sample end the format chunk; the data chunk's tag
    // follows.
    wav.insert(wav.end(), {2, 0, 16, 0, 'd', 'a', 't', 'a'});
    for (int k = 0; k < 4; ++k) wav.push_back(static_cast<uint8_t>(dataBytes >> (8 * k)));
    for (float x : tone) {
        // Goes through int16_t because converting a negative float straight to an unsigned type is
        // undefined. For example -0.15 becomes -4915, then 0xECCD, stored as CD EC.
        const auto v = static_cast<uint16_t>(static_cast<int16_t>(x * 32767.0f));
        wav.insert(wav.end(), {static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>(v >> 8)});
    }
    std::string error;
    if (!tj::AudioClip::fromWav(wav, "seed", error)) fail("the WAV seed does not load: " + error);
    seed("audio_folder", "tone-wav", wav);
#if TRIJUMP_FUZZ_VORBIS
    // Without TRIJUMP_FUZZ_VORBIS the corpus has no Ogg seeds, only the WAV and the empty file.
    const Bytes ogg = tj::pack::encodeVorbis(tone, 1, tj::AudioClip::kSampleRate, 0.3f);
    if (!tj::AudioClip::fromOgg(ogg, "seed", error)) fail("the Ogg seed does not load: " + error);
    seed("audio_folder", "tone-ogg", ogg);
    // The start of a real stream, cut off at 4096 bytes, or all of it if it is shorter.
    seed("audio_folder", "ogg-headers", head(ogg, 4096));
#endif
    seed("audio_folder", "empty", std::string_view{});
}

void newsfeedState() {
    auto& news = tjfuzz::make<clNewsManager>("Managers/NewsManager");
    seed("newsfeed_state", "new", fileBytes(news.pDataPath));

    news.pData.pRunCount = 1;
    news.pData.pItunesURL = "https://apps.apple.com/app/id000000001";
    news.pData.pGoogleURL = "https://play.google.com/store/apps/details?id=com.example.other";
    news.pData.pNFNumber = 3;
    news.mSaveData();
    const Bytes resolved = fileBytes(news.pDataPath);
    seed("newsfeed_state", "resolved", resolved);
    // Version 1 files end after the Android address.
    Bytes v1 = head(resolved, resolved.size() - 4);
    // The version number starts at byte 0, so changing that byte and dropping the last four is
    // enough to make the older layout.
    v1[0] = 1;
    seed("newsfeed_state", "version1", v1);
}

// --- the newsfeed picture: a JPEG with the store addresses behind it ---------

void appendBytes(void* context, void* data, int size) {
    // The encoder hands over its output in many pieces, so each is added to the end. The context
    // is the vector whose address jpeg() passes.
    auto* out = static_cast<Bytes*>(context);
    const auto* p = static_cast<const uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}

Bytes jpeg(int w, int h, int channels, int quality) {
    Bytes pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * static_cast<size_t>(channels));
    // A fixed pattern rather than random noise, so the pixels are the same on each run. The cast
    // keeps the low byte: i = 7 gives 259 ^ 1 = 258, stored as 2.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>((i * 37) ^ (i / 7));
    Bytes out;
    if (!stbi_write_jpg_to_func(appendBytes, &out, w, h, channels, pixels.data(), quality)) fail("JPEG encoding");
    return out;
}

// Two addresses, each filled out with spaces to 64 bytes behind a one-byte
// length: 130 bytes, as the server's pictures carry them.
Bytes trailer(const std::string& itunes, const std::string& google) {
    tj::BinaryWriter writer;
    for (std::string url : {itunes, google}) {
        // Also cuts an address longer than 64 characters, without a message. The Play address used
        // below has 63, so it gets one space.
        url.resize(64, ' ');
        writer.writeString(url);
    }
    // 2 x (1 + 64) = 130. A change to the string format or to the manager's constant is noticed
    // here.
    if (writer.bytes().size() != clNewsManager::cTRAILER_SIZE) fail("trailer size");
    return writer.bytes();
}

// The first argument is a copy, so the caller's picture stays as it was and can be used for
// several seeds.
Bytes concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void newsfeedPicture() {
    const Bytes addresses = trailer("https://apps.apple.com/app/id000000001",
                                    "https://play.google.com/store/apps/details?id=com.example.other");
    // The encoder halves the colour resolution at quality 90 or below, so 50 and 95 reach both
    // layouts. The sides of 17 and 9 also leave partly filled blocks at the edges.
    const Bytes small = jpeg(16, 16, 3, 50);       // 4:2:0
    const Bytes fine = jpeg(17, 9, 3, 95);         // 4:4:4
    const Bytes gray = jpeg(8, 24, 1, 75);

    // Used for every check in turn. "frame.png" is then encoded from what the last decode, the
    // gray picture, leaves in it.
    tj::Texture check(1, 1);
    for (const Bytes* j : {&small, &fine, &gray})
        if (!check.loadJpeg(concat(*j, addresses), 2048)) fail("the game refuses a seed JPEG");

    seed("newsfeed_picture", "color420.jpg", concat(small, addresses));
    seed("newsfeed_picture", "color444.jpg", concat(fine, addresses));
    seed("newsfeed_picture", "gray.jpg", concat(gray, addresses));
    seed("newsfeed_picture", "cut.jpg", head(small, small.size() / 2));
    seed("newsfeed_picture", "frame.png", check.encodeToPNG());

    seed("newsfeed_trailer", "picture.jpg", concat(small, addresses));
    // No picture in front: just the 130 bytes the resolver reads from the end of a file.
    seed("newsfeed_trailer", "trailer-only", addresses);
    seed("newsfeed_trailer", "own-store",
         trailer("https://apps.apple.com/app/id000000002", clGameDefs::cRATE_APP_URL_ADR));
    // Shorter than a trailer, so there are no 130 bytes to read.
    seed("newsfeed_trailer", "short", head(addresses, 40));
}

// --- text the player or a script writes --------------------------------------

void scriptedInput() {
    // Between them these cover runs of spaces, tabs, comments, a CRLF ending, a blank line,
    // fractional positions, overlapping touches and two events on one frame.
    const std::vector<std::pair<std::string, std::string>> scripts = {
        {"click", "# Click the middle of the screen.\n60 mouse move 384 512\n60 mouse down 384 512\n"
                  "62 mouse up   384 512\n"},
        {"buttons", "0 mouse down 1.5 2.25 right\n1 mouse up 1.5 2.25 right\n2 mouse down 3 4 middle\n"
                    "3 mouse up 3 4 middle\n"},
        {"fingers", "100 touch down 0 200 300\n101 touch down 1 500 300\n104 touch move 0 210 320\n"
                    "106 touch up   0 210 320\n106 touch cancel 1 500 300\n"},
        {"keys", "5 key escape\n\t7\tkey p  # pause again\n9 focus lost\r\n\n"},
    };
    for (const auto& [name, text] : scripts) {
        const auto parsed = tj::parseScriptedInput(text, name);
        if (!parsed.ok) fail("seed script " + name + " does not parse: " + parsed.error);
        seed("scripted_input", name, text);
    }
    // Frame 3 comes after frame 9. It is not checked here, since the target accepts either a
    // refusal with a message or events in frame order.
    seed("scripted_input", "bad-order", std::string_view("9 mouse down 1 1\n3 mouse up 1 1\n"));
}

// The sv suffix keeps the NULs inside each literal. Literals are split before a digit because
// "\0120" would be read as the octal escape \012 followed by a 0.
void commandLine() {
    using namespace std::string_view_literals;
    // Arguments, each ended by a NUL.
    const std::vector<std::pair<std::string, std::string_view>> lines = {
        {"headless", "--headless\0--frames\0""120\0--dt\0""0.02\0"sv},
        {"equals", "--headless\0--screen=800x600\0--seed=42\0--device=handheld\0"sv},
        {"autoplay", "--headless\0--autoplay=lose\0--save-dir\0save\0--scene\0Menus\0"sv},
        {"window", "--window\0""540x720\0--screenshot\0shot.png\0--frames\0""60\0"sv},
        {"input", "--headless\0--input\0@input\0"sv},
        {"solve", "--solve\0"sv},
        {"help", "-h\0"sv},
        {"unknown", "--headless\0--bogus\0"sv},
        {"missing", "--frames\0--headless\0"sv},
    };
    for (const auto& [name, bytes] : lines) {
        // "@input" is swapped for a real path only by the fuzz target, and the other two are meant
        // to be refused: an option that does not exist and --frames without its number.
        if (name != "input" && name != "unknown" && name != "missing") {
            std::vector<std::string_view> args;
            // Each line has to end in a NUL. Without it find() gives npos, and npos + 1 wraps to
            // 0, so the loop would start over for ever.
            for (size_t start = 0; start < bytes.size();) {
                const size_t end = bytes.find('\0', start);
                args.push_back(bytes.substr(start, end - start));
                start = end + 1;
            }
            if (tj::parseCommandLine(args).action == tj::CommandLineResult::Action::Fail)
                fail("seed command line " + name + " is refused");
        }
        seed("command_line", name, bytes);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: trijump_make_corpus DIR\n");
        return 2;
    }
    gOut = argv[1];
    std::error_code ec;
    // Clears only these folders, so seeds of an earlier run do not linger and anything else in DIR
    // stays. A new target has to be added to the list.
    for (const char* target : {"profile", "records", "sound", "newsfeed_state", "newsfeed_trailer", "newsfeed_picture",
                               "scripted_input", "command_line", "audio_folder"})
        fs::remove_all(gOut / target, ec);

    profiles();
    records();
    sounds();
    audioFolder();
    newsfeedState();
    newsfeedPicture();
    scriptedInput();
    commandLine();
    return gFailures == 0 ? 0 : 1;
}
