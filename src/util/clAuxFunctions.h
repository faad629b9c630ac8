#pragma once
// Stateless helpers shared by the game's scripts: platform questions, float
// comparison, angles, a ray cast, number formatting, word wrapping at a
// character count, the day-end countdown, layers over a hierarchy, unique
// identifiers, string reversal, a texture on a sprite, and the rule for the
// folder that holds every file the game writes.

#include <chrono>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/Clock.h"
#include "platform/Texture.h"

namespace tj {
class SceneObject;
class SpriteRenderer;
}  // namespace tj

class clAuxFunctions {
public:
    clAuxFunctions() = delete;

    // False in the development editor; true on iOS and Android.
    static bool mIsMobile();
    // |a - b| strictly below the tolerance (so a tolerance of 0 never holds).
    static bool mIsApproximately(float aValueA, float aValueB, float aTolerance);

    // Degrees from v1 to v2 about the axis n, signed.
    static float mAngleSigned(const glm::vec3& v1, const glm::vec3& v2, const glm::vec3& n);
    // Degrees of the turn from A's heading to B's in the x-z plane, in
    // (-180, 180].
    static float mGetSignedAngleOn2DPlane(const glm::quat& aRotationA, const glm::quat& aRotationB);
    // Whether a ray from aPosition along aDirection hits a box collider on
    // the layers of aLayerMask within aDistance.
    static bool mRaycast(const glm::vec3& aPosition, float aDistance, const glm::vec3& aDirection, int aLayerMask,
                         bool aDraw);

    // Digit groups with the separator of the player's locale (the device
    // locale when known, else the environment's), English when unknown:
    // 1234567 -> "1,234,567".
    static std::string mFormatValue(int aValue);
    // Zero-filled to two digits when aNumDigits is 2, to three otherwise.
    static std::string mFormatValue(int aValue, int aNumDigits);

    // Breaks each line at the first space at or after its
    // (aCharCount - 1)th character; every input line ends with a line feed.
    static std::string mBoxStringAtCharCount(int aCharCount, const std::string& aString);

    // Time left in aStartDate's day, "now" being aStartDate plus the whole
    // seconds since start-up minus aOffset; zero once the day has changed.
    static std::chrono::seconds mAvaliateTime24h(const tj::DateTime& aStartDate, int aOffset);

    // A blocking GET to a well-known page: true for status 200 to 298, false
    // for anything else or any failure (see clNetworkProbe).
    static bool mIsNetworkAvailable();

    // Gives the layer named aLayerName to aObject and every object below it,
    // inactive ones included.
    static void mSetLayerRecursively(tj::SceneObject& aObject, const std::string& aLayerName);

    // A new random GUID: 36 characters, lowercase hex in 8-4-4-4-12 groups.
    static std::string mGetUniqueIdentifier();

    // The characters in reverse order; multi-byte characters stay whole.
    static std::string mReverseString(const std::string& aString);

    // Draws the sprite with tex through a fresh property block ("_MainTex"),
    // replacing any block it had.
    static void mSetTextureOnSpriteRenderer(const tj::TextureRef& tex, tj::SpriteRenderer& spRenderer);

    // The folder of the game's files, ending in "/" so that callers can
    // append a bare file name.
    static std::string mGetApplicationSavePath();
};
