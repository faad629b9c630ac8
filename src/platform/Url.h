#pragma once
// Which addresses the game may hand to the system's opener. Only web pages:
// an address from a downloaded file must never launch a local file, a
// script or another program's scheme handler.

#include <string_view>

namespace tj {

// "http://" or "https://" (scheme in any case) followed by at least one
// character, with no white space or control characters anywhere (a real
// address has them percent-encoded).
bool isWebAddress(std::string_view url);

}  // namespace tj
