/*
 * Turns the argument list into an Options value, or into an error text for the first argument it
 * cannot accept. ParseCommandLine walks the list once; options with a value fetch it through a
 * local helper that also moves the loop past it. Parsing stops at the first error with the options
 * half filled, so a caller has to look at error before using them. Combinations that a simulation
 * refuses are checked only after the walk.
 */
#include "app/CommandLine.h"

#include "engine/core/Log.h"

#include <charconv>

namespace app {
namespace {

// Accepts text only when all of it is one number in the range of T. "12x" fails because reading
// stops before the end, and so do empty text, a leading space, a plus sign and, for the unsigned
// seed, a minus sign.
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

std::string Usage() {
    return "Usage: ringblade [options]\n"
           "  --help               show this help and exit\n"
           "  --version            print the version and exit\n"
           "  --headless           run without a window or sound\n"
           "  --fullscreen         play fullscreen (remembered for the next runs)\n"
           "  --windowed           play in a window (remembered for the next runs)\n"
           "  --data-dir DIR       folder for stored settings and caches\n"
           "                       (default $XDG_DATA_HOME/ringblade or ~/.local/share/ringblade)\n"
           "  --assets DIR         folder of the game's assets\n"
           "  --seed N             seed of the random generator (repeatable runs)\n"
           "  --frames N           quit after N frames\n"
           "  --screenshot FILE    with --frames: save the last frame as a PNG\n"
           "  --start MODE         start a match at once: ffa, teams or tag\n"
           "  --demo               show the engine demo scene\n"
           "  --log-level LEVEL    trace, debug, info, warning, error or off (default info)\n"
           "\n"
           "Usage: ringblade sim [--mode ffa|teams|tag] [--matches N] [--seed N] [--json] [--balance]\n"
           "                     [--data-dir DIR] [--assets DIR] [--log-level LEVEL]\n"
           "  plays N whole matches headless, the player steered by an autopilot, and prints one\n"
           "  line per match and a summary (JSON lines with --json); --balance adds the bots'\n"
           "  figures by difficulty. Without --data-dir a temporary data folder is used.\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    std::size_t first = 0;
    // The word counts only as the first argument; anywhere else it ends up as an unknown option.
    if (!args.empty() && args[0] == "sim") {
        o.sim = true;
        first = 1;
    }
    for (std::size_t i = first; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as it stands, even one that looks like an option: "--data-dir
        // --demo" names a folder "--demo". The reference a stays on the option itself after i
        // moves on, so messages still name the option.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = "option " + a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Help and version only set a flag and the walk goes on, so a later bad argument still
            // yields an error.
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fullscreen" || a == "--windowed") {
            const bool fullscreen = a == "--fullscreen";
            // Giving the same choice twice is fine; only the opposite one is refused. Other
            // repeated options with a value simply keep the last one.
            if (o.fullscreen && *o.fullscreen != fullscreen) {
                r.error = "--fullscreen and --windowed exclude each other";
                return r;
            }
            o.fullscreen = fullscreen;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--data-dir") {
            if (!value(v))
                return r;
            o.dataDir = v;
        } else if (a == "--assets") {
            if (!value(v))
                return r;
            o.assetsDir = v;
        } else if (a == "--seed") {
            if (!value(v))
                return r;
            std::uint64_t seed = 0;
            if (!ParseNumber(v, seed)) {
                r.error = "--seed needs a non-negative whole number";
                return r;
            }
            o.seed = seed;
        } else if (a == "--frames") {
            if (!value(v))
                return r;
            long frames = 0;
            if (!ParseNumber(v, frames) || frames < 0) {
                r.error = "--frames needs a non-negative whole number";
                return r;
            }
            o.frames = frames;
        } else if (a == "--screenshot") {
            if (!value(v))
                return r;
            o.screenshot = v;
        } else if (a == "--start") {
            if (!value(v))
                return r;
            if (v != "ffa" && v != "teams" && v != "tag") {
                r.error = "--start takes ffa, teams or tag";
                return r;
            }
            o.start = v;
        } else if (a == "--log-level") {
            if (!value(v))
                return r;
            // The parsed level is thrown away: this call only checks the name, and
            // Application::Run parses the stored text again.
            engine::LogLevel level;
            if (!engine::Log::ParseLevel(v, level)) {
                r.error = "unknown log level: " + v;
                return r;
            }
            o.logLevel = v;
            // Lets Run tell an explicit "info" from the default one, which a simulation lowers to
            // warnings.
            o.logLevelGiven = true;
        } else if (o.sim && a == "--mode") {
            // The simulation's own options are matched only after a leading "sim"; in a normal run
            // they fall through to the unknown option error.
            if (!value(v))
                return r;
            if (v != "ffa" && v != "teams" && v != "tag") {
                r.error = "--mode takes ffa, teams or tag";
                return r;
            }
            o.simMode = v;
        } else if (o.sim && a == "--matches") {
            if (!value(v))
                return r;
            int matches = 0;
            if (!ParseNumber(v, matches) || matches < 1) {
                r.error = "--matches needs a whole number of at least 1";
                return r;
            }
            o.simMatches = matches;
        } else if (o.sim && a == "--json") {
            o.simJson = true;
        } else if (o.sim && a == "--balance") {
            o.simBalance = true;
        } else {
            r.error = "unknown option: " + a;
            return r;
        }
    }
    // The optional fields are tested for being given, not for their value, so "--frames 0" and
    // "--windowed" are refused too.
    if (o.sim && (o.headless || o.demo || o.frames || o.screenshot || o.start || o.fullscreen)) {
        r.error =
            "sim takes --mode, --matches, --seed, --json, --balance, --data-dir, --assets and --log-level";
        return r;
    }
    return r;
}

}  // namespace app
