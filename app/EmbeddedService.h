#pragma once
// EmbeddedService: the maker's web service run inside the game on 127.0.0.1 with an ephemeral port,
// a database in the data folder and the shipped content, for when the settings name no remote
// service. Resolve() fills the game's service addresses either way.

#include "app/AppSettings.h"
#include "net/ServiceEndpoints.h"

#include <filesystem>
#include <memory>

namespace service {
class Service;
}

namespace app {

class EmbeddedService {
  public:
    /// The service's database in the data folder. A damaged one is set aside as "<name>.corrupt" (one
    /// error line) and a fresh one started; a folder that cannot be written gets a database for this
    /// run only, in a private temporary folder removed when the service stops.
    static constexpr const char* kDatabaseName = "service.db";

    EmbeddedService();
    ~EmbeddedService();
    EmbeddedService(const EmbeddedService&) = delete;
    EmbeddedService& operator=(const EmbeddedService&) = delete;

    /// The addresses to use: the settings' own where given; the embedded service (started on demand)
    /// for every address left empty. If the service cannot start, those addresses stay empty and the
    /// features fall back to their cached or built-in data.
    ServiceEndpoints Resolve(const AppSettings& settings, const std::filesystem::path& dataDir);

    /// Stops the embedded service, if one runs; safe to call again.
    void Stop();
    bool Running() const;
    int Port() const;

  private:
    bool Start(const std::filesystem::path& dataDir);
    std::unique_ptr<service::Service> service_;
    std::filesystem::path scratch_;
};

}  // namespace app
