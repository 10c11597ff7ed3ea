/*
 * Decides whether an address may leave the program and, if so, hands it to the desktop. Open runs
 * IsAllowed first and reaches the replaceable opener or SDL only after it passes, so a recorder
 * sees accepted addresses alone. The host list and the opener share one static state that takes no
 * lock. Hosts are lowercased when stored, which lets the check compare plain strings, and an empty
 * list refuses every address.
 */
#include "engine/platform/LinkOpener.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <utility>

namespace engine {

namespace {

struct OpenerState {
    std::vector<std::string> hosts;
    std::function<bool(const std::string&)> opener;
};

OpenerState& State() {
    static OpenerState state;
    return state;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool HostCharacter(char c) {
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) != 0 || c == '-' || c == '.';
}

// Gives each failed check a one-line exit; why may be null when the caller only wants the answer.
bool Refuse(std::string* why, const char* reason) {
    if (why)
        *why = reason;
    return false;
}

}  // namespace

void LinkOpener::SetAllowedHosts(std::vector<std::string> hosts) {
    for (std::string& host : hosts)
        host = Lower(std::move(host));
    State().hosts = std::move(hosts);
}

const std::vector<std::string>& LinkOpener::AllowedHosts() {
    return State().hosts;
}

bool LinkOpener::IsAllowed(const std::string& url, std::string* why) {
    static constexpr std::string_view kScheme = "https://";
    if (url.size() <= kScheme.size() || Lower(url.substr(0, kScheme.size())) != kScheme)
        return Refuse(why, "not an https address");
    for (const char c : url) {
        const auto u = static_cast<unsigned char>(c);
        // Tested as unsigned, bytes from 0x80 up do not turn negative and fall under 0x20, so
        // UTF-8 in a path passes.
        if (u <= 0x20 || u == 0x7f)
            return Refuse(why, "white space or a control character in the address");
    }
    const std::size_t hostStart = kScheme.size();
    // The host part ends at the first slash, question mark or hash, so an allowed name further
    // along cannot count as the host.
    const std::size_t hostEnd = url.find_first_of("/?#", hostStart);
    const std::string authority =
        url.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
    if (authority.find('@') != std::string::npos)
        return Refuse(why, "credentials in the address");
    std::string host = authority;
    if (const std::size_t colon = host.find(':'); colon != std::string::npos) {
        const std::string port = host.substr(colon + 1);
        if (port.empty() ||
            !std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
            return Refuse(why, "a malformed port");
        // Only the name is compared with the list: "site.test:443" becomes "site.test", so any
        // numeric port is accepted.
        host.resize(colon);
    }
    host = Lower(host);
    if (host.empty() || !std::all_of(host.begin(), host.end(), HostCharacter) || host.front() == '.' ||
        host.back() == '.')
        return Refuse(why, "a malformed host");
    for (const std::string& allowed : State().hosts) {
        if (host == allowed)
            return true;
        if (host.size() > allowed.size() + 1 && host.ends_with(allowed) &&
            host[host.size() - allowed.size() - 1] == '.')
            return true;
    }
    return Refuse(why, "a host not on the allowed list");
}

bool LinkOpener::Open(const std::string& url) {
    std::string why;
    if (!IsAllowed(url, &why)) {
        Log::Warning("Link refused ({}): {}", why, url.substr(0, 200));
        return false;
    }
    if (const auto& opener = State().opener)
        return opener(url);
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning("Cannot open the link {}: {}", url, SDL_GetError());
        return false;
    }
    return true;
}

void LinkOpener::SetOpenerForTests(std::function<bool(const std::string&)> opener) {
    State().opener = std::move(opener);
}

}  // namespace engine
