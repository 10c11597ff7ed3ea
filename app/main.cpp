/*
 * Parses the arguments, answers errors, help and version requests itself, and otherwise runs the
 * application and returns its result as the exit code.
 */
#include "app/Application.h"
#include "app/CommandLine.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const app::ParseResult parsed = app::ParseCommandLine(args);
    // Tested first, so a bad argument wins over a help request beside it.
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "ringblade: %s\n%s", parsed.error.c_str(), app::Usage().c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(app::Usage().c_str(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::printf("ringblade %s\n", RINGBLADE_VERSION);
        return 0;
    }
    app::Application application(parsed.options);
    return application.Run();
}
