// Child process of the stored-settings crash test: opens the settings file given as argv[1] and writes
// "counter" = argv[2], argv[2] + 1, ... forever, reporting each acknowledged value on stdout as a raw
// 32-bit integer, until the parent kills it.

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    engine::Log::SetConsoleEnabled(false);
    // A store kept in memory would acknowledge writes that never reach the disk.
    if (!engine::PlayerPrefs::Open(argv[1]) || !engine::PlayerPrefs::Persistent())
        return 3;
    for (int value = std::atoi(argv[2]);; ++value) {
        // A second key in its own transaction, so kills land between and inside unrelated writes.
        if (!engine::PlayerPrefs::SetString("note", "writing " + std::to_string(value)))
            return 4;
        if (!engine::PlayerPrefs::SetInt("counter", value))
            return 5;
        if (write(STDOUT_FILENO, &value, sizeof value) != static_cast<ssize_t>(sizeof value))
            return 6;
    }
}
