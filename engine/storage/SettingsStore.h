#pragma once
// SettingsStore: one SQLite file of typed key-value settings (int, float, string, colour), the storage
// behind PlayerPrefs and SecurePrefs.
// Callers may rely on:
// - every successful Set*/Delete* is durable when it returns (one autocommit transaction each, WAL
//   journal, synchronous=FULL), so killing the process never loses an acknowledged write;
// - a key remembers the type it was written with; reading it as another type gives no value;
// - keys live in namespaces, so plain settings and encrypted ones never collide;
// - Open() on a file that is not a readable SQLite database (garbage, truncated, failed integrity
//   check; a directory or a FIFO in its place) moves it aside to "<name>.corrupt" (or
//   "<name>.corrupt.N"), copies every row that still read into a fresh store and logs one error line
//   naming both files;
// - a file that cannot be written (read-only, or in a folder that cannot be written) is left alone:
//   its rows are copied into a store in memory, one warning line says progress will not be saved,
//   and Persistent() is false; a file locked by another program is left alone and Open() fails.
// Not thread-safe on its own: PlayerPrefs serialises access.

#include "engine/core/Color.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// Type tags as written in the file; never renumber.
enum class SettingType : int { Int = 1, Float = 2, String = 3, Color = 4 };

/// Key namespaces as written in the file; never renumber.
enum class SettingNamespace : int { Plain = 0, Encrypted = 1 };

class SettingsStore {
  public:
    /// How long a write waits for another connection's lock before failing.
    static constexpr int kBusyTimeoutMs = 2000;

    SettingsStore();
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    bool Open(const std::filesystem::path& file);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    /// False while the settings live in memory only (the file could not be written).
    bool Persistent() const { return IsOpen() && !inMemory_; }
    const std::filesystem::path& File() const { return file_; }

    bool SetInt(SettingNamespace ns, std::string_view key, int value);
    bool SetFloat(SettingNamespace ns, std::string_view key, float value);
    bool SetString(SettingNamespace ns, std::string_view key, std::string_view value);
    bool SetColor(SettingNamespace ns, std::string_view key, const Color& value);

    std::optional<int> GetInt(SettingNamespace ns, std::string_view key) const;
    std::optional<float> GetFloat(SettingNamespace ns, std::string_view key) const;
    std::optional<std::string> GetString(SettingNamespace ns, std::string_view key) const;
    std::optional<Color> GetColor(SettingNamespace ns, std::string_view key) const;

    bool HasKey(SettingNamespace ns, std::string_view key) const;
    bool DeleteKey(SettingNamespace ns, std::string_view key);
    /// Removes every key in every namespace.
    bool DeleteAll();

  private:
    using RawValue = std::variant<std::int64_t, double, std::string>;
    struct DbCloser {
        void operator()(sqlite3* db) const;
    };
    struct StmtFinalizer {
        void operator()(sqlite3_stmt* stmt) const;
    };
    using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;
    /// Why a connection attempt failed; `corrupt` means the file itself is bad.
    struct OpenFailure {
        bool corrupt = false;
        bool busy = false;
        std::string reason;
    };
    struct Row {
        int ns = 0;
        std::string key;
        int type = 0;
        RawValue value;
    };

    std::optional<OpenFailure> Connect(const char* target);
    bool OpenInMemory(const std::vector<Row>& rows, std::string_view reason);
    static std::vector<Row> ReadableRows(const std::filesystem::path& file);
    std::size_t Restore(const std::vector<Row>& rows);
    std::optional<OpenFailure> Configure();
    std::optional<OpenFailure> CheckIntegrity();
    std::optional<OpenFailure> CheckSchema();
    std::optional<OpenFailure> PrepareSchema();
    std::optional<OpenFailure> Failure(int code, std::string_view what) const;
    bool Put(SettingNamespace ns, std::string_view key, SettingType type, const RawValue& value);
    std::optional<RawValue> Fetch(SettingNamespace ns, std::string_view key, SettingType type) const;
    bool Step(sqlite3_stmt* stmt, std::string_view what, std::string_view key) const;

    std::filesystem::path file_;
    bool inMemory_ = false;
    std::unique_ptr<sqlite3, DbCloser> db_;
    StmtPtr upsert_;
    StmtPtr select_;
    StmtPtr remove_;
    StmtPtr removeAll_;
};

}  // namespace engine
