#include "app/EmbeddedService.h"

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/SqliteFile.h"
#include "service/DefaultFolders.h"
#include "service/Service.h"
#include "service/ServiceLog.h"

#include <cstdlib>
#include <system_error>

namespace app {
namespace {

std::string TrimSlash(std::string url) {
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    return url;
}

// A database for this run only. The service reads through a pool of its own connections, and an
// SQLite ":memory:" database belongs to the one connection that made it, so every read would fail: a
// file in a private temporary folder (removed when the service stops) serves them all. ":memory:"
// only when no such folder can be made.
std::string RunOnlyDatabase(std::filesystem::path& scratch) {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "ringblade-service-XXXXXX").string();
    if (!ec && mkdtemp(pattern.data()) != nullptr) {
        scratch = pattern;
        return (scratch / EmbeddedService::kDatabaseName).string();
    }
    engine::Log::Warning("no temporary folder for the embedded web service's data; its reads will fail");
    return ":memory:";
}

// The service's database in the data folder, with a damaged one set aside first; for this run only
// when the folder cannot be written (the game then runs on in memory too, and a service that failed
// to start would end every match at the connectivity check).
std::string DatabasePath(const std::filesystem::path& dataDir, std::filesystem::path& scratch) {
    const std::filesystem::path file = dataDir / EmbeddedService::kDatabaseName;
    if (!engine::DataFolder::IsWritable(dataDir)) {
        engine::Log::Info("the embedded web service keeps its data for this run only: {} cannot be written",
                          dataDir.string());
        return RunOnlyDatabase(scratch);
    }
    const std::optional<std::string> damage = engine::SqliteFile::Damage(file);
    if (!damage)
        return file.string();
    std::string error;
    const std::optional<std::filesystem::path> aside = engine::SqliteFile::MoveAside(file, error);
    if (!aside) {
        engine::Log::Error(
            "service database {} is damaged ({}) and could not be moved aside ({}); the "
            "embedded web service keeps its data for this run only",
            file.string(), *damage, error);
        return RunOnlyDatabase(scratch);
    }
    engine::Log::Error("service database {} is damaged ({}); moved it to {} and started a fresh one",
                       file.string(), *damage, aside->string());
    return file.string();
}

}  // namespace

EmbeddedService::EmbeddedService() = default;

EmbeddedService::~EmbeddedService() {
    Stop();
}

void EmbeddedService::Stop() {
    if (service_)
        service_->Stop();
    if (!scratch_.empty()) {
        service_.reset();  // its connections close before the files go
        std::error_code ec;
        std::filesystem::remove_all(scratch_, ec);
        scratch_.clear();
    }
}

bool EmbeddedService::Running() const {
    return service_ && service_->Running();
}
int EmbeddedService::Port() const {
    return service_ ? service_->Port() : 0;
}

bool EmbeddedService::Start(const std::filesystem::path& dataDir) {
    if (service_)
        return service_->Running();
    service::Config config;
    config.bindAddress = "127.0.0.1";
    config.port = 0;
    config.dbPath = DatabasePath(dataDir, scratch_);
    config.filesDir = service::DefaultFolders::Files();
    config.contentDir = service::DefaultFolders::Content();
    // Every request comes from this process: rate limiting would only throttle the game itself.
    config.rateBurst = 0;
    // The game is the only client of its own service on loopback: no per-client caps on it either.
    config.fileRateBurst = 0;
    config.maxConnectionsPerClient = 0;
    // Quitting the game must not wait for the game's own idle connections to time out.
    config.keepAliveMaxCount = 1;
    service::ServiceLog::SetSink([](service::LogLevel level, std::string_view line) {
        switch (level) {
            case service::LogLevel::Info:
                engine::Log::Debug("service: {}", line);
                break;
            case service::LogLevel::Warning:
                engine::Log::Warning("service: {}", line);
                break;
            case service::LogLevel::Error:
                engine::Log::Error("service: {}", line);
                break;
        }
    });
    service_ = std::make_unique<service::Service>(config);
    const auto started = service_->Start();
    if (!started) {
        engine::Log::Error("the embedded web service did not start: {}", started.error);
        return false;
    }
    engine::Log::Info("embedded web service on {}", service_->BaseUrl());
    return true;
}

ServiceEndpoints EmbeddedService::Resolve(const AppSettings& settings, const std::filesystem::path& dataDir) {
    ServiceEndpoints e;
    e.service = TrimSlash(settings.serviceUrl);
    e.fileHost = TrimSlash(settings.fileHostUrl);
    e.geoIp = TrimSlash(settings.geoIpUrl);
    e.ipLocation = settings.ipLocationUrl;
    e.ipLocationKey = settings.ipLocationKey;
    e.probe = settings.probeUrl;
    const bool needLocal = e.service.empty() || e.fileHost.empty() || e.geoIp.empty() || e.probe.empty();
    if (!needLocal || !Start(dataDir))
        return e;
    const std::string base = service_->BaseUrl();
    if (e.service.empty())
        e.service = base;
    if (e.fileHost.empty())
        e.fileHost = base + "/files";
    if (e.geoIp.empty())
        e.geoIp = base;
    if (e.probe.empty())
        e.probe = base + "/";
    return e;
}

}  // namespace app
