#include "app/EmbeddedService.h"

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/SqliteFile.h"
#include "service/DefaultFolders.h"
#include "service/Service.h"
#include "service/ServiceLog.h"

namespace app {
namespace {

std::string TrimSlash(std::string url) {
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    return url;
}

// The service's database in the data folder, with a damaged one set aside first; in memory when the
// folder cannot be written (the game then runs on in memory too, and a service that failed to start
// would end every match at the connectivity check).
std::string DatabasePath(const std::filesystem::path& dataDir) {
    const std::filesystem::path file = dataDir / EmbeddedService::kDatabaseName;
    if (!engine::DataFolder::IsWritable(dataDir)) {
        engine::Log::Info("the embedded web service keeps its data in memory: {} cannot be written",
                          dataDir.string());
        return ":memory:";
    }
    const std::optional<std::string> damage = engine::SqliteFile::Damage(file);
    if (!damage)
        return file.string();
    std::string error;
    const std::optional<std::filesystem::path> aside = engine::SqliteFile::MoveAside(file, error);
    if (!aside) {
        engine::Log::Error(
            "service database {} is damaged ({}) and could not be moved aside ({}); the "
            "embedded web service keeps its data in memory",
            file.string(), *damage, error);
        return ":memory:";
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
    config.dbPath = DatabasePath(dataDir);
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
