/*
 * Decides whether a database file is damaged and renames a bad one out of the way. The header test
 * comes first and needs no SQLite; Damage goes on to a read-only connection and a quick check only
 * when that test finds nothing. An empty result therefore also covers a missing, locked or
 * unreadable file.
 */
#include "engine/storage/SqliteFile.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <array>
#include <fstream>
#include <string_view>
#include <system_error>

namespace engine {
namespace {

// The length is given because the trailing NUL is part of the header; built from a plain C string,
// the view would stop at 15 characters.
constexpr std::string_view kSqliteMagic{"SQLite format 3\0", 16};
constexpr std::uintmax_t kSqliteHeaderSize = 100;

// symlink_status does not follow links, so a dangling link still counts as a taken name. With
// .corrupt and .corrupt.1 present, the result ends in .corrupt.2.
std::filesystem::path FreeAsideName(const std::filesystem::path& file) {
    std::filesystem::path candidate = file;
    candidate += ".corrupt";
    std::error_code ec;
    for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(candidate, ec)); ++n) {
        candidate = file;
        candidate += fmt::format(".corrupt.{}", n);
    }
    return candidate;
}

}  // namespace

// Extended codes keep the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
// 0xFF gives 11, SQLITE_CORRUPT.
bool SqliteFile::IsCorruptCode(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// An empty file counts as damaged: it is what a database cut off while being created leaves.
std::optional<std::string> SqliteFile::HeaderDamage(const std::filesystem::path& file) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(status))
        return std::nullopt;
    // Checked before anything reads it: opening a FIFO would wait for a writer forever.
    if (!std::filesystem::is_regular_file(status))
        return std::string("not a regular file");
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec)
        return std::nullopt;
    if (size == 0)
        return std::string("empty");
    if (size < kSqliteHeaderSize)
        return fmt::format("only {} bytes long", size);
    std::array<char, kSqliteMagic.size()> magic{};
    std::ifstream in(file, std::ios::binary);
    if (!in.read(magic.data(), magic.size()))
        return std::nullopt;  // unreadable: let SQLite report it
    if (std::string_view(magic.data(), magic.size()) != kSqliteMagic)
        return std::string("not an SQLite database");
    return std::nullopt;
}

std::optional<std::string> SqliteFile::Damage(const std::filesystem::path& file) {
    if (auto damage = HeaderDamage(file))
        return damage;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        return std::nullopt;
    sqlite3* db = nullptr;
    int code = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    std::optional<std::string> damage;
    sqlite3_stmt* check = nullptr;
    if (code == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        code = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    }
    if (code == SQLITE_OK) {
        bool ok = false;
        // A sound file gives the single row "ok"; otherwise the rows describe problems, and the
        // first is kept. The loop still runs to its end so that code holds the final result.
        while ((code = sqlite3_step(check)) == SQLITE_ROW) {
            const auto* row = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
            const std::string_view text = row != nullptr ? row : "";
            if (text == "ok") {
                ok = true;
            } else if (!damage) {
                damage = fmt::format("quick check: {}", text);
            }
        }
        if (code == SQLITE_DONE && !ok && !damage)
            damage = std::string("quick check gave no answer");
    }
    // Corruption can also surface as an error from the open, the prepare or a step. Other codes,
    // such as SQLITE_BUSY, add no damage. The message belongs to the connection, so it is copied
    // before the close.
    if (!damage && IsCorruptCode(code))
        damage = std::string(db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code));
    sqlite3_finalize(check);
    sqlite3_close_v2(db);
    return damage;
}

std::optional<std::filesystem::path> SqliteFile::MoveAside(const std::filesystem::path& file,
                                                           std::string& error) {
    const std::filesystem::path aside = FreeAsideName(file);
    std::error_code ec;
    // The database goes first: if this rename fails, nothing has moved and the journals still sit
    // beside their file.
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path journal = file;
        journal += suffix;
        if (!std::filesystem::exists(std::filesystem::symlink_status(journal, ec)))
            continue;
        // SQLite finds a journal by database name plus suffix, so game.db.corrupt needs
        // game.db.corrupt-wal.
        std::filesystem::path journalAside = aside;
        journalAside += suffix;
        std::filesystem::rename(journal, journalAside, ec);
    }
    return aside;
}

std::string SqliteFile::ImmutableUri(const std::filesystem::path& file) {
    std::string uri = "file:";
    // Escaping keeps characters such as ? and # from ending the path early: "a b.db" becomes
    // file:a%20b.db?mode=ro&immutable=1.
    for (const unsigned char c : file.string()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '/' || c == '.' || c == '_' || c == '-';
        uri += plain ? std::string(1, static_cast<char>(c)) : fmt::format("%{:02X}", c);
    }
    return uri + "?mode=ro&immutable=1";
}

}  // namespace engine
