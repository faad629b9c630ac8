/*
 * Cuts a page's query at '&' and '=' and sorts the pieces: a known option with a plain value
 * becomes an argument, a page flag is passed over, and the rest goes to `ignored`. Nothing is
 * percent-decoded. Both public functions split through eachPair, so they agree on what a name is.
 */
#include "app/WebQuery.h"

#include <array>

namespace tj {

namespace {

constexpr std::array<std::string_view, 3> kPageOptions = {"autoplay", "seed", "device"};
constexpr std::array<std::string_view, 1> kPageFlags = {"probe"};

// Empty pairs, as in "a&&b", are skipped. The name ends at the first '=', so "seed=1=2" has the
// name "seed".
template <class Each>
void eachPair(std::string_view search, Each&& each) {
    if (!search.empty() && search.front() == '?') search.remove_prefix(1);
    while (!search.empty()) {
        const size_t amp = search.find('&');
        const std::string_view pair = search.substr(0, amp);
        search = amp == std::string_view::npos ? std::string_view{} : search.substr(amp + 1);
        if (!pair.empty()) each(pair, pair.substr(0, pair.find('=')));
    }
}

bool listed(std::string_view name, const auto& names) {
    for (std::string_view n : names)
        if (n == name) return true;
    return false;
}

// An empty text passes, which lets a bare "autoplay" through.
bool plain(std::string_view text) {
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            return false;
    return true;
}

}  // namespace

std::vector<std::string> queryToArguments(std::string_view search, std::vector<std::string>* ignored) {
    std::vector<std::string> args;
    eachPair(search, [&](std::string_view pair, std::string_view name) {
        if (listed(name, kPageFlags)) return;
        const size_t eq = pair.find('=');
        const std::string_view value = eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1);
        if (!listed(name, kPageOptions) || !plain(value)) {
            if (ignored) ignored->emplace_back(pair);
            return;
        }
        std::string arg = "--" + std::string(name);
        // Bare "autoplay" gives "--autoplay", but "seed=" keeps its sign and gives "--seed=".
        if (eq != std::string_view::npos) arg += "=" + std::string(value);
        args.push_back(std::move(arg));
    });
    return args;
}

bool pageFlag(std::string_view search, std::string_view name) {
    bool found = false;
    eachPair(search, [&](std::string_view, std::string_view n) { found = found || n == name; });
    return found;
}

}  // namespace tj
