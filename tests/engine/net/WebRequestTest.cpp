/*
 * Sends WebRequests through a WebRequestPump to an HTTP server that runs in the same process on a
 * loopback port. The server answers from its own threads, while the test thread drives the client
 * by polling, as a frame loop would. Handlers and tests share the captured form data and a release
 * flag under one mutex. The tests follow a request through success, HTTP errors, file downloads,
 * network failures and abort, and check that completion callbacks run inside Poll.
 */
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebRequestPump.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Twice the cap, so both big routes go over it whether or not the answer announces its length.
constexpr std::size_t kBigSize = 2u * 1024u * 1024u;
constexpr std::size_t kCap = 1024u * 1024u;

// Builds 200 KiB of binary data that the server sends and the tests compare against. The factor 31
// is odd, so the bytes run through all 256 values before repeating: 7, 38, 69 and so on. That
// includes zero bytes, which would expose code that treats the body as a C string.
std::string FileBody() {
    std::string body(200 * 1024, '\0');
    for (std::size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<char>((i * 31 + 7) & 0xFF);
    return body;
}

// A port nothing listens on: bound once to learn a free number, then released.
int UnusedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, which asks the system for a free one; getsockname
    // then reports which it was.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
        ADD_FAILURE() << "cannot bind a loopback socket";
    socklen_t length = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length);
    close(fd);
    return ntohs(addr.sin_port);
}

// A real HTTP server on 127.0.0.1 with one route per behaviour the client must cope with.
class WebRequestTest : public ::testing::Test {
  protected:
    // Routes are registered before the server thread starts, so no handler is added while requests
    // are being served.
    WebRequestTest() {
        server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello world", "text/plain");
        });
        server_.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("status body", "text/plain");
        });
        server_.Post("/form", [this](const httplib::Request& req, httplib::Response& res) {
            // Handlers run on server threads, so the captured form is written under the lock that
            // the test takes to read it.
            std::lock_guard lock(mutex_);
            formBody_ = req.body;
            formType_ = req.get_header_value("Content-Type");
            formParams_.clear();
            for (const auto& [name, value] : req.params)
                formParams_[name] = value;
            res.set_content("ok", "text/plain");
        });
        server_.Get("/file", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(FileBody(), "application/octet-stream");
        });
        server_.Get("/silent", [this](const httplib::Request&, httplib::Response& res) {
            // Longer than the 20 seconds PollUntilDone allows, so the client has to give up first.
            // The destructor wakes the handler early, so the test does not sit out the wait.
            WaitForRelease(30s);
            res.set_content("late", "text/plain");
        });
        // Sends one byte about every 100 ms and does not end by itself. The connection is never
        // idle for long, so a time-out that watched only for silence would not fire; the limit has
        // to cover the whole request.
        server_.Get("/trickle", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [this](std::size_t, httplib::DataSink& sink) {
                // False means the 100 ms passed without a release, so another byte is due; true
                // ends the answer.
                if (WaitForRelease(100ms)) {
                    sink.done();
                    return true;
                }
                return sink.write("x", 1);
            });
        });
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(kBigSize, 'b'), "application/octet-stream");
        });
        server_.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            // A chunked answer carries no length up front, so the client can notice the cap only
            // while data arrives. The offset counts the bytes sent so far: 32 pieces of 64 KiB
            // reach the 2 MiB end.
            res.set_chunked_content_provider("application/octet-stream",
                                             [](std::size_t offset, httplib::DataSink& sink) {
                                                 if (offset >= kBigSize) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 const std::string piece(64 * 1024, 'c');
                                                 return sink.write(piece.data(), piece.size());
                                             });
        });
        // Counts down to 0, so the number in the path is the number of redirects: /redirect/3 goes
        // through 2 and 1 and lands on 0.
        server_.Get(R"(/redirect/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            const int left = std::stoi(req.matches[1]);
            if (left == 0) {
                res.set_content("landed", "text/plain");
            } else {
                res.set_redirect("/redirect/" + std::to_string(left - 1));
            }
        });
        server_.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/passwd");
        });
        // Binding happens before the thread starts, so port_ is already known when a test calls
        // Url().
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Waits until the server is running, so that neither a request nor the destructor's stop()
        // comes too early.
        while (!server_.is_running())
            std::this_thread::sleep_for(1ms);
    }

    // The order matters: close the client, release blocked handlers, stop the server, then join.
    // If the release came after the join, a handler in /silent would hold up the shutdown for as
    // long as its wait lasts.
    ~WebRequestTest() override {
        pump_.reset();  // closes kept-alive connections, so the server's workers need not wait them out
        {
            // Setting the flag under the lock means a handler between checking it and going to
            // sleep cannot miss the notification.
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        release_.notify_all();
        server_.stop();
        thread_.join();
    }

    // True once the test is over, so blocked handlers let the server stop.
    bool WaitForRelease(std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        // Returns the predicate's value, so a spurious wake-up does not count as a release and a
        // time-out gives false.
        return release_.wait_for(lock, timeout, [this] { return released_; });
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // Polls like the frame loop until every request is done (bounded, so a hang fails instead).
    void PollUntilDone(const std::vector<std::shared_ptr<WebRequest>>& requests) {
        // Above the longest request time-out used here, 10 seconds, so a working client finishes
        // well before this bound.
        const auto deadline = Clock::now() + 20s;
        auto allDone = [&] {
            return std::all_of(requests.begin(), requests.end(), [](const auto& r) { return r->IsDone(); });
        };
        while (!allDone() && Clock::now() < deadline) {
            // The flag is true only around Poll, so a callback can tell whether it was called from
            // there. Poll runs on the test thread, so the flag needs no lock.
            insidePoll_ = true;
            pump_->Poll();
            insidePoll_ = false;
            std::this_thread::sleep_for(1ms);
        }
        insidePoll_ = true;
        pump_->Poll();  // callbacks of requests that failed before reaching curl
        insidePoll_ = false;
        // A fatal assertion leaves only this helper; the calling test carries on with its own
        // checks.
        ASSERT_TRUE(allDone());
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    // Guards released_ and the three form fields, which server threads and the test thread both
    // use.
    std::mutex mutex_;
    std::condition_variable release_;
    bool released_ = false;
    std::string formBody_;
    std::string formType_;
    std::map<std::string, std::string> formParams_;

    // Held by pointer so that the destructor can end the client before it stops the server.
    std::unique_ptr<WebRequestPump> pump_ = std::make_unique<WebRequestPump>();
    bool insidePoll_ = false;
    testsupport::TempFolder folder_;
};

// Sends five requests at once and expects one callback for each. An HTTP error status is an
// answer, not a network failure: its code and body stay readable, and only the HTTP flag and the
// error text are set.
TEST_F(WebRequestTest, AnswersCarryStatusBodyAndFlags) {
    struct Case {
        std::shared_ptr<WebRequest> request;
        long code;
        bool httpError;
        std::string body;
    } cases[] = {
        {WebRequest::Get(Url("/hello")), 200, false, "hello world"},
        {WebRequest::DownloadTexture(Url("/file")), 200, false, FileBody()},
        {WebRequest::Get(Url("/status/404")), 404, true, "status body"},
        {WebRequest::Get(Url("/status/500")), 500, true, "status body"},
        {WebRequest::Get(Url("/redirect/3")), 200, false, "landed"},  // exactly the redirect limit
    };
    std::map<WebRequest*, int> callbacks;
    std::vector<std::shared_ptr<WebRequest>> all;
    for (auto& c : cases) {
        c.request->onComplete = [&](WebRequest& r) {
            EXPECT_TRUE(insidePoll_);
            EXPECT_TRUE(r.IsDone());
            // Counted per request, so a callback that ran twice would show as 2.
            ++callbacks[&r];
        };
        ASSERT_TRUE(pump_->Send(c.request));
        all.push_back(c.request);
    }
    EXPECT_FALSE(pump_->Send(cases[0].request));  // a request is sent once
    PollUntilDone(all);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request->url());
        const WebRequest& r = *c.request;
        EXPECT_FALSE(r.isNetworkError()) << r.error();
        EXPECT_EQ(r.isHttpError(), c.httpError);
        EXPECT_EQ(r.responseCode(), c.code);
        // Comparing inside EXPECT_TRUE keeps 200 KiB of binary data out of a failure message.
        EXPECT_TRUE(r.text() == c.body);
        EXPECT_EQ(r.bytes().size(), c.body.size());
        EXPECT_EQ(r.error().empty(), !c.httpError);
        EXPECT_EQ(callbacks[c.request.get()], 1);
    }
    EXPECT_EQ(pump_->ActiveCount(), 0u);
}

TEST_F(WebRequestTest, FormPostSendsFieldsInOrderAndEncoded) {
    // The names and values hold the characters that have a meaning in a form body (&, =, +, % and
    // a space) as well as a non-ASCII letter and an empty value.
    const WebRequest::FormFields fields = {
        {"name", "Jürgen & co"}, {"score", "12"}, {"a=b", "x+y %20?"}, {"empty", ""}};
    auto request = WebRequest::PostForm(Url("/form"), fields);
    ASSERT_TRUE(pump_->Send(request));
    PollUntilDone({request});
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->text(), "ok");

    // The values were written on a server thread, so even after the answer they are read under the
    // lock.
    std::lock_guard lock(mutex_);
    EXPECT_EQ(formType_, "application/x-www-form-urlencoded");
    std::vector<std::string> sentNames;
    // The order is read from the raw body, because the map of parsed parameters is sorted by name.
    // Splitting at & works only if the & inside "Jürgen & co" was encoded; otherwise a fifth name
    // would appear.
    std::stringstream body(formBody_);
    for (std::string pair; std::getline(body, pair, '&');)
        sentNames.push_back(pair.substr(0, pair.find('=')));
    EXPECT_EQ(sentNames, (std::vector<std::string>{"name", "score", "a%3Db", "empty"})) << formBody_;
    // The server has decoded these, so equality shows that the encoding loses nothing.
    for (const auto& [name, value] : fields)
        EXPECT_EQ(formParams_[name], value) << name;
}

TEST_F(WebRequestTest, DownloadedFileAppearsOnlyWhenComplete) {
    const auto dest = folder_ / "level.bin";
    // The old content makes it visible whether a download replaced the file or left it alone.
    ASSERT_TRUE(testsupport::WriteFileBytes(dest, "previous version"));
    // True when the folder holds nothing but the target, so a partial file left behind under
    // another name would fail the check.
    auto onlyDestRemains = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) {
            names.push_back(entry.path().filename().string());
        }
        return names == std::vector<std::string>{"level.bin"};
    };

    auto good = WebRequest::DownloadFile(Url("/file"), dest);
    pump_->Send(good);
    PollUntilDone({good});
    EXPECT_FALSE(good->isNetworkError() || good->isHttpError()) << good->error();
    EXPECT_TRUE(testsupport::ReadFileBytes(dest) == FileBody());
    // The body went to disk, so the request keeps no copy of it as text.
    EXPECT_TRUE(good->text().empty());
    EXPECT_TRUE(onlyDestRemains());

    auto missing = WebRequest::DownloadFile(Url("/status/404"), dest);
    // One download fails by status, the other after part of its data has arrived. Both must leave
    // the earlier good file untouched.
    auto tooBig = WebRequest::DownloadFile(Url("/big-chunked"), dest);
    tooBig->maxResponseBytes = kCap;
    pump_->Send(missing);
    pump_->Send(tooBig);
    PollUntilDone({missing, tooBig});
    EXPECT_TRUE(missing->isHttpError());
    EXPECT_TRUE(tooBig->isNetworkError());
    EXPECT_TRUE(testsupport::ReadFileBytes(dest) == FileBody()) << "a failed download replaced the file";
    EXPECT_TRUE(onlyDestRemains());

    auto nowhere = WebRequest::DownloadFile(Url("/file"), folder_ / "no-such-dir" / "x.bin");
    bool called = false;
    // Records true only if the callback runs inside Poll. The folder does not exist, so the
    // request cannot open its file, yet Send itself must not call back; the next Poll does.
    nowhere->onComplete = [&](WebRequest&) { called = insidePoll_; };
    pump_->Send(nowhere);
    EXPECT_FALSE(called);
    PollUntilDone({nowhere});
    EXPECT_TRUE(nowhere->isNetworkError());
    EXPECT_TRUE(called);
}

TEST_F(WebRequestTest, FailuresEndAsNetworkErrors) {
    // One way to fail per row. errorHas leaves out the first letter of some words, so a capital
    // does not matter. Row order counts: the silent server must stay at index 1 for the timing
    // check below. /redirect/4 needs one hop more than the limit of three that the answers test
    // reaches, and /to-file shows that the scheme is checked again after a redirect.
    struct Case {
        const char* name;
        std::string url;
        double timeoutSeconds;
        std::size_t cap;
        std::string errorHas;
    } cases[] = {
        {"nothing listening", "http://127.0.0.1:" + std::to_string(UnusedPort()) + "/", 10.0, kCap, "onnect"},
        {"server never answers", Url("/silent"), 1.0, kCap, "imed out"},
        {"server trickles", Url("/trickle"), 1.5, kCap, "imed out"},
        {"announced answer too big", Url("/big"), 10.0, kCap, "larger than"},
        {"streamed answer too big", Url("/big-chunked"), 10.0, kCap, "larger than"},
        {"file scheme", "file:///etc/passwd", 10.0, kCap, "not supported"},
        {"ftp scheme", "ftp://127.0.0.1:" + std::to_string(port_) + "/", 10.0, kCap, "not supported"},
        {"redirect to file scheme", Url("/to-file"), 10.0, kCap, "not supported"},
        {"too many redirects", Url("/redirect/4"), 10.0, kCap, "redirects"},
    };
    LogCapture log;
    std::vector<std::shared_ptr<WebRequest>> requests;
    std::map<WebRequest*, double> finishedAfter;
    // All requests run side by side, so their times are measured from one common start.
    const auto start = Clock::now();
    for (const auto& c : cases) {
        auto request = WebRequest::Get(c.url);
        request->timeoutSeconds = c.timeoutSeconds;
        request->maxResponseBytes = c.cap;
        request->onComplete = [&](WebRequest& r) {
            finishedAfter[&r] = std::chrono::duration<double>(Clock::now() - start).count();
        };
        pump_->Send(request);
        requests.push_back(request);
    }
    PollUntilDone(requests);
    for (std::size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const WebRequest& r = *requests[i];
        EXPECT_TRUE(r.isNetworkError());
        EXPECT_FALSE(r.isHttpError());
        // Neither the partial "x" bytes nor the data received before the cap may remain as text.
        EXPECT_TRUE(r.text().empty());
        EXPECT_FALSE(r.error().empty());
        EXPECT_NE(r.error().find(cases[i].errorHas), std::string::npos) << r.error();
        // Three seconds of slack for a slow machine: the trickling server, limited to 1.5 seconds,
        // must be given up within 4.5.
        EXPECT_LT(finishedAfter[requests[i].get()], cases[i].timeoutSeconds + 3.0);
    }
    EXPECT_GT(finishedAfter[requests[1].get()], 0.9);  // the silent server got its full second
    // One warning for each failed request, nine in all.
    EXPECT_EQ(log.Count(LogLevel::Warning), static_cast<int>(requests.size()));
}

TEST_F(WebRequestTest, AbortEndsAtOnceWithoutCallback) {
    auto request = WebRequest::Get(Url("/silent"));
    bool called = false;
    request->onComplete = [&](WebRequest&) { called = true; };
    pump_->Send(request);
    // About 40 ms of polling lets the request get under way, so the abort meets a running transfer
    // rather than one still to be started.
    for (int i = 0; i < 20; ++i) {
        pump_->Poll();
        std::this_thread::sleep_for(2ms);
    }
    request->Abort();
    // Checked before the next Poll: the abort takes effect inside the call.
    EXPECT_TRUE(request->IsDone());
    EXPECT_TRUE(request->isNetworkError());
    EXPECT_EQ(request->error(), "Request aborted");
    // Gives the pump its chance to run a callback, which it must not take.
    pump_->Poll();
    EXPECT_EQ(pump_->ActiveCount(), 0u);
    EXPECT_FALSE(called);
    // An aborted request counts as used and cannot be sent again.
    EXPECT_FALSE(pump_->Send(request));
}

}  // namespace
}  // namespace engine
