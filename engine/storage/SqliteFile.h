#pragma once
// SqliteFile: looks at an SQLite database file before a program opens it, and sets a damaged one aside.
// Callers may rely on: nothing here writes to a file it inspects; a file set aside keeps every byte, and
// its -wal and -shm journals move with it (a stale journal beside a fresh database would be replayed
// into it); earlier copies set aside are never overwritten.

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class SqliteFile {
  public:
    /// What is wrong with the file without opening it as a database: not a regular file, empty, shorter
    /// than a database header, or without the SQLite header. Nothing when it is missing or looks sound.
    static std::optional<std::string> HeaderDamage(const std::filesystem::path& file);
    /// HeaderDamage, then a read-only quick check of every page. A file that is only locked or
    /// unreadable is not damaged (nothing is returned).
    static std::optional<std::string> Damage(const std::filesystem::path& file);
    /// Moves the file (and its journals) to the first free "<name>.corrupt" or "<name>.corrupt.N"; the
    /// new path, or nothing with `error` set.
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file,
                                                          std::string& error);
    /// True for the result codes that mean the file itself is bad.
    static bool IsCorruptCode(int code);
    /// A read-only connection URI for the file that needs no write access to its folder and ignores a
    /// journal that cannot be read (for salvaging what a file still holds).
    static std::string ImmutableUri(const std::filesystem::path& file);
};

}  // namespace engine
