#include "engine/storage/SettingsStore.h"

#include "engine/core/Log.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <array>
#include <charconv>
#include <cstring>
#include <fstream>
#include <system_error>

namespace engine {
namespace {

constexpr std::string_view kSqliteMagic{"SQLite format 3\0", 16};
constexpr std::uintmax_t kSqliteHeaderSize = 100;

// Reads the file's first bytes; a missing file passes (SQLite creates it). An empty file is treated as
// broken too: it is what a store cut off while being created leaves, and it is kept aside like any other.
std::optional<std::string> HeaderProblem(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        return std::nullopt;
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

std::filesystem::path FreeAsideName(const std::filesystem::path& file) {
    std::filesystem::path candidate = file;
    candidate += ".corrupt";
    std::error_code ec;
    for (int n = 1; std::filesystem::exists(candidate, ec); ++n) {
        candidate = file;
        candidate += fmt::format(".corrupt.{}", n);
    }
    return candidate;
}

// The journal files belong to the broken database: a stale -wal left beside a fresh store would be
// replayed into it, so they move along with the main file.
bool MoveAside(const std::filesystem::path& file, std::filesystem::path& aside, std::string& error) {
    aside = FreeAsideName(file);
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path journal = file;
        journal += suffix;
        if (!std::filesystem::exists(journal, ec))
            continue;
        std::filesystem::path journalAside = aside;
        journalAside += suffix;
        std::filesystem::rename(journal, journalAside, ec);
    }
    return true;
}

bool IsCorruptCode(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string ColorText(const Color& c) {
    return fmt::format("{},{},{},{}", c.r, c.g, c.b, c.a);
}

std::optional<Color> ParseColor(std::string_view text) {
    std::array<float, 4> channels{};
    const char* p = text.data();
    const char* end = text.data() + text.size();
    for (std::size_t i = 0; i < channels.size(); ++i) {
        auto [next, ec] = std::from_chars(p, end, channels[i]);
        if (ec != std::errc())
            return std::nullopt;
        p = next;
        if (i + 1 < channels.size()) {
            if (p == end || *p != ',')
                return std::nullopt;
            ++p;
        }
    }
    if (p != end)
        return std::nullopt;
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace

void SettingsStore::DbCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}
void SettingsStore::StmtFinalizer::operator()(sqlite3_stmt* stmt) const {
    sqlite3_finalize(stmt);
}

SettingsStore::SettingsStore() = default;
SettingsStore::~SettingsStore() {
    Close();
}

bool SettingsStore::Open(const std::filesystem::path& file) {
    Close();
    file_ = file;
    std::optional<OpenFailure> failure;
    if (auto problem = HeaderProblem(file)) {
        failure = OpenFailure{true, *problem};
    } else {
        failure = Connect();
    }
    if (!failure)
        return true;
    Close();
    if (!failure->corrupt) {
        Log::Error("Could not open settings file {}: {}", file.string(), failure->reason);
        return false;
    }
    std::filesystem::path aside;
    std::string moveError;
    if (!MoveAside(file, aside, moveError)) {
        Log::Error("Settings file {} is corrupt ({}) and could not be moved aside: {}", file.string(),
                   failure->reason, moveError);
        return false;
    }
    Log::Error("Settings file {} is corrupt ({}); moved it to {} and started a fresh store", file.string(),
               failure->reason, aside.string());
    failure = Connect();
    if (!failure)
        return true;
    Close();
    Log::Error("Could not create settings file {}: {}", file.string(), failure->reason);
    return false;
}

void SettingsStore::Close() {
    removeAll_.reset();
    remove_.reset();
    select_.reset();
    upsert_.reset();
    db_.reset();
}

std::optional<SettingsStore::OpenFailure> SettingsStore::Connect() {
    sqlite3* raw = nullptr;
    const int code =
        sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(raw);
    if (code != SQLITE_OK) {
        std::string reason = raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(code);
        return OpenFailure{IsCorruptCode(code), reason};
    }
    sqlite3_extended_result_codes(db_.get(), 1);
    sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs);
    // Inspect before changing anything, so a file moved aside keeps every byte it had.
    if (auto failure = CheckIntegrity())
        return failure;
    if (auto failure = CheckSchema())
        return failure;
    if (auto failure = Configure())
        return failure;
    return PrepareSchema();
}

std::optional<SettingsStore::OpenFailure> SettingsStore::Failure(int code, std::string_view what) const {
    return OpenFailure{IsCorruptCode(code), fmt::format("{}: {}", what, sqlite3_errmsg(db_.get()))};
}

std::optional<SettingsStore::OpenFailure> SettingsStore::Configure() {
    // WAL: a write appends to the log and never rewrites pages in place, so a kill mid-write leaves
    // the previous state intact. synchronous=FULL syncs the log on every commit; NORMAL would only
    // sync at checkpoints, which survives a process kill but can drop the last acknowledged writes
    // on power loss. Settings writes are rare and small, so the extra sync per write is cheap.
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(db_.get(), "PRAGMA journal_mode=WAL", -1, &raw, nullptr);
    StmtPtr mode(raw);
    if (code != SQLITE_OK)
        return Failure(code, "journal mode");
    code = sqlite3_step(mode.get());
    if (code != SQLITE_ROW)
        return Failure(code, "journal mode");
    const auto* modeText = reinterpret_cast<const char*>(sqlite3_column_text(mode.get(), 0));
    if (modeText == nullptr || std::strcmp(modeText, "wal") != 0) {
        // Some network file systems refuse WAL; the rollback journal with FULL sync is still durable.
        Log::Warning("Settings file {} is using the {} journal: write-ahead logging is unavailable",
                     file_.string(), modeText != nullptr ? modeText : "default");
    }
    mode.reset();
    code = sqlite3_exec(db_.get(), "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        return Failure(code, "synchronous mode");
    return std::nullopt;
}

std::optional<SettingsStore::OpenFailure> SettingsStore::CheckIntegrity() {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(db_.get(), "PRAGMA integrity_check", -1, &raw, nullptr);
    StmtPtr check(raw);
    if (code != SQLITE_OK)
        return Failure(code, "integrity check");
    std::string firstProblem;
    bool ok = false;
    while ((code = sqlite3_step(check.get())) == SQLITE_ROW) {
        const auto* row = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        const std::string_view text = row != nullptr ? row : "";
        if (text == "ok") {
            ok = true;
        } else if (firstProblem.empty()) {
            firstProblem = text;
        }
    }
    if (code != SQLITE_DONE)
        return Failure(code, "integrity check");
    if (!ok || !firstProblem.empty()) {
        return OpenFailure{true, fmt::format("integrity check: {}", firstProblem)};
    }
    return std::nullopt;
}

std::optional<SettingsStore::OpenFailure> SettingsStore::CheckSchema() {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(
        db_.get(), "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", -1, &raw, nullptr);
    StmtPtr exists(raw);
    if (code != SQLITE_OK)
        return Failure(code, "schema");
    code = sqlite3_step(exists.get());
    if (code == SQLITE_DONE)
        return std::nullopt;  // a new store
    if (code != SQLITE_ROW)
        return Failure(code, "schema");
    // A table of this name with other columns means the file is some other program's database.
    code = sqlite3_prepare_v2(db_.get(), "SELECT ns, key, type, value FROM prefs LIMIT 0", -1, &raw, nullptr);
    StmtPtr probe(raw);
    if (code != SQLITE_OK)
        return OpenFailure{true, fmt::format("schema: {}", sqlite3_errmsg(db_.get()))};
    return std::nullopt;
}

std::optional<SettingsStore::OpenFailure> SettingsStore::PrepareSchema() {
    int code = sqlite3_exec(db_.get(),
                            "CREATE TABLE IF NOT EXISTS prefs ("
                            " ns INTEGER NOT NULL, key TEXT NOT NULL, type INTEGER NOT NULL, value,"
                            " PRIMARY KEY (ns, key)) WITHOUT ROWID",
                            nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        return Failure(code, "schema");
    struct Statement {
        StmtPtr& target;
        const char* sql;
    } statements[] = {
        {upsert_,
         "INSERT INTO prefs (ns, key, type, value) VALUES (?1, ?2, ?3, ?4)"
         " ON CONFLICT (ns, key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {select_, "SELECT type, value FROM prefs WHERE ns = ?1 AND key = ?2"},
        {remove_, "DELETE FROM prefs WHERE ns = ?1 AND key = ?2"},
        {removeAll_, "DELETE FROM prefs"},
    };
    for (auto& s : statements) {
        sqlite3_stmt* raw = nullptr;
        code = sqlite3_prepare_v3(db_.get(), s.sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        s.target.reset(raw);
        if (code != SQLITE_OK)
            return Failure(code, "schema");
    }
    return std::nullopt;
}

bool SettingsStore::Step(sqlite3_stmt* stmt, std::string_view what, std::string_view key) const {
    const int code = sqlite3_step(stmt);
    const bool ok = code == SQLITE_DONE || code == SQLITE_ROW;
    if (!ok)
        Log::Error("Settings {} of key '{}' failed: {}", what, key, sqlite3_errmsg(db_.get()));
    return ok;
}

bool SettingsStore::Put(SettingNamespace ns, std::string_view key, SettingType type, const RawValue& value) {
    if (!IsOpen())
        return false;
    sqlite3_stmt* stmt = upsert_.get();
    sqlite3_reset(stmt);
    sqlite3_bind_int(stmt, 1, static_cast<int>(ns));
    sqlite3_bind_text(stmt, 2, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(stmt, 3, static_cast<int>(type));
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        sqlite3_bind_int64(stmt, 4, *i);
    } else if (const auto* d = std::get_if<double>(&value)) {
        sqlite3_bind_double(stmt, 4, *d);
    } else {
        const auto& s = std::get<std::string>(value);
        sqlite3_bind_text(stmt, 4, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    const bool ok = Step(stmt, "write", key);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return ok;
}

std::optional<SettingsStore::RawValue> SettingsStore::Fetch(SettingNamespace ns, std::string_view key,
                                                            SettingType type) const {
    if (!IsOpen())
        return std::nullopt;
    sqlite3_stmt* stmt = select_.get();
    sqlite3_reset(stmt);
    sqlite3_bind_int(stmt, 1, static_cast<int>(ns));
    sqlite3_bind_text(stmt, 2, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    std::optional<RawValue> out;
    const int code = sqlite3_step(stmt);
    if (code == SQLITE_ROW && sqlite3_column_int(stmt, 0) == static_cast<int>(type)) {
        switch (sqlite3_column_type(stmt, 1)) {
            case SQLITE_INTEGER:
                out = static_cast<std::int64_t>(sqlite3_column_int64(stmt, 1));
                break;
            case SQLITE_FLOAT:
                out = sqlite3_column_double(stmt, 1);
                break;
            case SQLITE_TEXT: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
                out = std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 1)));
                break;
            }
            default:
                break;
        }
    } else if (code != SQLITE_ROW && code != SQLITE_DONE) {
        Log::Error("Settings read of key '{}' failed: {}", key, sqlite3_errmsg(db_.get()));
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return out;
}

bool SettingsStore::SetInt(SettingNamespace ns, std::string_view key, int value) {
    return Put(ns, key, SettingType::Int, static_cast<std::int64_t>(value));
}

bool SettingsStore::SetFloat(SettingNamespace ns, std::string_view key, float value) {
    return Put(ns, key, SettingType::Float, static_cast<double>(value));
}

bool SettingsStore::SetString(SettingNamespace ns, std::string_view key, std::string_view value) {
    return Put(ns, key, SettingType::String, std::string(value));
}

bool SettingsStore::SetColor(SettingNamespace ns, std::string_view key, const Color& value) {
    return Put(ns, key, SettingType::Color, ColorText(value));
}

std::optional<int> SettingsStore::GetInt(SettingNamespace ns, std::string_view key) const {
    auto raw = Fetch(ns, key, SettingType::Int);
    const auto* i = raw ? std::get_if<std::int64_t>(&*raw) : nullptr;
    if (i == nullptr)
        return std::nullopt;
    return static_cast<int>(*i);
}

std::optional<float> SettingsStore::GetFloat(SettingNamespace ns, std::string_view key) const {
    auto raw = Fetch(ns, key, SettingType::Float);
    const auto* d = raw ? std::get_if<double>(&*raw) : nullptr;
    if (d == nullptr)
        return std::nullopt;
    return static_cast<float>(*d);
}

std::optional<std::string> SettingsStore::GetString(SettingNamespace ns, std::string_view key) const {
    auto raw = Fetch(ns, key, SettingType::String);
    auto* s = raw ? std::get_if<std::string>(&*raw) : nullptr;
    if (s == nullptr)
        return std::nullopt;
    return std::move(*s);
}

std::optional<Color> SettingsStore::GetColor(SettingNamespace ns, std::string_view key) const {
    auto raw = Fetch(ns, key, SettingType::Color);
    const auto* s = raw ? std::get_if<std::string>(&*raw) : nullptr;
    if (s == nullptr)
        return std::nullopt;
    return ParseColor(*s);
}

bool SettingsStore::HasKey(SettingNamespace ns, std::string_view key) const {
    if (!IsOpen())
        return false;
    sqlite3_stmt* stmt = select_.get();
    sqlite3_reset(stmt);
    sqlite3_bind_int(stmt, 1, static_cast<int>(ns));
    sqlite3_bind_text(stmt, 2, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const bool found = sqlite3_step(stmt) == SQLITE_ROW;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return found;
}

bool SettingsStore::DeleteKey(SettingNamespace ns, std::string_view key) {
    if (!IsOpen())
        return false;
    sqlite3_stmt* stmt = remove_.get();
    sqlite3_reset(stmt);
    sqlite3_bind_int(stmt, 1, static_cast<int>(ns));
    sqlite3_bind_text(stmt, 2, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const bool ok = Step(stmt, "delete", key);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return ok;
}

bool SettingsStore::DeleteAll() {
    if (!IsOpen())
        return false;
    sqlite3_reset(removeAll_.get());
    const bool ok = Step(removeAll_.get(), "delete", "*");
    sqlite3_reset(removeAll_.get());
    return ok;
}

}  // namespace engine
