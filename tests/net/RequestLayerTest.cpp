/*
 * Checks the layer that fetches pages, images, audio and files, from the request calls and their
 * callbacks to the downloaders that write to disk. A test starts its transfers, steps frames until
 * the pump is empty or a callback has come, and then compares callbacks, files and log lines. The
 * answers come from loopback servers: the fixture's own with fixed pages and failures, a bare
 * socket server that ignores ranges, and others set up inside single tests. The header builders
 * near the end write only the start of an image, which lets the size check be tested with huge
 * sizes at no cost.
 */
#include "engine/core/BackgroundWork.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebRequestPump.h"
#include "engine/platform/Base64.h"
#include "engine/render/SdlHandles.h"
#include "engine/render/Sprite.h"
#include "net/C_WebRequest.h"
#include "net/FileTool.h"
#include "net/HttpDownloadItem.h"
#include "net/ImageHeader.h"
#include "net/WWWDownloadItem.h"
#include "net/WebRequestDownloadItem.h"
#include "shell/UiRoutineHost.h"
#include "support/LoopbackServer.h"
#include "support/SceneFixture.h"
#include "support/TempFolder.h"

#include <SDL_image.h>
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

// Gives an empty string for a file that does not exist, just as for an empty one; tests that must
// tell the two apart also ask the file system. Binary mode keeps the bytes as they are.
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
    // The socket is already listening when the constructor returns, so a client may connect at
    // once, even before the thread reaches accept. The thread starts last because Serve uses the
    // listener and the body.
    explicit PlainServer(std::string body) : body_(std::move(body)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        (void)::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 4);
        // The address was bound with port 0, which lets the system choose a free port; getsockname
        // tells which one it was.
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    // Shutting the listener down wakes the thread blocked in accept, which then fails and ends
    // Serve. The join has to follow, as the thread uses members that are about to be destroyed.
    ~PlainServer() {
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        thread_.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Written by the server thread and read by the test only after the download has finished. A
    // request without a Range header leaves the earlier value in place.
    std::string lastRange;

  private:
    void Serve() {
        for (;;) {
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0)
                return;
            std::string request;
            char buffer[1024];
            // A request may arrive in pieces, so reading goes on until the blank line that ends
            // the headers. A body would not be waited for, which is enough for the GET requests
            // sent here.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                request.append(buffer, static_cast<std::size_t>(n));
            }
            const auto at = request.find("Range: ");
            // The value starts 7 characters after the match, the length of "Range: ", and ends
            // before the line break: "Range: bytes=1000-" gives "bytes=1000-".
            if (at != std::string::npos)
                lastRange = request.substr(at + 7, request.find("\r\n", at) - at - 7);
            // One answer per connection: the length tells the client where the body ends, and the
            // close header keeps it from sending another request on a socket that is closed next.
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
            // Runs on a server thread; tests read lastBody only after RunIdle, when the answer has
            // already arrived.
            lastBody = req.body;
            res.set_content("{\"ok\":1}", "application/json");
        });
        server.server.Get("/broken-get", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("oops", "text/html");
        });
        server.server.Post("/broken",
                           [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
        server.Start();
    }
    void TearDown() override {
        // Stopped first, so no handler can still write to lastBody while the rest is taken down.
        server.Stop();
        loop->RemoveSystem(background);
        SceneFixture::TearDown();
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
    // Port 1 on loopback stands for an unreachable host: with no listener there, the connection is
    // refused quickly and no outside network is needed.
    web.Get("http://127.0.0.1:1/", [&](engine::WebRequest& r) {
        ++gets;
        deadError = r.error();
    });
    std::string text;
    web.Get(server.Url("/page"), [&](engine::WebRequest& r) { text = r.text(); });
    // The sprite called missing is null from the start, so only this count shows that its callback
    // really came with null.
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
    // Two ways to get no clip: an error status, and a good status whose text is not WAV data.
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
    // A success adds 1 and a failure 100, so a total of 1 can only mean one callback with a
    // success.
    int posted = 0;
    web.Post(server.Url("/form"), {{"UserId", "a b"}, {"Level", "3"}, {"Name", "é"}},
             [&](engine::WebRequest& r) { posted += C_WebRequest::Succeeded(r) ? 1 : 100; });
    RunIdle();
    EXPECT_EQ(posted, 1);
    // A space is sent as %20 and not as a plus sign, and é as the escapes of its two UTF-8 bytes.
    // The fields keep the order in which they were given.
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
    // Cleared so that the body of the earlier success cannot be taken for an answer to the failing
    // post.
    result.clear();
    web.PostJson(
        server.Url("/broken"), {}, [&](const std::string& body) { result = body; }, [&] { ++failures; });
    RunIdle();
    // The counter is shared by both calls, so 1 also shows that the successful post did not report
    // a failure.
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(result.empty());
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    const std::string line = log.Messages(LogLevel::Error).front();
    // Cuts as many characters off the end of the line as the address is long, which checks the
    // ending without fixing the wording of the error.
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
        {"an error page is not the file", "/missing", std::nullopt, ""},
        {"a server error", "/broken-get", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        // The address gets a query and the name is given by the caller: "/page" is fetched as
        // /page?v=1 and saved as page.txt. The folder sub does not exist before the first
        // download, which has to create it.
        WebRequestDownloadItem item(server.Url(c.path + "?v=1"), (folder.Path() / "sub").string(),
                                    std::string(c.path.substr(1)) + ".txt");
        // The outer optional tells whether the callback has run, the inner one whether it brought
        // bytes. With a single optional, a failed download would look like one still running.
        std::optional<std::optional<std::vector<std::uint8_t>>> got;
        item.StartDownload(DownloadItem::BytesCallback([&](const auto& bytes) { got = bytes; }));
        EXPECT_TRUE(item.isStartDownload());
        RunUntil([&] { return got.has_value(); });
        ASSERT_TRUE(got.has_value()) << c.name;
        ASSERT_EQ(got->has_value(), c.bytes.has_value()) << c.name;
        if (c.bytes) {
            EXPECT_EQ(std::string((*got)->begin(), (*got)->end()), *c.bytes) << c.name;
        }
        // After an error status there must be no file at all, so the text of the error page can
        // never be mistaken for the download.
        EXPECT_EQ(std::filesystem::exists(item.saveFilePath()), !c.file.empty()) << c.name;
        EXPECT_EQ(ReadFile(item.saveFilePath()), c.file) << c.name;
        EXPECT_EQ(item.succeeded(), c.bytes.has_value()) << c.name;
        EXPECT_FALSE(item.isStartDownload());
    }

    LogCapture log;
    // No name is given here, so it comes from the last segment of the address, a.gif.
    WebRequestDownloadItem dead("http://127.0.0.1:1/files/a.gif", (folder.Path() / "data").string());
    EXPECT_EQ(dead.saveFilePath(), (folder.Path() / "data" / "a.gif").string());
    std::optional<std::optional<std::vector<std::uint8_t>>> got;
    dead.StartDownload(DownloadItem::BytesCallback([&](const auto& bytes) { got = bytes; }));
    RunUntil([&] { return got.has_value(); });
    ASSERT_TRUE(got.has_value());
    EXPECT_FALSE(got->has_value()) << "only a transport failure gives nothing";
    // Searching backwards from position 0 can match only at the start, so this checks the
    // beginning of the line.
    EXPECT_EQ(log.Messages(LogLevel::Error).front().rfind("Download Error:", 0), 0u);

    bool done = false;
    WWWDownloadItem www(server.Url("/page"), (folder.Path() / "www").string(), "page.txt");
    www.StartDownload(DownloadItem::DoneCallback([&] { done = true; }));
    RunUntil([&] { return done; });
    EXPECT_EQ(ReadFile(www.saveFilePath()), "hello");
}

TEST_F(RequestLayerTest, AResumableDownloadAsksForWhatIsMissingAndSurvivesAServerIgnoringRanges) {
    // The two letters make mistakes visible: a wrong offset, a doubled part or leftover junk
    // changes the content and not just the size.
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
        std::ofstream(data / "a.gif.temp", std::ios::binary) << std::string(1000, ranges ? 'x' : 'j');
        // Both items find 1000 bytes in the temporary file and ask for the rest. With ranges, the
        // 500 missing bytes are appended, which makes 1500. Without them the answer holds all 1500
        // bytes and has to replace the junk; appending would leave 2500.
        HttpDownloadItem item(ranges ? files.Url("/files/a.gif") : plain.Url("/files/a.gif"), data.string());
        EXPECT_EQ(item.tempSaveFilePath(), (data / "a.gif.temp").string());
        bool done = false;
        item.StartDownload(DownloadItem::DoneCallback([&] { done = true; }));
        RunUntil([&] { return done; });
        ASSERT_TRUE(done);
        EXPECT_EQ(ranges ? rangeAsked : plain.lastRange, "bytes=1000-");
        // The length is that of the whole file, the 1000 bytes already there included, and not
        // just the 500 of a partial answer. The progress is therefore 1500 / 1500.
        EXPECT_EQ(item.GetLength(), 1500);
        EXPECT_EQ(item.GetCurrentLength(), 1500);
        EXPECT_FLOAT_EQ(item.GetProcess(), 1.0f);
        // The temporary must be gone after success, or the next download would take it for an
        // interrupted one and resume from it.
        EXPECT_FALSE(std::filesystem::exists(data / "a.gif.temp"));
        const std::string saved = ReadFile(data / "a.gif");
        ASSERT_EQ(saved.size(), 1500u) << (ranges ? "appended" : "replaced, never appended to");
        EXPECT_EQ(saved, whole);
    }
}

TEST_F(RequestLayerTest, CreatFileReplacesALongerFileWholeAndLeavesNothingBeside) {
    const std::filesystem::path file = folder.Path() / "deep" / "f.bin";
    // Takes the path of the file and creates the folder above it. CreatFile does not do this
    // itself, as the failing write at the end of the test shows.
    FileTool::CreateDirectory(file.string());
    FileTool::CreateDirectory("");  // nothing to do
    ASSERT_TRUE(FileTool::CreatFile(file.string(), std::vector<std::uint8_t>(100, 'a')));
    // A reader holding the old file keeps reading the old bytes: the new ones went to another file
    // that was renamed over it, so no moment shows half of them.
    std::ifstream reader(file, std::ios::binary);
    const std::vector<std::uint8_t> shorter{'b', 'c'};
    ASSERT_TRUE(FileTool::CreatFile(file.string(), shorter));
    // The new content is 2 bytes against 100 before. Writing over the old file without cutting it
    // would leave 98 old bytes behind the new ones.
    EXPECT_EQ(ReadFile(file), "bc");
    std::stringstream old;
    old << reader.rdbuf();
    EXPECT_EQ(old.str(), std::string(100, 'a'));
    // Counts whatever the folder holds; only f.bin may be left after two writes.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
        ++entries;
    EXPECT_EQ(entries, 1) << "no temporary left beside the file";

    LogCapture log;
    EXPECT_FALSE(FileTool::CreatFile((folder.Path() / "absent" / "g.bin").string(), shorter));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(RequestLayerTest, OnlyPlainNamesFromAnAddressAreWritten) {
    // This handler accepts any name under /files/, so a refusal below is the client's decision and
    // not the server's.
    server.server.Get(R"(/files/(.*))", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("gif", "image/gif");
    });
    struct Case {
        std::string tail;   // what follows "/files/" in the address
        const char* saved;  // the file written in the folder, nullptr when refused
    };
    // Query and fragment are no part of the name: b.gif?t1 is saved as b.gif. The entries %2e%2e,
    // a%2Fb and a%5Cb are escaped forms of two dots, a slash and a backslash, and they are refused
    // just like the plain two dots, a leading dot and an empty name.
    const std::vector<Case> cases = {
        {"b.gif?t1", "b.gif"}, {"b-1_c.png#x", "b-1_c.png"}, {"..", nullptr},    {"%2e%2e", nullptr},
        {".x", nullptr},       {"a%2Fb", nullptr},           {"a%5Cb", nullptr}, {"", nullptr},
    };
    const std::filesystem::path data = folder.Path() / "in" / "data";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        // Removed for each case, so that a folder found afterwards was created by this case and
        // not by an earlier one.
        std::filesystem::remove_all(folder.Path() / "in");
        const int before = server.requests;
        LogCapture log;
        // Counted because a refusal must still call back, exactly once, or the caller would wait
        // forever.
        int calls = 0;
        std::optional<std::vector<std::uint8_t>> got;
        WebRequestDownloadItem item(server.Url("/files/" + c.tail), data.string());
        EXPECT_EQ(item.hasPlainName(), c.saved != nullptr);
        item.StartDownload(DownloadItem::BytesCallback([&](const auto& bytes) {
            ++calls;
            got = bytes;
        }));
        RunIdle();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(got.has_value(), c.saved != nullptr);
        if (c.saved) {
            EXPECT_EQ(ReadFile(data / c.saved), "gif");
            continue;
        }
        EXPECT_EQ(server.requests, before) << "a refused name sends nothing";
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_FALSE(std::filesystem::exists(folder.Path() / "in")) << "nothing created anywhere";
    }
    // A name given by the caller keeps only its last segment, which must be plain as well.
    const std::vector<std::pair<std::string, std::string>> given = {{"sub/c.png", data.string() + "/c.png"},
                                                                    {"../../d.gif", data.string() + "/d.gif"},
                                                                    {"..", ""},
                                                                    {"e/", ""}};
    // The name ../../d.gif keeps only d.gif and so stays inside the data folder. For ".." and "e/"
    // nothing usable is left.
    for (const auto& [name, saved] : given) {
        // The address itself ends in the plain name x. A bad name from the caller must still be
        // refused instead of falling back to it.
        WebRequestDownloadItem item(server.Url("/files/x"), data.string(), name);
        EXPECT_EQ(item.hasPlainName(), !saved.empty()) << name;
        if (!saved.empty()) {
            EXPECT_EQ(item.saveFilePath(), saved) << name;
        }
    }

    // The other kinds refuse the same way, and say so through their one callback.
    HttpDownloadItem http(server.Url("/files/.."), data.string());
    WWWDownloadItem www(server.Url("/files/%2e%2e"), data.string());
    int done = 0;
    http.StartDownload(DownloadItem::DoneCallback([&] { ++done; }));
    www.StartDownload(DownloadItem::DoneCallback([&] { ++done; }));
    RunIdle();
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(http.succeeded() || www.succeeded());
    // The last round of the loop removed this folder and refused its name, so this also covers the
    // items built since then.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "in"));
}

TEST_F(RequestLayerTest, EveryDownloaderCallsBackOnceAndWritesNothingWhenTheTransferFails) {
    const std::string dead = "http://127.0.0.1:1/files/f.gif";
    // One transport failure and two error statuses; all three kinds of downloader have to treat
    // them alike.
    const std::vector<std::pair<const char*, std::string>> sources = {
        {"unreachable", dead}, {"404", server.Url("/missing")}, {"500", server.Url("/broken-get")}};
    for (const auto& [what, url] : sources) {
        SCOPED_TRACE(what);
        const std::filesystem::path data = folder.Path() / what;
        std::filesystem::create_directories(data);
        const std::string name = "f.gif";
        // A good earlier copy must survive a failed refresh.
        std::ofstream(data / name, std::ios::binary) << "old";
        // Each downloader gets a folder of its own with its own old copy, so damage done by one
        // cannot be hidden by another.
        WebRequestDownloadItem web(url, data.string(), name);
        HttpDownloadItem http(url, (data / "http").string(), name);
        WWWDownloadItem www(url, (data / "www").string(), name);
        std::filesystem::create_directories(data / "http");
        std::filesystem::create_directories(data / "www");
        std::ofstream(data / "http" / name, std::ios::binary) << "old";
        std::ofstream(data / "www" / name, std::ios::binary) << "old";
        int webCalls = 0, httpCalls = 0, wwwCalls = 0;
        // Starts as true, so only a callback that really came without bytes can turn it to false.
        bool webGotBytes = true;
        web.StartDownload(DownloadItem::BytesCallback([&](const auto& bytes) {
            ++webCalls;
            webGotBytes = bytes.has_value();
        }));
        http.StartDownload(DownloadItem::DoneCallback([&] { ++httpCalls; }));
        www.StartDownload(DownloadItem::DoneCallback([&] { ++wwwCalls; }));
        RunIdle();
        EXPECT_EQ(webCalls, 1);
        EXPECT_EQ(httpCalls, 1);
        EXPECT_EQ(wwwCalls, 1);
        EXPECT_FALSE(webGotBytes);
        EXPECT_FALSE(web.succeeded() || http.succeeded() || www.succeeded());
        for (const auto& file : {data / name, data / "http" / name, data / "www" / name})
            EXPECT_EQ(ReadFile(file), "old") << file;
        // A failure also ends the started state, so the item does not look busy afterwards.
        EXPECT_FALSE(http.isStartDownload());
    }
}

TEST_F(RequestLayerTest, ResumableDownloadsKeepTheirOwnTemporaryAndOneTransferPerFile) {
    testsupport::LoopbackServer slow;
    slow.server.Get(R"(/files/(.*))", [](const httplib::Request& req, httplib::Response& res) {
        // The delay keeps the first transfer open while the other two are started, which is the
        // overlap this test is about.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        res.set_content("body of " + req.matches[1].str(), "application/octet-stream");
    });
    slow.Start();
    const std::string data = (folder.Path() / "d").string();
    // Three addresses but two files: a.gif and a.gif?second are both saved as a.gif, while a.png
    // differs in its extension alone.
    HttpDownloadItem gif(slow.Url("/files/a.gif"), data);
    HttpDownloadItem png(slow.Url("/files/a.png"), data);
    HttpDownloadItem again(slow.Url("/files/a.gif?second"), data);
    // A temporary name built without the extension would be the same for both, and their bytes
    // would end up in one file.
    EXPECT_NE(gif.tempSaveFilePath(), png.tempSaveFilePath());
    int gifCalls = 0, pngCalls = 0, againCalls = 0;
    LogCapture log;
    gif.StartDownload(DownloadItem::DoneCallback([&] { ++gifCalls; }));
    png.StartDownload(DownloadItem::DoneCallback([&] { ++pngCalls; }));
    again.StartDownload(DownloadItem::DoneCallback([&] { ++againCalls; }));
    // Checked before any frame is stepped: the refusal calls back from inside StartDownload, so
    // callers must be ready for a callback before that call returns.
    EXPECT_EQ(againCalls, 1) << "a second transfer to a file being downloaded fails at once";
    EXPECT_FALSE(again.succeeded());
    RunIdle();
    EXPECT_EQ(gifCalls, 1);
    EXPECT_EQ(pngCalls, 1);
    EXPECT_EQ(againCalls, 1);
    EXPECT_TRUE(gif.succeeded() && png.succeeded());
    // The body names the requested file, so bytes written to the wrong file would show up here.
    EXPECT_EQ(ReadFile(gif.saveFilePath()), "body of a.gif");
    EXPECT_EQ(ReadFile(png.saveFilePath()), "body of a.png");
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    // The refused transfer must not have reached the server; only the two accepted ones did.
    EXPECT_EQ(slow.requests, 2);

    // Once the first has ended, the file may be fetched again.
    again.StartDownload(DownloadItem::DoneCallback([&] { ++againCalls; }));
    RunIdle();
    // One call from the refusal and one from this success: the same item may be started again
    // after a failure.
    EXPECT_EQ(againCalls, 2);
    EXPECT_TRUE(again.succeeded());

    // A transfer dropped unanswered (its routine host gone with the scene's objects) frees the file too.
    HttpDownloadItem dropped(slow.Url("/files/b.gif"), data);
    dropped.StartDownload(DownloadItem::DoneCallback([] {}));
    // Removing the host ends the routine that would have completed the download, so the release of
    // the file cannot depend on the transfer's normal end.
    scene->Destroy(Zanth::UiRoutineHost::Instance()->gameObject());
    Step(1);
    // Lets the abandoned request leave the pump before the same file is asked for again.
    RunIdle();
    HttpDownloadItem retry(slow.Url("/files/b.gif"), data);
    int retryCalls = 0;
    retry.StartDownload(DownloadItem::DoneCallback([&] { ++retryCalls; }));
    RunIdle();
    EXPECT_EQ(retryCalls, 1);
    EXPECT_TRUE(retry.succeeded()) << "the dropped transfer left no lock behind";
}

// Headers only: the size check must refuse these before any decoder sees the rest.
std::string PngHeader(std::uint32_t width, std::uint32_t height) {
    // The signature comes first, then the start of the IHDR chunk. The second piece is built with
    // an explicit length because it begins with zero bytes, at which a plain literal would end.
    std::string b = "\x89PNG\r\n\x1a\n";
    b += std::string("\0\0\0\x0dIHDR", 8);
    // Width and then height as four bytes each, highest byte first: 640 is 0x280 and becomes 00 00
    // 02 80.
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            b += static_cast<char>((v >> shift) & 0xFF);
    return b + std::string(13, '\0');
}

std::string Little16(std::uint32_t v) {
    // Low byte first, as GIF stores its sizes: 60000 is 0xEA60 and becomes 60 EA. Anything above
    // 65535 would lose its upper bits.
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}

// A GIF whose screen is `screen` pixels square and whose first frame claims `frame` pixels square.
std::string GifHeader(std::uint32_t screen, std::uint32_t frame) {
    std::string b = "GIF89a" + Little16(screen) + Little16(screen) + std::string("\0\0\0", 3);
    b += std::string("\x21\xf9\x04\0\0\0\0\0", 8);  // a graphic control extension
    // Position first, then the frame's own width and height. A reader gets here only by stepping
    // over the extension before it, so the helper tests that step too.
    b += "\x2c" + Little16(0) + Little16(0) + Little16(frame) + Little16(frame) + std::string(1, '\0');
    return b;
}

std::string JpegHeader(std::uint32_t width, std::uint32_t height) {
    // The segment's length of 4 counts its own two bytes and the two zeros after them; a reader
    // must use it to skip to the size segment.
    std::string b = "\xff\xd8\xff\xe0" + std::string("\0\x04\0\0", 4);  // SOI, a short APP0
    b += "\xff\xc0" + std::string("\0\x11\x08", 3);
    // JPEG stores the height before the width, high byte first: 1920 by 1080 is written as 04 38
    // 07 80. Swapping the two here would go unnoticed only for square images.
    b += {static_cast<char>(height >> 8), static_cast<char>(height & 0xFF), static_cast<char>(width >> 8),
          static_cast<char>(width & 0xFF)};
    return b;
}

TEST(ImageHeaderTest, ReadsTheDeclaredSizeOfEachKnownFormat) {
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<std::pair<std::uint32_t, std::uint32_t>> size;
    };
    // Just 26 bytes, which end right after the height field at offsets 22 to 25.
    std::string bmp = "BM" + std::string(24, '\0');
    bmp[18] = 0x20;                     // width 32
    bmp[22] = static_cast<char>(0xF0);  // height -16: stored top-down
    // Together with the 0xF0 before them these make -16 as a little-endian 32-bit number, F0 FF FF
    // FF. The reader has to return the size without the sign, 16.
    bmp[23] = bmp[24] = bmp[25] = static_cast<char>(0xFF);
    // The GIF declares a screen of 1 pixel but a frame of 60000, and the larger has to be
    // reported, or a small screen would hide a huge frame from the size cap. The cut PNG stops
    // after 20 bytes, which is after the width and before the height.
    const std::vector<Case> cases = {
        {"png", PngHeader(640, 480), std::pair{640u, 480u}},
        {"gif frame bigger than its screen", GifHeader(1, 60000), std::pair{60000u, 60000u}},
        {"jpeg", JpegHeader(1920, 1080), std::pair{1920u, 1080u}},
        {"bmp top-down", bmp, std::pair{32u, 16u}},
        {"png cut short", PngHeader(1, 1).substr(0, 20), std::nullopt},
        {"text", "hello", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size());
        const std::optional<ImageSize> size = ReadImageSize(bytes);
        // Has to be fatal: only when both sides agree may the block below read c.size.
        ASSERT_EQ(size.has_value(), c.size.has_value()) << c.name;
        if (size) {
            EXPECT_EQ(size->width, c.size->first) << c.name;
            EXPECT_EQ(size->height, c.size->second) << c.name;
        }
    }
}

TEST_F(RequestLayerTest, GetTextureRefusesImagesBeyondTheSizeCapBeforeDecoding) {
    const int cap = static_cast<int>(C_WebRequest::kMaxTextureSide);
    // A real image one pixel wider than the cap: the decoder would read it, so only the check stops it.
    const std::filesystem::path wide = folder.Path() / "wide.png";
    {
        // Two rows are enough, as only the width has to pass the cap; the picture stays small in
        // memory.
        engine::SurfacePtr surface(
            SDL_CreateRGBSurfaceWithFormat(0, cap + 1, 2, 32, SDL_PIXELFORMAT_ARGB8888));
        ASSERT_NE(surface, nullptr);
        ASSERT_EQ(IMG_SavePNG(surface.get(), wide.c_str()), 0);
        const std::string bytes = ReadFile(wide);
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
        ASSERT_NE(engine::Sprite::FromBytes({data, bytes.size()}, "wide"), nullptr) << "a decodable image";
    }
    // Both sides are checked, not the area: tall.png is 1 pixel wide and one row too high. At four
    // bytes per pixel, huge.png would need 40 GB once decoded. The data under /unknown gives no
    // readable size and is refused as well, whatever type the server names.
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"/wide.png", ReadFile(wide)},
        {"/huge.png", PngHeader(100000, 100000)},
        {"/tall.png", PngHeader(1, C_WebRequest::kMaxTextureSide + 1)},
        {"/frame.gif", GifHeader(1, 60000)},
        {"/unknown", "P6 1 1 255 abc"},
    };
    for (const auto& [path, body] : refused) {
        // The body is copied into the handler, because the list ends with the test while the
        // server runs on until TearDown.
        server.server.Get(path, [body = body](const httplib::Request&, httplib::Response& res) {
            res.set_content(body, "image/png");
        });
    }
    int calls = 0, images = 0;
    LogCapture log;
    for (const auto& entry : refused) {
        C_WebRequest::Instance().GetTexture(server.Url(entry.first),
                                            [&](const std::shared_ptr<engine::Sprite>& s) {
                                                ++calls;
                                                // Adds 1 for a sprite and 0 for null, so calls
                                                // counts the answers and images the decoded ones.
                                                images += s != nullptr;
                                            });
    }
    // The counterpart: one image within the cap, to show that the check does not simply refuse
    // everything.
    C_WebRequest::Instance().GetTexture(server.Url("/pixel.png"),
                                        [&](const std::shared_ptr<engine::Sprite>& s) {
                                            ++calls;
                                            images += s != nullptr;
                                        });
    RunIdle();
    // Five refused images and one accepted: a refusal still has to call back, with null.
    EXPECT_EQ(calls, 6);
    EXPECT_EQ(images, 1) << "only the small real image is decoded";
    EXPECT_EQ(log.Count(LogLevel::Error), 5) << "one line per refused image";
    for (const std::string& line : log.Messages(LogLevel::Error))
        EXPECT_EQ(line.find("cannot read the image"), std::string::npos) << "no decoder ran: " << line;
}

}  // namespace
