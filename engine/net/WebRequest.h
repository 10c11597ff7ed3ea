#pragma once
// WebRequest: one HTTP(S) transfer (GET, form POST, file download, texture download), sent through a
// WebRequestPump and finished during its Poll, so the frame loop never waits on the network.
// Callers may rely on:
// - only http:// and https:// are fetched, also across redirects; at most kMaxRedirects redirects are
//   followed; TLS certificates and host names are always verified;
// - every request ends: kConnectTimeoutSeconds to connect, timeoutSeconds in total (default
//   kDefaultTimeoutSeconds), and a transfer slower than kLowSpeedLimitBytesPerSecond for
//   kLowSpeedTimeSeconds is dropped;
// - an answer bigger than maxResponseBytes (default kDefaultMaxResponseBytes) is cut off and reported as
//   a network error, whether or not the server announced its length;
// - when IsDone(): exactly one of success, isNetworkError() (no usable answer: refused, timed out,
//   too big, bad scheme, aborted, file not saved) or isHttpError() (an answer with status >= 400);
// - DownloadFile writes to a temporary file beside destPath and renames it over destPath only after a
//   complete 2xx answer, so destPath never holds a partial file;
// - onComplete runs on the main thread inside WebRequestPump::Poll, once, unless the request was
//   aborted; a routine can instead wait on IsDone().
// Settings (timeoutSeconds, maxResponseBytes, onComplete) are read when the request is sent.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class WebRequestPump;

class WebRequest {
  public:
    static constexpr double kDefaultTimeoutSeconds = 30.0;
    static constexpr long kConnectTimeoutSeconds = 10;
    static constexpr long kLowSpeedLimitBytesPerSecond = 1;
    static constexpr long kLowSpeedTimeSeconds = 15;
    static constexpr long kMaxRedirects = 3;
    static constexpr std::size_t kDefaultMaxResponseBytes = 16u * 1024u * 1024u;

    enum class Kind { Get, PostForm, DownloadFile, DownloadTexture };
    using FormFields = std::vector<std::pair<std::string, std::string>>;
    using Callback = std::function<void(WebRequest&)>;

    static std::shared_ptr<WebRequest> Get(std::string url);
    /// Sends the fields as application/x-www-form-urlencoded, in the given order, names and values escaped.
    static std::shared_ptr<WebRequest> PostForm(std::string url, const FormFields& fields);
    static std::shared_ptr<WebRequest> DownloadFile(std::string url, std::filesystem::path destPath);
    /// Keeps the answer's bytes in memory for the renderer to decode.
    static std::shared_ptr<WebRequest> DownloadTexture(std::string url);

  private:
    struct Key {
        explicit Key() = default;
    };

  public:
    /// Use the factories above; the key keeps construction to them.
    WebRequest(Key, Kind kind, std::string url);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    /// Total time allowed, in seconds; values <= 0 mean the default.
    double timeoutSeconds = kDefaultTimeoutSeconds;
    std::size_t maxResponseBytes = kDefaultMaxResponseBytes;
    /// A GET for the bytes from this offset to the end (a range request); 0 asks for everything. A
    /// server that ignores ranges answers 200 with the whole body: check responseCode() (206 = part).
    std::uint64_t rangeFrom = 0;
    Callback onComplete;

    /// Stops the request: it is done at once, as a network error "Request aborted", and onComplete
    /// is not called. No effect once done.
    void Abort();

    bool IsDone() const { return done_; }
    bool isNetworkError() const { return networkError_; }
    bool isHttpError() const { return httpError_; }
    /// The HTTP status of the last answer; 0 when none arrived.
    long responseCode() const { return responseCode_; }
    /// Empty on success.
    const std::string& error() const { return error_; }
    /// The answer's body (empty for DownloadFile, whose body goes to the file).
    const std::string& text() const { return body_; }
    std::span<const std::uint8_t> bytes() const;

    Kind kind() const { return kind_; }
    const std::string& url() const { return url_; }
    const std::filesystem::path& destPath() const { return destPath_; }

  private:
    friend class WebRequestPump;
    struct FileCloser {
        void operator()(std::FILE* f) const;
    };
    struct EasyCleanup {
        void operator()(void* easy) const;
    };

    // Used by the pump: StartTransfer returns a configured curl easy handle, or nullptr after
    // finishing the request with an error.
    void* StartTransfer();
    void* TransferHandle() const { return easy_.get(); }
    void CompleteTransfer(int curlCode);
    void ReleaseTransfer(bool keepFile);
    void Fail(std::string message);
    bool Sent() const { return sent_; }
    bool AbortRequested() const { return abortRequested_; }
    void RunCallback();

    bool OpenTempFile();
    bool SaveDownload();
    void LogFailure() const;
    static std::size_t OnData(char* data, std::size_t size, std::size_t count, void* self);
    std::size_t Receive(const char* data, std::size_t length);

    Kind kind_;
    std::string url_;
    std::string postBody_;
    std::filesystem::path destPath_;
    std::filesystem::path tempPath_;

    std::unique_ptr<void, EasyCleanup> easy_;
    std::unique_ptr<std::FILE, FileCloser> file_;
    std::vector<char> curlError_;
    std::size_t received_ = 0;
    std::size_t limit_ = kDefaultMaxResponseBytes;
    bool overLimit_ = false;
    bool fileWriteFailed_ = false;

    bool sent_ = false;
    bool done_ = false;
    bool abortRequested_ = false;
    bool networkError_ = false;
    bool httpError_ = false;
    long responseCode_ = 0;
    std::string error_;
    std::string body_;
};

}  // namespace engine
