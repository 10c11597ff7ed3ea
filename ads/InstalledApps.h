#pragma once
// InstalledApps: whether one of the maker's other games is installed on this desktop, so the widget
// does not advertise it. A game counts as installed when a desktop entry named after its package id
// ("<id>.desktop") lies in one of the XDG applications folders ($XDG_DATA_HOME/applications, then
// each of $XDG_DATA_DIRS/applications). Answers are kept for the run. Package ids come from the
// server, so only plain names are looked up; any other is answered false with a log line.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Zanth::OwnAd {

class InstalledApps {
  public:
    /// The second name (the other platform's id) is not used on the desktop.
    static bool IsInstallApp(const std::string& packageAndroidName, const std::string& packageIOSName);
    /// The applications folders looked in, in order.
    static std::vector<std::filesystem::path> ApplicationFolders();
    /// Replaces the folders looked in (tests); nothing restores the XDG folders. Clears the answers.
    static void SetFoldersForTests(std::optional<std::vector<std::filesystem::path>> folders);
    static void ResetForTests();

  private:
    static std::map<std::string, bool>& cache();
    static std::optional<std::vector<std::filesystem::path>>& foldersOverride();
};

}  // namespace Zanth::OwnAd
