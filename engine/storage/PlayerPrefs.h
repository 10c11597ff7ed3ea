#pragma once
// PlayerPrefs: the game's stored settings, a static facade over one open SettingsStore.
// Callers may rely on: while Persistent(), a Set* that returns true is on disk when it returns (Save()
// exists for callers that want to say so, but has nothing left to flush); each key keeps the type it
// was last written with, and a Get* of another type (or of a missing key) returns the default; a broken
// settings file is moved aside on Open and a fresh one started with the settings that still read; a
// file that cannot be written leaves the settings in memory for the run. Before Open (or after Close)
// Gets return defaults and Sets fail. Safe to call from any thread (calls are serialised).

#include "engine/core/Color.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class PlayerPrefs {
  public:
    /// The settings file inside the data folder.
    static constexpr const char* kFileName = "settings.db";

    static bool Open(const std::filesystem::path& file);
    /// Opens kFileName inside DataFolder::Get().
    static bool OpenDefault();
    static void Close();
    static bool IsOpen();
    /// True when what is set is kept on disk; false while closed or while the settings file cannot be
    /// written and the settings live in memory for this run.
    static bool Persistent();
    static std::filesystem::path File();

    static bool SetInt(std::string_view key, int value);
    static bool SetFloat(std::string_view key, float value);
    static bool SetString(std::string_view key, std::string_view value);
    static bool SetColor(std::string_view key, const Color& value);

    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static Color GetColor(std::string_view key, const Color& defaultValue = {});

    /// True when the key holds a value of any type (encrypted keys are a namespace of their own).
    static bool HasKey(std::string_view key);
    static bool DeleteKey(std::string_view key);
    /// Removes every stored setting, encrypted ones included.
    static bool DeleteAll();
    /// Every write is already durable; true while a store is open.
    static bool Save();

  private:
    // The encrypted namespace of the same store, for SecurePrefs (values are ciphertext already).
    friend class SecurePrefs;
    static bool SetEncryptedRaw(std::string_view key, std::string_view cipherText);
    static std::optional<std::string> GetEncryptedRaw(std::string_view key);
    static bool HasEncryptedRaw(std::string_view key);
};

}  // namespace engine
