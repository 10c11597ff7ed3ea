// ringblade-service: the standalone web service a studio runs for many players.

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "service/CommandLine.h"
#include "service/DefaultFolders.h"
#include "service/Service.h"
#include "service/ServiceLog.h"

// Fills in default settings, passes them with the command line to the parser, and runs one service
// until SIGINT or SIGTERM arrives. Help goes to stdout with exit code 0, a rejected command line
// to stderr with 2, and a failed start is logged with 1. The main thread does no work of its own
// while the service runs: it waits for the signal, then stops the service.
int main(int argc, char** argv) {
    service::Config defaults;
    defaults.port = 8080;
    defaults.dbPath = "ringblade-service.db";
    defaults.filesDir = service::DefaultFolders::Files();
    defaults.contentDir = service::DefaultFolders::Content();

    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto parsed = service::CommandLine::Parse(args, defaults);
    using Action = service::CommandLineResult::Action;
    if (parsed.action == Action::Help) {
        std::fputs(service::CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    if (parsed.action == Action::Fail) {
        std::fprintf(stderr, "ringblade-service: %s\n%s", parsed.error.c_str(),
                     service::CommandLine::Usage().c_str());
        return 2;
    }

    // Block the stop signals before the server threads start, so only sigwait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    service::Service svc(parsed.config);
    const auto started = svc.Start();
    if (!started) {
        service::ServiceLog::Error("{}", started.error);
        return 1;
    }
    int signal = 0;
    // A signal that arrived while Start() was running is still pending because it is blocked, so
    // this returns at once.
    sigwait(&stopSignals, &signal);
    service::ServiceLog::Info("stopping on signal {}", signal);
    svc.Stop();
    return 0;
}
