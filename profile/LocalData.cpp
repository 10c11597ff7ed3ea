#include "profile/LocalData.h"

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "profile/DESEncoder.h"
#include "shell/AppInfo.h"

namespace Zanth::Helper {
namespace {

// Far more backups than a player will ever collect; the bound only keeps a broken store from looping.
constexpr int kMaxBackups = 10000;

}  // namespace

std::string LocalData::GetLocalDataKey(std::string_view key) {
    const std::string& appName = AppInfo::Instance().APP_NAME;
    const std::string_view prefix = appName.empty() ? kDevelopmentPrefix : std::string_view(appName);
    std::string out(prefix);
    out += '_';
    out += key;
    return out;
}

bool LocalData::StoreText(std::string_view key, const std::string& json, bool isEncry) {
    const std::string storageKey = GetLocalDataKey(key);
    if (!isEncry)
        return engine::PlayerPrefs::SetString(storageKey, json);
    const std::string cipher = DESEncoder::Encrypt(json);
    if (cipher == DESEncoder::kEncryptFailed) {
        engine::Log::Error("Stored value {} was not saved: it could not be enciphered", storageKey);
        return false;
    }
    return engine::PlayerPrefs::SetString(storageKey, cipher);
}

LocalData::Stored LocalData::LoadText(std::string_view key, bool isEncry) {
    Stored out;
    out.raw = engine::PlayerPrefs::GetString(GetLocalDataKey(key));
    if (out.raw.empty())
        return out;
    if (!isEncry) {
        out.state = Stored::State::Readable;
        out.json = out.raw;
        return out;
    }
    out.json = DESEncoder::Decrypt(out.raw);
    // A real value never deciphers to the bare literal: JSON text would carry quotes around it.
    out.state =
        out.json == DESEncoder::kDecryptFailed ? Stored::State::Undecipherable : Stored::State::Readable;
    return out;
}

void LocalData::KeepUnreadable(std::string_view key, const std::string& raw, std::string_view reason) {
    const std::string storageKey = GetLocalDataKey(key);
    const std::string base = storageKey + std::string(kUnreadableSuffix);
    // The first free backup key, unless an earlier backup already holds this very text (a value that
    // is read again before anything overwrites it is kept once, not once per read).
    std::string backup = base;
    bool alreadyKept = false;
    for (int n = 2; engine::PlayerPrefs::HasKey(backup) && n <= kMaxBackups; ++n) {
        if (engine::PlayerPrefs::GetString(backup) == raw) {
            alreadyKept = true;
            break;
        }
        backup = base + "_" + std::to_string(n);
    }
    if (!alreadyKept &&
        (engine::PlayerPrefs::HasKey(backup) || !engine::PlayerPrefs::SetString(backup, raw))) {
        engine::Log::Error(
            "Stored value {} cannot be read ({}) and could not be backed up; using the default", storageKey,
            reason);
        return;
    }
    engine::Log::Error("Stored value {} cannot be read ({}); kept it as {} and used the default", storageKey,
                       reason, backup);
}

}  // namespace Zanth::Helper
