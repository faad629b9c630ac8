#include "app/WebQuery.h"

#include <array>

namespace tj {

namespace {

constexpr std::array<std::string_view, 3> kPageOptions = {"autoplay", "seed", "device"};

bool plain(std::string_view text) {
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            return false;
    return true;
}

}  // namespace

std::vector<std::string> queryToArguments(std::string_view search, std::vector<std::string>* ignored) {
    if (!search.empty() && search.front() == '?') search.remove_prefix(1);
    std::vector<std::string> args;
    while (!search.empty()) {
        const size_t amp = search.find('&');
        const std::string_view pair = search.substr(0, amp);
        search = amp == std::string_view::npos ? std::string_view{} : search.substr(amp + 1);
        if (pair.empty()) continue;
        const size_t eq = pair.find('=');
        const std::string_view name = pair.substr(0, eq);
        const std::string_view value = eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1);
        bool known = false;
        for (std::string_view option : kPageOptions) known = known || option == name;
        if (!known || !plain(value)) {
            if (ignored) ignored->emplace_back(pair);
            continue;
        }
        std::string arg = "--" + std::string(name);
        if (eq != std::string_view::npos) arg += "=" + std::string(value);
        args.push_back(std::move(arg));
    }
    return args;
}

}  // namespace tj
