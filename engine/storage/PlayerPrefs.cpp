/*
 * Puts one SettingsStore behind static calls and one mutex, so the whole process shares a single
 * settings file. Reads and writes of values go through WithStore, which locks, warns when no store
 * is open and then runs the given action on the store. Open, Close and the state queries lock by
 * themselves and never warn, because being closed is a normal answer for them. Plain and encrypted
 * values share the store but use different namespaces, so the same key name in both does not
 * collide.
 */
#include "engine/storage/PlayerPrefs.h"

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/SettingsStore.h"

#include <mutex>

namespace engine {
namespace {

// The mutex guards both the store and the warning flag; SettingsStore does no locking of its own.
struct PrefsState {
    std::mutex mutex;
    SettingsStore store;
    bool warnedClosed = false;
};

PrefsState& PrefsGlobals() {
    static PrefsState state;
    return state;
}

constexpr auto kPlain = SettingNamespace::Plain;

// One warning per closed period, so a game running without a store does not flood the log.
void WarnIfClosed(PrefsState& s) {
    if (s.store.IsOpen() || s.warnedClosed)
        return;
    s.warnedClosed = true;
    Log::Warning("Stored settings used while no settings file is open; values are not kept");
}

// The action runs even when the store is closed, and the store's own open checks then make writes
// fail and reads come back empty. It must not call PlayerPrefs again, because the mutex is not
// recursive and the thread would wait for itself. The plain auto return type gives a copy, so no
// reference into the store outlives the lock.
template <typename F>
auto WithStore(F&& action) {
    PrefsState& s = PrefsGlobals();
    std::lock_guard lock(s.mutex);
    WarnIfClosed(s);
    return action(s.store);
}

}  // namespace

bool PlayerPrefs::Open(const std::filesystem::path& file) {
    PrefsState& s = PrefsGlobals();
    std::lock_guard lock(s.mutex);
    // Cleared before the attempt, so a failed Open starts a new closed period with a warning of
    // its own.
    s.warnedClosed = false;
    return s.store.Open(file);
}

bool PlayerPrefs::OpenDefault() {
    // DataFolder::Get takes and releases its own lock before Open takes this one, so the two are
    // never held together.
    return Open(DataFolder::Get() / kFileName);
}

void PlayerPrefs::Close() {
    PrefsState& s = PrefsGlobals();
    std::lock_guard lock(s.mutex);
    s.store.Close();
    s.warnedClosed = false;
}

bool PlayerPrefs::IsOpen() {
    PrefsState& s = PrefsGlobals();
    std::lock_guard lock(s.mutex);
    return s.store.IsOpen();
}

bool PlayerPrefs::Persistent() {
    PrefsState& s = PrefsGlobals();
    std::lock_guard lock(s.mutex);
    return s.store.Persistent();
}

std::filesystem::path PlayerPrefs::File() {
    PrefsState& s = PrefsGlobals();
    std::lock_guard lock(s.mutex);
    return s.store.File();
}

bool PlayerPrefs::SetInt(std::string_view key, int value) {
    return WithStore([&](SettingsStore& st) { return st.SetInt(kPlain, key, value); });
}

bool PlayerPrefs::SetFloat(std::string_view key, float value) {
    return WithStore([&](SettingsStore& st) { return st.SetFloat(kPlain, key, value); });
}

bool PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    return WithStore([&](SettingsStore& st) { return st.SetString(kPlain, key, value); });
}

bool PlayerPrefs::SetColor(std::string_view key, const Color& value) {
    return WithStore([&](SettingsStore& st) { return st.SetColor(kPlain, key, value); });
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    // The store gives an empty optional for a missing key, a value of another type, a failed read
    // or a closed store, and value_or turns each of these into the default.
    return WithStore([&](SettingsStore& st) { return st.GetInt(kPlain, key).value_or(defaultValue); });
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return WithStore([&](SettingsStore& st) { return st.GetFloat(kPlain, key).value_or(defaultValue); });
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return WithStore(
        [&](SettingsStore& st) { return st.GetString(kPlain, key).value_or(std::string(defaultValue)); });
}

Color PlayerPrefs::GetColor(std::string_view key, const Color& defaultValue) {
    return WithStore([&](SettingsStore& st) { return st.GetColor(kPlain, key).value_or(defaultValue); });
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return WithStore([&](SettingsStore& st) { return st.HasKey(kPlain, key); });
}

bool PlayerPrefs::DeleteKey(std::string_view key) {
    return WithStore([&](SettingsStore& st) { return st.DeleteKey(kPlain, key); });
}

bool PlayerPrefs::DeleteAll() {
    return WithStore([](SettingsStore& st) { return st.DeleteAll(); });
}

bool PlayerPrefs::Save() {
    return IsOpen();
}

bool PlayerPrefs::SetEncryptedRaw(std::string_view key, std::string_view cipherText) {
    return WithStore(
        [&](SettingsStore& st) { return st.SetString(SettingNamespace::Encrypted, key, cipherText); });
}

std::optional<std::string> PlayerPrefs::GetEncryptedRaw(std::string_view key) {
    return WithStore([&](SettingsStore& st) { return st.GetString(SettingNamespace::Encrypted, key); });
}

bool PlayerPrefs::HasEncryptedRaw(std::string_view key) {
    return WithStore([&](SettingsStore& st) { return st.HasKey(SettingNamespace::Encrypted, key); });
}

}  // namespace engine
