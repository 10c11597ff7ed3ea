#pragma once
// InstallLayout: where the game's read-only files are. An installed game keeps them under
// <prefix>/share/ringblade, found from the executable's own folder, so it runs from any working
// folder without a source tree. A game run from its build folder has no such folder beside it and
// uses the source tree's assets and the build's generated sounds.

#include <filesystem>
#include <optional>
#include <string>

namespace app {

class InstallLayout {
  public:
    /// The assets folder: `given` (--assets) when set, else the installed one, else the source tree's.
    static std::filesystem::path Assets(const std::optional<std::string>& given);
    /// The synthesised sounds: the installed ones, else the build's.
    static std::filesystem::path Sounds();

    /// The same choices for an executable in `exeFolder`.
    static std::filesystem::path AssetsFor(const std::optional<std::string>& given,
                                           const std::filesystem::path& exeFolder);
    static std::filesystem::path SoundsFor(const std::filesystem::path& exeFolder);
};

}  // namespace app
