/*
 * Turns the argument list into a Config, a call for help or an error text. Parse first collects
 * the options in Overrides and merges them only after its loop, since the settings file has to be
 * loaded before the options that override it. That way --config may stand before or after the
 * others. Only the port is range-checked here; the merged Config is returned without a call to
 * Validate.
 */
#include "service/CommandLine.h"

#include <optional>

#include "service/TextRules.h"

namespace service {
namespace {

// An empty optional means the option was not given, so --port 0 still counts as a choice and
// replaces a port from the file.
struct Overrides {
    std::optional<std::string> bind, db, files, config;
    std::optional<int> port;
};

}  // namespace

std::string CommandLine::Usage() {
    return "usage: ringblade-service [options]\n"
           "  --bind ADDR     address to listen on (default 127.0.0.1)\n"
           "  --port N        port to listen on, 0 = any free port (default 8080)\n"
           "  --db DATABASE   SQLite database file (created when missing), or a\n"
           "                  postgresql://user@host:port/name URL (password: see service/README.md)\n"
           "  --files DIR     folder served under /files/\n"
           "  --config FILE   JSON settings file (see service/README.md)\n"
           "  --help          print this text\n";
}

CommandLineResult CommandLine::Parse(const std::vector<std::string>& args, const Config& defaults) {
    CommandLineResult result;
    const auto fail = [&](std::string error) {
        result.action = CommandLineResult::Action::Fail;
        result.error = std::move(error);
        return result;
    };
    Overrides given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            result.action = CommandLineResult::Action::Help;
            return result;
        }
        // Stays null for --port alone, whose value has to be parsed as a number instead of stored
        // as text.
        std::optional<std::string>* target = nullptr;
        if (arg == "--bind")
            target = &given.bind;
        else if (arg == "--db")
            target = &given.db;
        else if (arg == "--files")
            target = &given.files;
        else if (arg == "--config")
            target = &given.config;
        else if (arg != "--port")
            return fail("unknown option " + arg);
        if (i + 1 >= args.size() || args[i + 1].empty())
            return fail("option " + arg + " needs a value");
        // Stepping i past the value keeps it from being read as an option; a repeated option
        // overwrites the earlier value.
        const std::string& value = args[++i];
        if (target != nullptr) {
            *target = value;
            continue;
        }
        const auto port = TextRules::ParseInteger(value, 0, 65535);
        if (!port)
            return fail("--port needs a number 0..65535");
        given.port = static_cast<int>(*port);
    }

    result.config = defaults;
    if (given.config && !result.config.LoadFile(*given.config, result.error))
        return fail(result.error);
    if (given.bind)
        result.config.bindAddress = *given.bind;
    if (given.port)
        result.config.port = *given.port;
    if (given.db)
        result.config.dbPath = *given.db;
    if (given.files)
        result.config.filesDir = *given.files;
    return result;
}

}  // namespace service
