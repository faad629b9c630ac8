#pragma once
// Places and colours of the development scene ("Dev"), shared with the
// window tests that check its pixels.

#include <glm/glm.hpp>

namespace devscene {

// Places and colours the window tests look up.
inline constexpr float kOrthoSize = 5.12f;
inline constexpr float kFaderAlpha = 0.4f;
inline constexpr glm::vec4 kBackdrop{0.55f, 0.36f, 0.20f, 1.0f};
inline constexpr glm::vec4 kRed{0.9f, 0.1f, 0.1f, 1.0f};
inline constexpr glm::vec4 kBlue{0.1f, 0.2f, 0.9f, 1.0f};
inline constexpr glm::vec4 kYellow{0.95f, 0.85f, 0.1f, 1.0f};
inline constexpr glm::vec4 kGreen{0.1f, 0.75f, 0.2f, 1.0f};
inline constexpr glm::vec4 kMagenta{0.8f, 0.1f, 0.8f, 1.0f};
inline constexpr glm::vec4 kCyan{0.1f, 0.8f, 0.85f, 1.0f};
inline constexpr glm::vec4 kBar{0.2f, 0.2f, 0.25f, 1.0f};

}  // namespace devscene
