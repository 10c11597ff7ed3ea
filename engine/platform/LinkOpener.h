#pragma once
// LinkOpener: the one way the program hands an address to the desktop's browser. Only https
// addresses of an allowed host (the host itself or one of its subdomains) are opened; anything else
// (another scheme such as market:// or file://, a host not on the list, white space or control
// characters, credentials in the address) is refused with a log line. The allowed hosts are a
// setting given at start-up. Tests replace the browser with a recorder.

#include <functional>
#include <string>
#include <vector>

namespace engine {

class LinkOpener {
  public:
    /// Replaces the allowed hosts ("play.google.com"); compared without regard to case.
    static void SetAllowedHosts(std::vector<std::string> hosts);
    static const std::vector<std::string>& AllowedHosts();

    /// Whether `url` would be opened; on false `why` says what is wrong with it.
    static bool IsAllowed(const std::string& url, std::string* why = nullptr);
    /// Opens `url` in the browser when it is allowed; false (and a log line) when refused or when the
    /// desktop could not open it.
    static bool Open(const std::string& url);

    /// Replaces the desktop's opener (tests record the addresses); an empty function restores it.
    static void SetOpenerForTests(std::function<bool(const std::string&)> opener);
};

}  // namespace engine
