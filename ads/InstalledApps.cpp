/*
 * Answers whether a game is installed by looking for its desktop entry in each applications
 * folder, and remembers the answer by package id. The folders come from the environment unless an
 * override is set, and whatever changes the override also clears the answers, which would
 * otherwise describe the old folders.
 */
#include "ads/InstalledApps.h"

#include "ads/PlainName.h"
#include "engine/core/Log.h"

#include <cstdlib>
#include <string_view>
#include <system_error>

namespace Zanth::OwnAd {
namespace {

// A variable that is set but empty counts as unset, as the XDG base directory rules require.
std::string EnvOr(const char* name, std::string fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::string(value) : std::move(fallback);
}

}  // namespace

std::map<std::string, bool>& InstalledApps::cache() {
    static std::map<std::string, bool> answers;
    return answers;
}

std::optional<std::vector<std::filesystem::path>>& InstalledApps::foldersOverride() {
    static std::optional<std::vector<std::filesystem::path>> folders;
    return folders;
}

std::vector<std::filesystem::path> InstalledApps::ApplicationFolders() {
    if (foldersOverride())
        return *foldersOverride();
    std::vector<std::filesystem::path> folders;
    const std::string home = EnvOr("HOME", "");
    // Without HOME and XDG_DATA_HOME the result is empty, and the user folder is left out.
    const std::string dataHome =
        EnvOr("XDG_DATA_HOME", home.empty() ? std::string() : home + "/.local/share");
    if (!dataHome.empty())
        folders.emplace_back(std::filesystem::path(dataHome) / "applications");
    const std::string dataDirs = EnvOr("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
    std::string_view rest = dataDirs;
    // Splits at colons and skips empty parts: "/a::/b" gives /a/applications and /b/applications.
    // After the last part there is no colon, so rest becomes empty and the loop ends.
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string_view dir = rest.substr(0, colon);
        if (!dir.empty())
            folders.emplace_back(std::filesystem::path(std::string(dir)) / "applications");
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return folders;
}

bool InstalledApps::IsInstallApp(const std::string& packageAndroidName, const std::string& packageIOSName) {
    auto& answers = cache();
    for (const std::string* name : {&packageAndroidName, &packageIOSName}) {
        if (const auto it = answers.find(*name); !name->empty() && it != answers.end())
            return it->second;
    }
    if (packageAndroidName.empty())
        return false;  // a game without a package id is not installed anywhere
    // Checked before the id becomes part of a path, so a server-supplied id cannot lead outside
    // the folders.
    if (!IsPlainName(packageAndroidName)) {
        engine::Log::Error("Find Install App error package id \"{}\" is not a plain name",
                           packageAndroidName);
        return false;
    }
    bool installed = false;
    for (const auto& folder : ApplicationFolders()) {
        // The error_code overload does not throw; a folder that is missing or unreadable counts as
        // not holding the entry.
        std::error_code ec;
        if (std::filesystem::is_regular_file(folder / (packageAndroidName + ".desktop"), ec)) {
            installed = true;
            break;
        }
    }
    // A "no" is kept too, so a game installed during the run is noticed only after a restart or a
    // reset.
    answers[packageAndroidName] = installed;
    return installed;
}

void InstalledApps::SetFoldersForTests(std::optional<std::vector<std::filesystem::path>> folders) {
    foldersOverride() = std::move(folders);
    cache().clear();
}

void InstalledApps::ResetForTests() {
    foldersOverride().reset();
    cache().clear();
}

}  // namespace Zanth::OwnAd
