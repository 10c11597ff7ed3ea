#pragma once
// RequestHandlers: the service's endpoints as plain functions over httplib requests. Every handler
// checks its input completely before touching storage, so a refused request changes nothing.

#include <httplib.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "service/ClientAddress.h"
#include "service/Config.h"
#include "service/ContentStore.h"
#include "service/FileHost.h"
#include "service/FormFields.h"
#include "service/Store.h"

namespace service {

class RequestHandlers {
  public:
    RequestHandlers(const Config& config, Store& store);

    /// Registers every route on `server`.
    void Register(httplib::Server& server);
    /// Sets the port the server bound, for answers that name the service's own address.
    void SetBoundPort(int port) { boundPort_ = port; }

    /// The address the request comes from, through a trusted proxy's X-Forwarded-For when it has one.
    std::string ClientOf(const httplib::Request& req) const;

    /// Sends a JSON error answer; unread request bodies close the connection.
    static void Fail(httplib::Response& res, int status, std::string_view message);

  private:
    void Leaderboard(const httplib::Request& req, httplib::Response& res,
                     const httplib::ContentReader& reader);
    void AdAppList(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader);
    void Score(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader);
    void Achievement(const httplib::Request& req, httplib::Response& res,
                     const httplib::ContentReader& reader);
    void AdConfig(const httplib::Request& req, httplib::Response& res);
    void ScoreBoard(const httplib::Request& req, httplib::Response& res);
    void AchievementList(const httplib::Request& req, httplib::Response& res);
    void GeoLocation(const httplib::Request& req, httplib::Response& res);
    void ProbePage(const httplib::Request& req, httplib::Response& res);
    void StaticFile(const httplib::Request& req, httplib::Response& res);

    /// Reads and parses a bounded form body; on failure the error answer is already set.
    std::optional<FormFields> ReadForm(const httplib::Request& req, httplib::Response& res,
                                       const httplib::ContentReader& reader) const;
    std::string FilesBaseUrl(const httplib::Request& req) const;
    int LevelFor(std::optional<std::int64_t> best) const;

    const Config& config_;
    Store& store_;
    ClientAddress clients_;
    ContentStore content_;
    FileHost files_;
    int boundPort_ = 0;
};

}  // namespace service
