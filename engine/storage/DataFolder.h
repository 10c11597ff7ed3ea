#pragma once
// DataFolder: where the game keeps what the player earns (stored settings, profile files).
// Resolve() picks the folder and creates it: the --data-dir override when given, else
// $XDG_DATA_HOME/ringblade, else $HOME/.local/share/ringblade. An empty or relative XDG_DATA_HOME
// counts as unset. Missing folders are created with mode 0700. Set/Get hold the folder the running
// game uses; Get() resolves the default folder on first use when nothing was set.

#include <filesystem>
#include <optional>

namespace engine {

class DataFolder {
  public:
    /// The data folder for this run, created when missing. Failure to create it is logged; the path is
    /// still returned so callers can report it.
    static std::filesystem::path Resolve(
        const std::optional<std::filesystem::path>& overridePath = std::nullopt);

    /// True when a file can be created in the folder (tried with a probe file, removed at once): the
    /// permission bits alone do not tell, for root or on a read-only mount.
    static bool IsWritable(const std::filesystem::path& folder);

    static void Set(const std::filesystem::path& folder);
    static std::filesystem::path Get();
    /// Forgets the folder given to Set (tests).
    static void Reset();
};

}  // namespace engine
