#include "service/Service.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <sys/socket.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include "service/ClientKey.h"
#include "service/DatabaseUrl.h"
#include "service/GuardedServer.h"
#include "service/RateLimiter.h"
#include "service/RequestHandlers.h"
#include "service/ServiceLog.h"
#include "service/Store.h"

namespace service {

struct Service::Impl {
    explicit Impl(Config c)
        : config(std::move(c)),
          postLimiter(config.ratePerSecond, config.rateBurst),
          fileLimiter(config.fileRatePerSecond, config.fileRateBurst) {}

    Config config;
    RateLimiter postLimiter;
    RateLimiter fileLimiter;
    std::unique_ptr<Store> store;
    std::unique_ptr<RequestHandlers> handlers;
    std::unique_ptr<GuardedServer> server;
    std::thread thread;
    std::atomic<int> port{0};
    std::mutex lifecycle;  // Start and Stop from different threads

    // The steps of Start, in order.
    GuardedServer::Limits Limits() const;
    /// Worker pool, socket options, body cap, rate limits and the error answers.
    void Guard(GuardedServer& server, Store& store, RequestHandlers& handlers);
    /// Binds the configured (or any free) port; the port, or <= 0 when it cannot listen.
    int Bind(GuardedServer& server) const;
    /// Starts the accept loop and waits until it runs.
    void Run(GuardedServer& server);
};

namespace {

std::chrono::steady_clock::duration Seconds(double seconds) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(seconds));
}

void CheckFolder(const std::string& dir, const char* what) {
    std::error_code ec;
    if (dir.empty()) {
        ServiceLog::Warning("no {} folder set", what);
    } else if (!std::filesystem::is_directory(dir, ec)) {
        ServiceLog::Warning("{} folder {} does not exist", what, dir);
    }
}

}  // namespace

Service::Service(Config config) : impl_(std::make_unique<Impl>(std::move(config))) {}

Service::~Service() {
    Stop();
}

GuardedServer::Limits Service::Impl::Limits() const {
    GuardedServer::Limits limits;
    limits.timeouts.idle = std::chrono::seconds(5);
    limits.timeouts.header = Seconds(config.headerTimeoutSeconds);
    limits.timeouts.body = Seconds(config.bodyTimeoutSeconds);
    limits.timeouts.write = std::chrono::seconds(5);
    limits.connectionsPerClient = config.maxConnectionsPerClient;
    limits.uncappedPeers = config.trustedProxies;
    limits.keepAliveMaxCount = static_cast<std::size_t>(std::max(1, config.keepAliveMaxCount));
    return limits;
}

void Service::Impl::Guard(GuardedServer& server, Store& store, RequestHandlers& handlers) {
    // The library owns and deletes the queue it is handed.
    server.new_task_queue = [threads = static_cast<std::size_t>(config.workerThreads)] {
        return new httplib::ThreadPool(threads);
    };
    // SO_REUSEADDR for quick restarts, but not the library's default SO_REUSEPORT: with it a second
    // service on the same port would bind silently and take a share of the first one's players.
    server.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    server.set_payload_max_length(config.maxBodyBytes);
    // Posts are rate limited before their body is read; file GETs have a bucket of their own. When
    // other services share the database, the post buckets are kept there, so a client gets the
    // same allowance however the load balancer spreads its posts. File GETs stay per service: their
    // limit guards each service's own memory and time.
    server.set_pre_routing_handler(
        [this, shared = &store, handlers = &handlers](const httplib::Request& req, httplib::Response& res) {
            const bool post = req.method == "POST";
            if (!post && req.path.rfind("/files/", 0) != 0)
                return httplib::Server::HandlerResponse::Unhandled;
            RateLimiter& limiter = post ? postLimiter : fileLimiter;
            const std::string client = handlers->ClientOf(req);
            bool allowed = true;
            if (post && shared->Shared()) {
                const auto spent =
                    shared->SpendToken("post", ClientKey::Of(client), config.ratePerSecond, config.rateBurst);
                if (!spent) {
                    RequestHandlers::Fail(res, 503, "storage error");
                    return httplib::Server::HandlerResponse::Handled;
                }
                allowed = *spent;
            } else {
                allowed = limiter.Allow(client);
            }
            if (allowed)
                return httplib::Server::HandlerResponse::Unhandled;
            res.set_header("Retry-After", std::to_string(limiter.RetryAfterSeconds()));
            RequestHandlers::Fail(res, 429, "too many requests");
            return httplib::Server::HandlerResponse::Handled;
        });
    server.set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
            if (!res.body.empty())
                return httplib::Server::HandlerResponse::Unhandled;
            res.set_content(
                nlohmann::json{{"error", "request failed with status " + std::to_string(res.status)}}.dump(),
                "application/json");
            return httplib::Server::HandlerResponse::Handled;
        }));
    server.set_exception_handler(
        [](const httplib::Request& req, httplib::Response& res, const std::exception_ptr& ep) {
            try {
                if (ep)
                    std::rethrow_exception(ep);
            } catch (const std::exception& e) {
                ServiceLog::Error("request {} {} failed: {}", req.method, req.path, e.what());
            } catch (...) {
                ServiceLog::Error("request {} {} failed", req.method, req.path);
            }
            RequestHandlers::Fail(res, 500, "internal error");
        });
}

int Service::Impl::Bind(GuardedServer& server) const {
    int port = config.port;
    if (port == 0) {
        port = server.bind_to_any_port(config.bindAddress);
    } else if (!server.bind_to_port(config.bindAddress, port)) {
        port = -1;
    }
    if (port > 0)
        server.WidenBacklog();
    return port;
}

void Service::Impl::Run(GuardedServer& server) {
    httplib::Server* raw = &server;
    thread = std::thread([raw] { raw->listen_after_bind(); });
    // Stop() must not race the accept loop's start, or it would find nothing to stop.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!raw->is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

Service::StartResult Service::Start() {
    std::lock_guard lock(impl_->lifecycle);
    Impl& s = *impl_;
    if (s.server)
        return {s.port.load(), {}};
    std::string error;
    if (!s.config.Validate(error))
        return {0, "bad configuration: " + error};
    CheckFolder(s.config.filesDir, "files");
    CheckFolder(s.config.contentDir, "content");

    StoreOptions storeOptions;
    storeOptions.connections = s.config.dbConnections;
    auto store = Store::Open(s.config.dbPath, error, storeOptions);
    // The URL may carry a password: error texts and log lines only ever show it redacted.
    const std::string shownDb = DatabaseUrl::Redacted(s.config.dbPath);
    if (!store)
        return {0, "cannot open database " + shownDb + ": " + error};

    auto handlers = std::make_unique<RequestHandlers>(s.config, *store);
    auto server = std::make_unique<GuardedServer>(s.Limits());
    s.Guard(*server, *store, *handlers);
    handlers->Register(*server);
    const int port = s.Bind(*server);
    if (port <= 0)
        return {0, "cannot listen on " + s.config.bindAddress + ":" + std::to_string(s.config.port)};
    handlers->SetBoundPort(port);
    if (s.config.publicBaseUrl.empty() && s.config.BindsEveryInterface()) {
        ServiceLog::Warning("no publicUrl set: answers name the address each client connected to");
    }
    s.Run(*server);
    s.store = std::move(store);
    s.handlers = std::move(handlers);
    s.server = std::move(server);
    s.port = port;
    ServiceLog::Info("service listening on {}:{} (database {})", s.config.bindAddress, port, shownDb);
    return {port, {}};
}

void Service::Stop() {
    std::lock_guard lock(impl_->lifecycle);
    Impl& s = *impl_;
    if (!s.server)
        return;
    s.server->StopNow();
    if (s.thread.joinable())
        s.thread.join();
    s.server.reset();
    s.handlers.reset();
    s.store.reset();
    s.port = 0;
}

int Service::Port() const {
    return impl_->port.load();
}

bool Service::Running() const {
    return impl_->port.load() != 0;
}

std::string Service::BaseUrl() const {
    return "http://" + impl_->config.bindAddress + ":" + std::to_string(impl_->port.load());
}

const Config& Service::GetConfig() const {
    return impl_->config;
}

}  // namespace service
