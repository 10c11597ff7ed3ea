/*
 * Keeps typed settings in a SQLite table keyed by namespace and name, and tries to go on working
 * when the file is damaged or cannot be written. Open runs Connect, which inspects the file before
 * changing it; on failure it either gives up (busy), moves the file aside and starts a fresh one
 * (corrupt), or falls back to a database in memory, carrying over the rows that still read.
 * PrepareSchema then leaves four prepared statements, which Put, Fetch and the key methods reuse,
 * resetting them before and after use. There is no locking here, so callers must make sure that
 * only one thread uses a store at a time.
 */
#include "engine/storage/SettingsStore.h"

#include "engine/core/Log.h"
#include "engine/storage/SqliteFile.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <array>
#include <charconv>
#include <cstring>
#include <system_error>

namespace engine {
namespace {

// Busy or locked: another program holds the file right now. That is no reason to give up the player's
// progress for this run, and not a reason to touch the file either.
bool IsBusyCode(int code) {
    // Extended result codes keep the primary code in the low byte: SQLITE_BUSY_SNAPSHOT is 517,
    // and 517 & 0xFF is 5, SQLITE_BUSY.
    const int primary = code & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

std::string ColorText(const Color& c) {
    // "{}" writes the shortest digits that read back as the same number and ignores the locale, so
    // a decimal comma can never be mistaken for a separator.
    return fmt::format("{},{},{},{}", c.r, c.g, c.b, c.a);
}

std::optional<Color> ParseColor(std::string_view text) {
    std::array<float, 4> channels{};
    const char* p = text.data();
    const char* end = text.data() + text.size();
    // Expects exactly four numbers with single commas between them. "0.5,0.25,0.125" fails after
    // the third number, where a comma must follow, and a fifth number or trailing text fails the
    // end check after the loop. from_chars skips no leading spaces, so "0.5, 0.25" is refused too.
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

// Returns true whenever a store is usable afterwards, be it the file, a fresh file or memory. It
// returns false when the file is busy or when not even a database in memory can be opened.
bool SettingsStore::Open(const std::filesystem::path& file) {
    Close();
    file_ = file;
    inMemory_ = false;
    std::optional<OpenFailure> failure;
    // When this reports damage, SQLite is not given the damaged file at all, neither to connect
    // nor to look for readable rows.
    const std::optional<std::string> headerDamage = SqliteFile::HeaderDamage(file);
    if (headerDamage) {
        failure = OpenFailure{true, false, *headerDamage};
    } else {
        failure = Connect(file.c_str());
    }
    if (!failure)
        return true;
    // A failed Connect leaves its handle in db_. It has to be released before the file is read
    // through another connection or moved.
    Close();
    if (!failure->corrupt) {
        if (failure->busy) {
            Log::Error("Could not open settings file {}: {}", file.string(), failure->reason);
            return false;
        }
        // The file could not be used for writing but is not corrupt, so it stays where it is and
        // its readable settings serve as the starting values for this run.
        return OpenInMemory(ReadableRows(file), failure->reason);
    }
    // Rows that still read are copied into the fresh store, so damage to one page costs only what it held.
    std::vector<Row> rows = headerDamage ? std::vector<Row>{} : ReadableRows(file);
    std::string moveError;
    // Must come after ReadableRows, which needs the file at its old path.
    const std::optional<std::filesystem::path> aside = SqliteFile::MoveAside(file, moveError);
    if (!aside) {
        Log::Error("Settings file {} is corrupt ({}) and could not be moved aside: {}", file.string(),
                   failure->reason, moveError);
        // With the damaged file still in place, starting a fresh store there would mean writing to
        // it, so the run continues in memory.
        return OpenInMemory(rows, moveError);
    }
    // The old path is free now, so Connect creates a new, empty database there.
    const std::optional<OpenFailure> fresh = Connect(file.c_str());
    if (fresh) {
        Close();
        Log::Error("Settings file {} is corrupt ({}); moved it to {}", file.string(), failure->reason,
                   aside->string());
        return OpenInMemory(rows, fresh->reason);
    }
    // Rows that cannot be written back lower the count but do not make Open fail.
    const std::size_t kept = Restore(rows);
    Log::Error(
        "Settings file {} is corrupt ({}); moved it to {} and started a fresh store with the {} of "
        "its settings that still read",
        file.string(), failure->reason, aside->string(), kept);
    return true;
}

// file_ keeps the path of the real settings file, which the messages need, although the connection
// is to ":memory:". inMemory_ is set only once that connection stands.
bool SettingsStore::OpenInMemory(const std::vector<Row>& rows, std::string_view reason) {
    Close();
    const std::optional<OpenFailure> failure = Connect(":memory:");
    if (failure) {
        Close();
        Log::Error("Could not open settings file {} ({}), nor keep settings in memory: {}", file_.string(),
                   reason, failure->reason);
        return false;
    }
    inMemory_ = true;
    const std::size_t kept = Restore(rows);
    Log::Warning(
        "Settings file {} cannot be written ({}): this run keeps its settings in memory ({} read from "
        "the file) and progress will not be saved",
        file_.string(), reason, kept);
    return true;
}

// Uses a read-only connection of its own and leaves db_ alone. A missing or wholly unreadable file
// gives an empty list, not an error.
std::vector<SettingsStore::Row> SettingsStore::ReadableRows(const std::filesystem::path& file) {
    std::vector<Row> rows;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return rows;
    // First as SQLite would normally read it (journal included), then the main file alone, for a folder
    // where not even the shared-memory file can be made.
    const std::string uris[] = {file.string(), SqliteFile::ImmutableUri(file)};
    for (const std::string& uri : uris) {
        sqlite3* raw = nullptr;
        const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        std::unique_ptr<sqlite3, DbCloser> db;
        const int openCode = sqlite3_open_v2(uri.c_str(), &raw, flags, nullptr);
        // SQLite usually hands out a handle even when opening fails, and it must be closed as
        // well, so db takes it before the code is checked.
        db.reset(raw);
        if (openCode != SQLITE_OK)
            continue;
        sqlite3_stmt* stmtRaw = nullptr;
        if (sqlite3_prepare_v2(db.get(), "SELECT ns, key, type, value FROM prefs", -1, &stmtRaw, nullptr) !=
            SQLITE_OK) {
            sqlite3_finalize(stmtRaw);
            continue;
        }
        // Declared after db, so it is destroyed first and the statement is finalised before its
        // connection closes.
        StmtPtr select(stmtRaw);
        // A damaged page ends the scan; everything read before it is kept.
        while (sqlite3_step(select.get()) == SQLITE_ROW) {
            Row row;
            row.ns = sqlite3_column_int(select.get(), 0);
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 1));
            // The byte count is asked for after the text, so it is the length of that UTF-8 text;
            // passing it keeps NUL characters inside a key.
            row.key.assign(key != nullptr ? key : "",
                           static_cast<std::size_t>(sqlite3_column_bytes(select.get(), 1)));
            row.type = sqlite3_column_int(select.get(), 2);
            switch (sqlite3_column_type(select.get(), 3)) {
                case SQLITE_INTEGER:
                    row.value = static_cast<std::int64_t>(sqlite3_column_int64(select.get(), 3));
                    break;
                case SQLITE_FLOAT:
                    row.value = sqlite3_column_double(select.get(), 3);
                    break;
                case SQLITE_TEXT: {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 3));
                    row.value = std::string(text != nullptr ? text : "",
                                            static_cast<std::size_t>(sqlite3_column_bytes(select.get(), 3)));
                    break;
                }
                default:
                    // continue belongs to the while loop, so the row is skipped and the scan goes
                    // on.
                    continue;  // a value the store never writes
            }
            rows.push_back(std::move(row));
        }
        // The second source is tried only when the first gave nothing; reading both would list the
        // same keys twice.
        if (!rows.empty())
            break;
    }
    return rows;
}

std::size_t SettingsStore::Restore(const std::vector<Row>& rows) {
    if (rows.empty())
        return 0;
    // One transaction around the writes means one sync to disk at COMMIT; without it, each Put
    // would commit and sync by itself.
    sqlite3_exec(db_.get(), "BEGIN", nullptr, nullptr, nullptr);
    std::size_t kept = 0;
    for (const Row& row : rows) {
        // Namespace and type are passed on as the numbers that were read. A row that fails is left
        // out and the others are still tried.
        if (Put(static_cast<SettingNamespace>(row.ns), row.key, static_cast<SettingType>(row.type),
                row.value))
            ++kept;
    }
    if (sqlite3_exec(db_.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        // The message is read before ROLLBACK, which would replace it. Nothing was kept in this
        // case, so the count returned is 0, whatever the loop counted.
        Log::Error("Could not keep the readable settings: {}", sqlite3_errmsg(db_.get()));
        sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        return 0;
    }
    return kept;
}

// Statements are finalised before the connection they belong to. Resetting an empty pointer does
// nothing, so a second Close is harmless. file_ and inMemory_ keep their values until the next
// Open sets them.
void SettingsStore::Close() {
    removeAll_.reset();
    remove_.reset();
    select_.reset();
    upsert_.reset();
    db_.reset();
}

// An empty result means success. On failure db_ and perhaps some statements stay set, so the
// callers follow up with Close.
std::optional<SettingsStore::OpenFailure> SettingsStore::Connect(const char* target) {
    sqlite3* raw = nullptr;
    const int code = sqlite3_open_v2(target, &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Stored before the code is checked, so that the handle is owned even after a failed open and
    // its error message can still be read. raw is null only when SQLite could not allocate the
    // handle, and then the text must come from the code alone.
    db_.reset(raw);
    if (code != SQLITE_OK) {
        std::string reason = raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(code);
        return OpenFailure{SqliteFile::IsCorruptCode(code), IsBusyCode(code), reason};
    }
    sqlite3_extended_result_codes(db_.get(), 1);
    // From here on a locked file is retried for up to kBusyTimeoutMs before SQLite reports it as
    // busy.
    sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs);
    // A new database in memory has nothing to inspect and does not support WAL, so Configure would
    // only log a pointless warning.
    if (std::string_view(target) == ":memory:")
        return PrepareSchema();
    // SQLite opens a file it may not write read-only without a word; every write would then fail.
    if (sqlite3_db_readonly(db_.get(), "main") == 1)
        return OpenFailure{false, false, "the file is read-only"};
    // Inspect before changing anything, so a file moved aside keeps every byte it had.
    if (auto failure = CheckIntegrity())
        return failure;
    if (auto failure = CheckSchema())
        return failure;
    if (auto failure = Configure())
        return failure;
    return PrepareSchema();
}

// sqlite3_errmsg describes the latest call on the connection, so Failure has to be called before
// any other SQLite call. The code decides how Open reacts; the text is only for the log.
std::optional<SettingsStore::OpenFailure> SettingsStore::Failure(int code, std::string_view what) const {
    return OpenFailure{SqliteFile::IsCorruptCode(code), IsBusyCode(code),
                       fmt::format("{}: {}", what, sqlite3_errmsg(db_.get()))};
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
    // modeText belongs to this statement, so the statement can be finalised only after the warning
    // has used it.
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
            // Copies the text, because the next step makes the row's pointer invalid.
            firstProblem = text;
        }
    }
    // The scan itself broke off. Failure sorts the code, so a locked file is reported as busy and
    // not as corrupt.
    if (code != SQLITE_DONE)
        return Failure(code, "integrity check");
    if (!ok || !firstProblem.empty()) {
        return OpenFailure{true, false, fmt::format("integrity check: {}", firstProblem)};
    }
    return std::nullopt;
}

// Tells three cases apart: no prefs table (a new store, which PrepareSchema will fill), a table
// with the expected columns, and a table with other columns, which counts as corrupt so that Open
// moves the file aside.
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
    // The statement is never stepped: preparing it already fails when a column is missing. raw
    // could be reused because exists owns the first statement.
    StmtPtr probe(raw);
    if (code != SQLITE_OK)
        return OpenFailure{true, false, fmt::format("schema: {}", sqlite3_errmsg(db_.get()))};
    return std::nullopt;
}

std::optional<SettingsStore::OpenFailure> SettingsStore::PrepareSchema() {
    // value has no declared type on purpose: SQLite then stores what is bound without converting
    // it. In a NUMERIC column the float 2.0 would become the integer 2, and GetFloat, which
    // accepts only a double, would no longer find it.
    int code = sqlite3_exec(db_.get(),
                            "CREATE TABLE IF NOT EXISTS prefs ("
                            " ns INTEGER NOT NULL, key TEXT NOT NULL, type INTEGER NOT NULL, value,"
                            " PRIMARY KEY (ns, key)) WITHOUT ROWID",
                            nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        return Failure(code, "schema");
    // target refers to the member itself, so the loop below fills upsert_, select_, remove_ and
    // removeAll_ directly. The table must exist by then, because preparing a statement checks the
    // names in it.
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
        // The persistent flag tells SQLite that the statement will be kept and reused for a long
        // time.
        code = sqlite3_prepare_v3(db_.get(), s.sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        s.target.reset(raw);
        if (code != SQLITE_OK)
            return Failure(code, "schema");
    }
    return std::nullopt;
}

// Takes both "done" and "row" as success. what and key serve only the log message.
bool SettingsStore::Step(sqlite3_stmt* stmt, std::string_view what, std::string_view key) const {
    const int code = sqlite3_step(stmt);
    const bool ok = code == SQLITE_DONE || code == SQLITE_ROW;
    if (!ok)
        Log::Error("Settings {} of key '{}' failed: {}", what, key, sqlite3_errmsg(db_.get()));
    return ok;
}

// Inserts the key or overwrites both its type and its value, so a key written as an int and then
// as a string is a string from then on. Outside Restore no transaction is open, so the write is
// committed by the time Step returns.
bool SettingsStore::Put(SettingNamespace ns, std::string_view key, SettingType type, const RawValue& value) {
    if (!IsOpen())
        return false;
    sqlite3_stmt* stmt = upsert_.get();
    // SQLite refuses to bind values to a statement that has been stepped and not reset.
    sqlite3_reset(stmt);
    sqlite3_bind_int(stmt, 1, static_cast<int>(ns));
    // The view need not end in NUL, so the length is passed; SQLITE_TRANSIENT makes SQLite take
    // its own copy of the text.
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
    // A reset keeps the bindings, so clearing them frees the copies of key and value until the
    // next use.
    sqlite3_clear_bindings(stmt);
    return ok;
}

// Returns a value only when the stored type tag equals the one asked for. After SetInt, a GetFloat
// on the same key finds the row, sees another tag and gets nothing, without an error in the log.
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
                // Copied here because the pointer is valid only until the statement is reset
                // below.
                out = std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 1)));
                break;
            }
            // Other storage classes, such as NULL, leave out empty, so the caller sees no value.
            default:
                break;
        }
    } else if (code != SQLITE_ROW && code != SQLITE_DONE) {
        // Reached only when the step itself failed; a missing key ends with SQLITE_DONE and stays
        // silent.
        Log::Error("Settings read of key '{}' failed: {}", key, sqlite3_errmsg(db_.get()));
    }
    // Until it is reset, a select that stopped on a row keeps its read transaction open, which
    // would hold back WAL checkpoints.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return out;
}

bool SettingsStore::SetInt(SettingNamespace ns, std::string_view key, int value) {
    return Put(ns, key, SettingType::Int, static_cast<std::int64_t>(value));
}

bool SettingsStore::SetFloat(SettingNamespace ns, std::string_view key, float value) {
    // A double holds any finite float exactly, so the cast back in GetFloat gives the same number.
    return Put(ns, key, SettingType::Float, static_cast<double>(value));
}

bool SettingsStore::SetString(SettingNamespace ns, std::string_view key, std::string_view value) {
    return Put(ns, key, SettingType::String, std::string(value));
}

bool SettingsStore::SetColor(SettingNamespace ns, std::string_view key, const Color& value) {
    // Stored as text but with a tag of its own, so GetString does not return a colour and GetColor
    // does not try to parse a plain string.
    return Put(ns, key, SettingType::Color, ColorText(value));
}

std::optional<int> SettingsStore::GetInt(SettingNamespace ns, std::string_view key) const {
    auto raw = Fetch(ns, key, SettingType::Int);
    // The tag has matched already; this also covers a row whose value has a different storage
    // class than its tag says.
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
    // Text that does not parse gives an empty result, the same as a missing key.
    return ParseColor(*s);
}

bool SettingsStore::HasKey(SettingNamespace ns, std::string_view key) const {
    if (!IsOpen())
        return false;
    sqlite3_stmt* stmt = select_.get();
    sqlite3_reset(stmt);
    sqlite3_bind_int(stmt, 1, static_cast<int>(ns));
    sqlite3_bind_text(stmt, 2, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    // Shares the select with Fetch but ignores the type column, so a value of whatever type
    // counts. A failed step reads as "not found" and is not logged.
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
    // Deleting a key that does not exist also ends in SQLITE_DONE, so true means "the key is
    // gone", not "a key was removed".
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
