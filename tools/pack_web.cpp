// Packs a native build's assets folder for the web page, whose first visit
// downloads all of it: the art at the resolution phones show (0.75 of the
// drawn size: 1.5 times the design's, as wide as a 1170-pixel phone ever
// shows it), pictures without transparency as JPEG, and the sounds and
// music as Ogg Vorbis. The game's loader takes either form of each
// (platform/Resources.h), so nothing in the game changes. Other files are
// copied as they are.
//
// Usage: trijump_pack_web <assets dir> <output dir> [--scale S]
//          [--jpeg-quality Q] [--vorbis-quality Q] [--report]
//
// The output's Textures/, Sounds/ and Musics/ are written anew each run.
// Built without libvorbis, the sounds stay WAV.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/Audio.h"
#include "platform/Files.h"

#include "platform/StbWarningsOff.h"
// Static: the game's own copies of stb live in the platform library.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include "stb_image.h"
#define STB_IMAGE_RESIZE_STATIC
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include "stb_image_resize.h"
#include "png_zlib.h"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"
#include "platform/StbWarningsOn.h"

#if TRIJUMP_PACK_VORBIS
#include "vorbis_encode.h"
#endif

namespace {

namespace fs = std::filesystem;

struct Settings {
    float scale = 0.75f;
    int jpegQuality = 90;
    float vorbisQuality = 0.3f;
    bool report = false;
};

struct Totals {
    uintmax_t in = 0, out = 0;
    int failures = 0;
};

void fail(Totals& totals, const std::string& what) {
    std::fprintf(stderr, "trijump_pack_web: %s\n", what.c_str());
    ++totals.failures;
}

void reportFile(const Settings& s, Totals& totals, const fs::path& from, const fs::path& to) {
    std::error_code ec;
    const uintmax_t in = fs::file_size(from, ec), out = fs::file_size(to, ec);
    totals.in += in;
    totals.out += out;
    if (s.report)
        std::printf("%-40s %9ju -> %9ju  %s\n", from.filename().string().c_str(), in, out,
                    to.filename().string().c_str());
}

bool opaque(const std::vector<uint8_t>& rgba) {
    for (size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255) return false;
    return true;
}

// A picture scaled down, JPEG when nothing in it is see-through.
void packPicture(const Settings& s, Totals& totals, const fs::path& from, const fs::path& outDir) {
    int w = 0, h = 0, n = 0;
    unsigned char* decoded = stbi_load(from.string().c_str(), &w, &h, &n, 4);
    if (!decoded) return fail(totals, "cannot read " + from.string());
    std::vector<uint8_t> rgba(decoded, decoded + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(decoded);

    const int ow = std::max(1, static_cast<int>(std::lround(static_cast<float>(w) * s.scale)));
    const int oh = std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * s.scale)));
    const bool solid = opaque(rgba);
    const int channels = solid ? 3 : 4;
    if (solid) {
        size_t k = 0;
        for (size_t i = 0; i < rgba.size(); i += 4)
            for (size_t c = 0; c < 3; ++c) rgba[k++] = rgba[i + c];
        rgba.resize(k);
    }
    std::vector<uint8_t> scaled(static_cast<size_t>(ow) * static_cast<size_t>(oh) * static_cast<size_t>(channels));
    if (ow == w && oh == h) {
        scaled = rgba;
    } else if (!stbir_resize_uint8_srgb(rgba.data(), w, h, 0, scaled.data(), ow, oh, 0, channels,
                                        solid ? STBIR_ALPHA_CHANNEL_NONE : 3, 0)) {
        return fail(totals, "cannot scale " + from.string());
    }
    const fs::path to = outDir / (from.stem().string() + (solid ? ".jpg" : ".png"));
    const bool written = solid ? stbi_write_jpg(to.string().c_str(), ow, oh, 3, scaled.data(), s.jpegQuality) != 0
                               : stbi_write_png(to.string().c_str(), ow, oh, 4, scaled.data(), ow * 4) != 0;
    if (!written) return fail(totals, "cannot write " + to.string());
    reportFile(s, totals, from, to);
}

void copyFile(const Settings& s, Totals& totals, const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) return fail(totals, "cannot copy " + from.string() + ": " + ec.message());
    reportFile(s, totals, from, to);
}

// A sound as Ogg Vorbis, read by the game's own WAV reader.
void packSound(const Settings& s, Totals& totals, const fs::path& from, const fs::path& outDir) {
#if TRIJUMP_PACK_VORBIS
    std::string error = "cannot read the file";
    std::shared_ptr<tj::AudioClip> clip;
    if (auto bytes = tj::Files::readAllBytes(from.string())) clip = tj::AudioClip::fromWav(*bytes, "", error);
    if (!clip) return fail(totals, from.string() + ": " + error);
    const std::vector<uint8_t> ogg =
        tj::pack::encodeVorbis(clip->floatSamples(), clip->channels, tj::AudioClip::kSampleRate, s.vorbisQuality);
    if (ogg.empty()) return fail(totals, "the encoder refused " + from.string());
    const fs::path to = outDir / (from.stem().string() + ".ogg");
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(ogg.data()), static_cast<std::streamsize>(ogg.size()));
    if (!out.flush()) return fail(totals, "cannot write " + to.string());
    out.close();
    reportFile(s, totals, from, to);
#else
    copyFile(s, totals, from, outDir / from.filename());
#endif
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: trijump_pack_web <assets dir> <output dir> [--scale S] [--jpeg-quality Q] "
                     "[--vorbis-quality Q] [--report]\n");
        return 2;
    }
    const fs::path in = argv[1], out = argv[2];
    Settings s;
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool more = i + 1 < argc;
        if (arg == "--scale" && more) s.scale = std::strtof(argv[++i], nullptr);
        else if (arg == "--jpeg-quality" && more) s.jpegQuality = std::atoi(argv[++i]);
        else if (arg == "--vorbis-quality" && more) s.vorbisQuality = std::strtof(argv[++i], nullptr);
        else if (arg == "--report") s.report = true;
        else {
            std::fprintf(stderr, "trijump_pack_web: unknown argument %s\n", arg.c_str());
            return 2;
        }
    }
    if (!(s.scale > 0.0f && s.scale <= 1.0f) || s.jpegQuality < 1 || s.jpegQuality > 100) {
        std::fprintf(stderr, "trijump_pack_web: --scale takes 0 to 1, --jpeg-quality 1 to 100\n");
        return 2;
    }

    Totals totals;
    std::error_code ec;
    if (!fs::is_directory(in, ec)) {
        std::fprintf(stderr, "trijump_pack_web: no assets folder %s\n", in.string().c_str());
        return 1;
    }
    // Written anew: a picture that turned from PNG to JPEG leaves no old copy.
    for (const char* folder : {"Textures", "Sounds", "Musics"}) fs::remove_all(out / folder, ec);

    for (auto it = fs::recursive_directory_iterator(in, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        const fs::path& from = it->path();
        const fs::path relative = fs::relative(from, in);
        const fs::path outDir = out / relative.parent_path();
        fs::create_directories(outDir, ec);
        if (ec) {
            fail(totals, "cannot create " + outDir.string() + ": " + ec.message());
            ec.clear();
            continue;
        }
        const std::string top = relative.begin()->string();
        if (top == "Textures" && from.extension() == ".png") packPicture(s, totals, from, outDir);
        else if ((top == "Sounds" || top == "Musics") && from.extension() == ".wav") packSound(s, totals, from, outDir);
        else copyFile(s, totals, from, outDir / from.filename());
    }
    if (ec) fail(totals, "cannot list " + in.string() + ": " + ec.message());
    if (s.report) std::printf("%-40s %9ju -> %9ju\n", "total", totals.in, totals.out);
    return totals.failures == 0 ? 0 : 1;
}
