#pragma once
// CommandLine: the standalone service's options. Values come in three layers: the built-in
// defaults, then the settings file of --config, then the other options given on the command line.

#include <string>
#include <vector>

#include "service/Config.h"

namespace service {

struct CommandLineResult {
    enum class Action { Run, Help, Fail };
    Action action = Action::Run;
    Config config;
    std::string error;  // for Fail
};

class CommandLine {
  public:
    /// `defaults` holds the values used when neither the settings file nor an option sets them.
    static CommandLineResult Parse(const std::vector<std::string>& args, const Config& defaults);
    static std::string Usage();
};

}  // namespace service
