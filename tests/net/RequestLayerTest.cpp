#include "engine/core/BackgroundWork.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebRequestPump.h"
#include "engine/platform/Base64.h"
#include "engine/render/Sprite.h"
#include "net/C_WebRequest.h"
#include "net/FileTool.h"
#include "net/HttpDownloadItem.h"
#include "net/WWWDownloadItem.h"
#include "net/WebRequestDownloadItem.h"
#include "support/LoopbackServer.h"
#include "support/SceneFixture.h"
#include "support/TempFolder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::LogCapture;
using engine::LogLevel;
using namespace Zanth::Net;

// A 1x1 red PNG.
constexpr const char* kPngBase64 =
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==";

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A bare HTTP/1.1 server that answers every request with 200 and the same body, whatever range was
// asked: what an old file host does.
class PlainServer {
  public:
    explicit PlainServer(std::string body) : body_(std::move(body)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        (void)::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 4);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~PlainServer() {
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        thread_.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    std::string lastRange;

  private:
    void Serve() {
        for (;;) {
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0)
                return;
            std::string request;
            char buffer[1024];
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                request.append(buffer, static_cast<std::size_t>(n));
            }
            const auto at = request.find("Range: ");
            if (at != std::string::npos)
                lastRange = request.substr(at + 7, request.find("\r\n", at) - at - 7);
            const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body_.size()) +
                                       "\r\nConnection: close\r\n\r\n" + body_;
            ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
            ::close(client);
        }
    }
    std::string body_;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

class RequestLayerTest : public testsupport::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        loop->AddSystem(background);
        server.server.Get("/page", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello", "text/plain");
        });
        server.server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/html");
        });
        server.server.Get("/pixel.png", [](const httplib::Request&, httplib::Response& res) {
            const auto png = engine::Base64::Decode(kPngBase64);
            res.set_content(std::string(png->begin(), png->end()), "image/png");
        });
        server.server.Post("/form", [this](const httplib::Request& req, httplib::Response& res) {
            lastBody = req.body;
            res.set_content("{\"ok\":1}", "application/json");
        });
        server.server.Post("/broken",
                           [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
        server.Start();
    }
    void TearDown() override {
        server.Stop();
        loop->RemoveSystem(background);
        SceneFixture::TearDown();
    }
    /// Runs frames until `done` holds (bounded, so a hang fails instead).
    template <class F>
    void RunUntil(F done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        Step(2);  // anything that would wrongly come later
    }
    /// Frames until no request is in flight.
    void RunIdle() {
        RunUntil([] { return engine::WebRequestPump::Default().ActiveCount() == 0; });
    }

    testsupport::LoopbackServer server;
    testsupport::TempFolder folder;
    engine::BackgroundWork background;
    std::string lastBody;
};

TEST_F(RequestLayerTest, EachOperationKeepsItsCallbackContract) {
    C_WebRequest& web = C_WebRequest::Instance();
    int gets = 0;
    std::string deadError;
    web.Get("http://127.0.0.1:1/", [&](engine::WebRequest& r) {
        ++gets;
        deadError = r.error();
    });
    std::string text;
    web.Get(server.Url("/page"), [&](engine::WebRequest& r) { text = r.text(); });
    int textureCalls = 0;
    std::shared_ptr<engine::Sprite> good, missing;
    web.GetTexture(server.Url("/pixel.png"), [&](std::shared_ptr<engine::Sprite> s) {
        ++textureCalls;
        good = std::move(s);
    });
    web.GetTexture(server.Url("/missing"), [&](std::shared_ptr<engine::Sprite> s) {
        ++textureCalls;
        missing = std::move(s);
    });
    int clips = 0;
    web.GetAudioClip(
        server.Url("/missing"), [&](const std::shared_ptr<AudioClip>&) { ++clips; }, AudioType::WAV);
    web.GetAudioClip(
        server.Url("/page"), [&](const std::shared_ptr<AudioClip>&) { ++clips; }, AudioType::WAV);
    RunIdle();
    EXPECT_EQ(gets, 1) << "an unreachable host still answers once";
    EXPECT_FALSE(deadError.empty());
    EXPECT_EQ(text, "hello");
    EXPECT_EQ(textureCalls, 2);
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->pixelSize(), glm::vec2(1.0f, 1.0f));
    EXPECT_EQ(missing, nullptr) << "an error status gives no texture";
    EXPECT_EQ(clips, 0) << "no clip callback after an error status, nor for bytes of another format";
}

TEST_F(RequestLayerTest, FormPostsSendTheirFieldsInOrderAndPostJsonReportsFailureOnce) {
    C_WebRequest& web = C_WebRequest::Instance();
    int posted = 0;
    web.Post(server.Url("/form"), {{"UserId", "a b"}, {"Level", "3"}, {"Name", "é"}},
             [&](engine::WebRequest& r) { posted += C_WebRequest::Succeeded(r) ? 1 : 100; });
    RunIdle();
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(lastBody, "UserId=a%20b&Level=3&Name=%C3%A9");

    web.Post(server.Url("/form"), {}, nullptr);  // no callback: skipped silently
    RunIdle();
    EXPECT_EQ(lastBody, "") << "an empty form sends an empty body";

    std::string result;
    int failures = 0;
    LogCapture log;
    web.PostJson(
        server.Url("/form"), {{"k", "v"}}, [&](const std::string& body) { result = body; },
        [&] { ++failures; });
    RunIdle();
    EXPECT_EQ(result, "{\"ok\":1}");
    result.clear();
    web.PostJson(
        server.Url("/broken"), {}, [&](const std::string& body) { result = body; }, [&] { ++failures; });
    RunIdle();
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(result.empty());
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    const std::string line = log.Messages(LogLevel::Error).front();
    EXPECT_EQ(line.substr(line.size() - server.Url("/broken").size()), server.Url("/broken"))
        << "the error text followed by the address";
}

TEST_F(RequestLayerTest, DownloadersNameTheirFileFromTheAddressAndWriteWhatArrives) {
    struct Case {
        const char* name;
        std::string path;
        std::optional<std::string> bytes;  // what the byte callback receives
        std::string file;                  // what the file holds afterwards ("" = no file)
    };
    const std::vector<Case> cases = {
        {"a page", "/page", "hello", "hello"},
        {"an error page is still written", "/missing", "not here", "not here"},
    };
    for (const Case& c : cases) {
        WebRequestDownloadItem item(server.Url(c.path + "?v=1"), (folder.Path() / "sub").string(),
                                    std::string(c.path.substr(1)) + ".txt");
        std::optional<std::optional<std::vector<std::uint8_t>>> got;
        item.StartDownload(DownloadItem::BytesCallback([&](const auto& bytes) { got = bytes; }));
        EXPECT_TRUE(item.isStartDownload());
        RunUntil([&] { return got.has_value(); });
        ASSERT_TRUE(got.has_value()) << c.name;
        ASSERT_TRUE(got->has_value()) << c.name;
        EXPECT_EQ(std::string((*got)->begin(), (*got)->end()), *c.bytes) << c.name;
        EXPECT_EQ(ReadFile(item.saveFilePath()), c.file) << c.name;
        EXPECT_FALSE(item.isStartDownload());
    }

    LogCapture log;
    WebRequestDownloadItem dead("http://127.0.0.1:1/files/a.gif", (folder.Path() / "data").string());
    EXPECT_EQ(dead.saveFilePath(), (folder.Path() / "data" / "a.gif").string());
    std::optional<std::optional<std::vector<std::uint8_t>>> got;
    dead.StartDownload(DownloadItem::BytesCallback([&](const auto& bytes) { got = bytes; }));
    RunUntil([&] { return got.has_value(); });
    ASSERT_TRUE(got.has_value());
    EXPECT_FALSE(got->has_value()) << "only a transport failure gives nothing";
    EXPECT_EQ(log.Messages(LogLevel::Error).front().rfind("Download Error:", 0), 0u);

    bool done = false;
    WWWDownloadItem www(server.Url("/page"), (folder.Path() / "www").string(), "page.txt");
    www.StartDownload(DownloadItem::DoneCallback([&] { done = true; }));
    RunUntil([&] { return done; });
    EXPECT_EQ(ReadFile(www.saveFilePath()), "hello");
}

TEST_F(RequestLayerTest, AResumableDownloadAsksForWhatIsMissingAndSurvivesAServerIgnoringRanges) {
    const std::string whole = std::string(1000, 'x') + std::string(500, 'y');
    std::string rangeAsked;
    testsupport::LoopbackServer files;
    files.server.Get("/files/a.gif", [&](const httplib::Request& req, httplib::Response& res) {
        rangeAsked = req.get_header_value("Range");
        // The server library answers a range itself (206 with the asked bytes).
        res.set_content(whole, "image/gif");
    });
    files.Start();
    // A server that ignores ranges: every answer is 200 with the whole file.
    PlainServer plain(whole);
    for (bool ranges : {true, false}) {
        const std::filesystem::path data = folder.Path() / (ranges ? "ranges" : "plain");
        std::filesystem::create_directories(data);
        // What an earlier, interrupted transfer left: the first 1000 bytes (or, without ranges, junk).
        std::ofstream(data / "a.temp", std::ios::binary) << std::string(1000, ranges ? 'x' : 'j');
        HttpDownloadItem item(ranges ? files.Url("/files/a.gif") : plain.Url("/files/a.gif"), data.string());
        EXPECT_EQ(item.tempSaveFilePath(), (data / "a.temp").string());
        bool done = false;
        item.StartDownload(DownloadItem::DoneCallback([&] { done = true; }));
        RunUntil([&] { return done; });
        ASSERT_TRUE(done);
        EXPECT_EQ(ranges ? rangeAsked : plain.lastRange, "bytes=1000-");
        EXPECT_EQ(item.GetLength(), 1500);
        EXPECT_EQ(item.GetCurrentLength(), 1500);
        EXPECT_FLOAT_EQ(item.GetProcess(), 1.0f);
        EXPECT_FALSE(std::filesystem::exists(data / "a.temp"));
        const std::string saved = ReadFile(data / "a.gif");
        ASSERT_EQ(saved.size(), 1500u) << (ranges ? "appended" : "replaced, never appended to");
        EXPECT_EQ(saved, whole);
    }
}

TEST_F(RequestLayerTest, CreatFileReplacesALongerFileExactly) {
    const std::filesystem::path file = folder.Path() / "deep" / "f.bin";
    FileTool::CreateDirectory(file.string());
    FileTool::CreateDirectory("");  // nothing to do
    ASSERT_TRUE(FileTool::CreatFile(file.string(), std::vector<std::uint8_t>(100, 'a')));
    const std::vector<std::uint8_t> shorter{'b', 'c'};
    ASSERT_TRUE(FileTool::CreatFile(file.string(), shorter));
    EXPECT_EQ(ReadFile(file), "bc");
}

}  // namespace
