#pragma once
// DefaultFolders: the content and files folders a service uses unless told otherwise. An installed
// program (the standalone service or the game embedding it) finds them under
// <prefix>/share/ringblade/service, from its own executable's folder; a program run from the build
// folder uses the source tree's content and the build's generated files.

#include <filesystem>
#include <string>

namespace service {

class DefaultFolders {
  public:
    static std::string Content();
    static std::string Files();

    /// The same choices for an executable in `exeFolder`.
    static std::string ContentFor(const std::filesystem::path& exeFolder);
    static std::string FilesFor(const std::filesystem::path& exeFolder);
};

}  // namespace service
