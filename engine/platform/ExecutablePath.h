#pragma once
// ExecutablePath: where the running program's file is, so an installed program can find the files
// installed beside it (../share/...) whatever the working folder.

#include <filesystem>

namespace engine {

class ExecutablePath {
  public:
    /// The folder holding the running executable (symbolic links resolved); empty when the system
    /// cannot say.
    static std::filesystem::path Folder();
};

}  // namespace engine
