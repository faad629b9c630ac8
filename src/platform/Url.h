#pragma once
// Which addresses the game may hand to the system's opener. Only web pages:
// an address from a downloaded file must never launch a local file, a
// script or another program's scheme handler.

#include <string_view>

namespace tj {

// "http://" or "https://" (scheme in any case) followed by a host (the part
// before the first "/", "?" or "#", less any "user@" and ":port", is not
// empty), with no white space, no control characters (C0, DEL or C1), no
// invalid UTF-8 and no backslash (parsers disagree on where it ends the
// host) anywhere: a real address has them percent-encoded.
bool isWebAddress(std::string_view url);

}  // namespace tj
