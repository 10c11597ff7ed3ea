#include "app/EmbeddedService.h"

#include "engine/core/Log.h"
#include "service/Service.h"
#include "service/ServiceLog.h"

namespace app {
namespace {

std::string TrimSlash(std::string url) {
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    return url;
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
    config.dbPath = (dataDir / "service.db").string();
    config.filesDir = RINGBLADE_SERVICE_FILES_DIR;
    config.contentDir = RINGBLADE_SERVICE_CONTENT_DIR;
    // Every request comes from this process: rate limiting would only throttle the game itself.
    config.rateBurst = 0;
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
