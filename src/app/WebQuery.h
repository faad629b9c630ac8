#pragma once
// The page address's query as command-line options, for tests and players
// in the browser: "?autoplay=win&seed=1" runs as --autoplay=win --seed=1.
// Only the options that make sense in a page are taken; the others, and
// anything not a plain name, are left out and listed in `ignored`. The
// page's own flags (?probe: report what the game shows to the page) are
// no options: they are read with pageFlag().

#include <string>
#include <string_view>
#include <vector>

namespace tj {

// `search` as location.search gives it, with or without the leading '?'.
std::vector<std::string> queryToArguments(std::string_view search, std::vector<std::string>* ignored = nullptr);
// Whether the query holds the page flag `name` (given bare or with a value).
bool pageFlag(std::string_view search, std::string_view name);

}  // namespace tj
