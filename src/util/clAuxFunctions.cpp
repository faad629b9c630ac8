#include "util/clAuxFunctions.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "core/clGameData.h"
#include "platform/Application.h"
#include "platform/Guid.h"
#include "platform/NumberFormat.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/World.h"

namespace {

constexpr float cRAD_TO_DEG = 57.29578f;

// Bytes of the UTF-8 character starting at s[i]. A malformed or cut-off
// sequence counts as one byte, so every byte belongs to exactly one character.
size_t utf8CharLength(const std::string& s, size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    size_t length = 1;
    if (lead >= 0xf0 && lead <= 0xf4) length = 4;
    else if (lead >= 0xe0) length = lead <= 0xef ? 3 : 1;
    else if (lead >= 0xc2) length = 2;
    if (i + length > s.size()) return 1;
    for (size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) return 1;
    return length;
}

// The locale name the device reported ("pt" + "BR" -> "pt_BR.UTF-8"), or
// empty when it reported none. Only letters pass, so the name is one the
// C++ library parses as a locale name and nothing else.
std::string deviceLocaleName() {
    const std::string& language = clGameData::pLocalization.pLanguage;
    const std::string& country = clGameData::pLocalization.pCountry;
    auto letters = [](const std::string& text) {
        return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
            return std::isalpha(static_cast<unsigned char>(c)) != 0;
        });
    };
    if (!letters(language)) return {};
    std::string name;
    for (char c : language) name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (letters(country)) {
        name += '_';
        for (char c : country) name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return name + ".UTF-8";
}

// The grouping of the locale the player reads numbers in. The score is
// formatted every frame, so the last locale's grouping is kept.
const tj::NumberGrouping& playerGrouping() {
    static std::string cachedName;
    static tj::NumberGrouping cached;
    const std::string name = deviceLocaleName();
    if (name.empty()) return tj::userNumberGrouping();
    if (name != cachedName) {
        cached = tj::numberGroupingForLocale(name.c_str());
        cachedName = name;
    }
    return cached;
}

void setLayerTree(tj::SceneObject& aObject, int aLayer) {
    aObject.setLayer(aLayer);
    for (tj::SceneObject* child : aObject.children()) setLayerTree(*child, aLayer);
}

// Callers append bare file names. An unset folder means the working folder,
// never the root of the file system.
std::string asFolder(const std::string& path) {
    if (path.empty()) return "./";
    if (path.back() == '/') return path;
    return path + "/";
}

}  // namespace

std::string clAuxFunctions::mGetApplicationSavePath() {
    const tj::Application& app = tj::world().application();
    switch (app.platform) {
        case tj::PlatformKind::Android:
        case tj::PlatformKind::IPhonePlayer:
            return asFolder(app.persistentDataPath);
        case tj::PlatformKind::WindowsEditor: {
            // The editor's data folder sits inside the project; the files go
            // beside it, in the project folder.
            const size_t slash = app.dataPath.find_last_of('/');
            return asFolder(slash == std::string::npos ? app.dataPath : app.dataPath.substr(0, slash));
        }
        case tj::PlatformKind::Other:
            break;
    }
    // The per-user data folder the application set up (and created).
    return asFolder(app.persistentDataPath);
}

bool clAuxFunctions::mIsMobile() {
    const tj::Application& app = tj::world().application();
    if (app.isEditor) return false;
    return app.platform == tj::PlatformKind::IPhonePlayer || app.platform == tj::PlatformKind::Android;
}

bool clAuxFunctions::mIsApproximately(float aValueA, float aValueB, float aTolerance) {
    return std::fabs(aValueA - aValueB) < aTolerance;
}

float clAuxFunctions::mAngleSigned(const glm::vec3& v1, const glm::vec3& v2, const glm::vec3& n) {
    return std::atan2(glm::dot(n, glm::cross(v1, v2)), glm::dot(v1, v2)) * cRAD_TO_DEG;
}

float clAuxFunctions::mGetSignedAngleOn2DPlane(const glm::quat& aRotationA, const glm::quat& aRotationB) {
    const glm::vec3 forward(0.0f, 0.0f, 1.0f);
    const glm::vec3 fA = aRotationA * forward;
    const glm::vec3 fB = aRotationB * forward;
    const float headingA = std::atan2(fA.x, fA.z) * cRAD_TO_DEG;
    const float headingB = std::atan2(fB.x, fB.z) * cRAD_TO_DEG;
    float d = headingB - headingA;
    d = std::clamp(d - std::floor(d / 360.0f) * 360.0f, 0.0f, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}

bool clAuxFunctions::mRaycast(const glm::vec3& aPosition, float aDistance, const glm::vec3& aDirection,
                              int aLayerMask, bool aDraw) {
    // There is no development view to draw the ray in.
    (void)aDraw;
    // The query normalises the direction itself and answers no hit for a
    // zero one.
    return tj::world().physics().raycast(aPosition, aDirection, aDistance, aLayerMask).has_value();
}

std::string clAuxFunctions::mFormatValue(int aValue) { return tj::formatGrouped(aValue, playerGrouping()); }

std::string clAuxFunctions::mFormatValue(int aValue, int aNumDigits) {
    return tj::formatZeroPadded(aValue, aNumDigits == 2 ? 2 : 3);
}

std::string clAuxFunctions::mBoxStringAtCharCount(int aCharCount, const std::string& aString) {
    std::string result;
    result.reserve(aString.size() + aString.size() / 8 + 1);
    size_t start = 0;
    while (true) {
        const size_t end = std::min(aString.find('\n', start), aString.size());
        int count = 0;
        for (size_t i = start; i < end;) {
            const size_t length = utf8CharLength(aString, i);
            result.append(aString, i, length);
            const bool space = aString[i] == ' ';
            i += length;
            ++count;
            if (count >= aCharCount - 1 && space && i < end) {
                result += '\n';
                count = 0;
            }
        }
        result += '\n';
        if (end == aString.size()) break;
        start = end + 1;
    }
    return result;
}

std::chrono::seconds clAuxFunctions::mAvaliateTime24h(const tj::DateTime& aStartDate, int aOffset) {
    const auto running = static_cast<int64_t>(std::floor(tj::world().time().realtimeSinceStartup));
    const tj::DateTime now = tj::Clock::addSeconds(aStartDate, running - aOffset);
    const tj::DateTime end =
        tj::Clock::addSeconds(tj::Clock::make(aStartDate.year, aStartDate.month, aStartDate.day), 86400);
    if (now.month != aStartDate.month || now.day != aStartDate.day) return std::chrono::seconds(0);
    return std::chrono::seconds(tj::Clock::secondsBetween(now, end));
}

void clAuxFunctions::mSetLayerRecursively(tj::SceneObject& aObject, const std::string& aLayerName) {
    setLayerTree(aObject, aObject.world().layerFromName(aLayerName));
}

std::string clAuxFunctions::mGetUniqueIdentifier() { return tj::Guid::newGuid().toString(); }

std::string clAuxFunctions::mReverseString(const std::string& aString) {
    // Whole characters: reversing the bytes (or UTF-16 halves) of a
    // multi-byte character would leave text that is no longer valid.
    std::string result(aString.size(), '\0');
    size_t out = aString.size();
    for (size_t i = 0; i < aString.size();) {
        const size_t length = utf8CharLength(aString, i);
        out -= length;
        std::copy_n(aString.begin() + static_cast<std::ptrdiff_t>(i), length,
                    result.begin() + static_cast<std::ptrdiff_t>(out));
        i += length;
    }
    return result;
}

void clAuxFunctions::mSetTextureOnSpriteRenderer(const tj::TextureRef& tex, tj::SpriteRenderer& spRenderer) {
    tj::MaterialPropertyBlock block;
    block.setTexture("_MainTex", tex);
    spRenderer.setPropertyBlock(block);
}
