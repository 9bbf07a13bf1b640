#include "feedback/relay_address.h"

#include <cctype>

namespace korven::feedback {
namespace {

std::string lowerCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// 127.a.b.c, four decimal parts of at most three digits, each 0..255.
bool isLoopbackIpv4(const std::string& host) {
    int parts = 0;
    size_t at = 0;
    while (at <= host.size()) {
        size_t end = host.find('.', at);
        if (end == std::string::npos) end = host.size();
        const std::string part = host.substr(at, end - at);
        // Limiting the length before the arithmetic keeps value at 999 or less.
        if (part.empty() || part.size() > 3) return false;
        int value = 0;
        for (const char c : part) {
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
        }
        if (value > 255 || (parts == 0 && value != 127)) return false;
        ++parts;
        at = end + 1;
    }
    return parts == 4;
}

}  // namespace

bool isAcceptedRelayUrl(const std::string& url) {
    const size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos) return false;
    const std::string scheme = lowerCase(url.substr(0, schemeEnd));
    const size_t authorityStart = schemeEnd + 3;
    const size_t authorityEnd = url.find_first_of("/?#", authorityStart);
    const std::string authority =
        url.substr(authorityStart, authorityEnd == std::string::npos ? std::string::npos : authorityEnd - authorityStart);
    // A user part ("a@b") makes the host hard to read for a person: not a relay address.
    if (authority.empty() || authority.find('@') != std::string::npos) return false;
    std::string host;
    // An IPv6 literal contains colons itself, so its host ends at the bracket; the other branch
    // would cut "[::1]:80" down to "[".
    if (authority[0] == '[') {
        const size_t close = authority.find(']');
        if (close == std::string::npos) return false;
        host = authority.substr(0, close + 1);
    } else {
        host = authority.substr(0, authority.find(':'));
    }
    if (host.empty()) return false;
    if (scheme == "https") return true;
    return scheme == "http" && (host == "[::1]" || isLoopbackIpv4(host));
}

}  // namespace korven::feedback
