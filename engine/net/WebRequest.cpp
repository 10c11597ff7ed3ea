/*
 * Carries one HTTP request through a libcurl easy handle. A factory function creates the object,
 * StartTransfer configures the handle and returns it, Receive gathers the answer in memory or in a
 * temporary file, and CompleteTransfer settles the result and releases handle and file.
 * RunCallback then hands the request to its owner. The handle keeps raw pointers to this object
 * and to its error buffer, so both must stay in place while a transfer runs.
 */
#include "engine/net/WebRequest.h"

#include "engine/core/Log.h"

#include <curl/curl.h>
#include <fmt/format.h>
#include <unistd.h>
#include <cstdlib>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <system_error>

namespace engine {
namespace {

// Query strings can carry tokens; the log keeps only scheme, host and path.
std::string UrlForLog(const std::string& url) {
    // Without '?' or '#' the search gives npos, and substr then returns the whole URL.
    return url.substr(0, url.find_first_of("?#"));
}

std::string Escape(CURL* easy, const std::string& text) {
    char* escaped = curl_easy_escape(easy, text.data(), static_cast<int>(text.size()));
    if (escaped == nullptr)
        return {};
    // Copied first, because curl owns the buffer's allocation and it must go back through
    // curl_free.
    std::string out(escaped);
    curl_free(escaped);
    return out;
}

// Names and values are escaped separately, so a '&' or '=' inside them cannot split a field: a =
// "1", b = "x y" gives "a=1&b=x%20y".
std::string FormBody(const WebRequest::FormFields& fields) {
    CURL* easy = curl_easy_init();  // curl_easy_escape only needs some handle
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty())
            body += '&';
        body += Escape(easy, name);
        body += '=';
        body += Escape(easy, value);
    }
    curl_easy_cleanup(easy);
    return body;
}

}  // namespace

void WebRequest::FileCloser::operator()(std::FILE* f) const {
    std::fclose(f);
}
void WebRequest::EasyCleanup::operator()(void* easy) const {
    curl_easy_cleanup(static_cast<CURL*>(easy));
}

WebRequest::WebRequest(Key, Kind kind, std::string url) : kind_(kind), url_(std::move(url)) {}

WebRequest::~WebRequest() {
    // A request dropped in mid-transfer leaves no partial file behind.
    ReleaseTransfer(false);
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::make_shared<WebRequest>(Key{}, Kind::Get, std::move(url));
}

std::shared_ptr<WebRequest> WebRequest::PostForm(std::string url, const FormFields& fields) {
    auto request = std::make_shared<WebRequest>(Key{}, Kind::PostForm, std::move(url));
    // Encoded now, so the caller's fields need not outlive this call.
    request->postBody_ = FormBody(fields);
    return request;
}

std::shared_ptr<WebRequest> WebRequest::DownloadFile(std::string url, std::filesystem::path destPath) {
    auto request = std::make_shared<WebRequest>(Key{}, Kind::DownloadFile, std::move(url));
    request->destPath_ = std::move(destPath);
    return request;
}

std::shared_ptr<WebRequest> WebRequest::DownloadTexture(std::string url) {
    return std::make_shared<WebRequest>(Key{}, Kind::DownloadTexture, std::move(url));
}

// A view into body_, not a copy; it stops being valid when the body changes, as when Abort clears
// it.
std::span<const std::uint8_t> WebRequest::bytes() const {
    return {reinterpret_cast<const std::uint8_t*>(body_.data()), body_.size()};
}

// Only marks the request: the handle and any temporary file stay until ReleaseTransfer, and
// Receive refuses further data. A finished request keeps its result.
void WebRequest::Abort() {
    if (done_)
        return;
    abortRequested_ = true;
    done_ = true;
    networkError_ = true;
    error_ = "Request aborted";
    body_.clear();
}

void* WebRequest::StartTransfer() {
    sent_ = true;
    // Copied so that a later change to maxResponseBytes cannot alter the cap of a running
    // transfer.
    limit_ = maxResponseBytes;
    CURL* easy = curl_easy_init();
    if (easy == nullptr) {
        Fail("Could not start a transfer");
        return nullptr;
    }
    // Owned from here on, so the error paths below free the handle through ReleaseTransfer.
    easy_.reset(easy);
    if (kind_ == Kind::DownloadFile && !OpenTempFile())
        return nullptr;
    // curl writes up to CURL_ERROR_SIZE bytes through the pointer it is given, so the string must
    // not be resized while the handle lives.
    curlError_.assign(CURL_ERROR_SIZE, '\0');
    // Clamped so absurd settings cannot overflow curl's long and off_t options.
    const double seconds = std::min(timeoutSeconds > 0.0 ? timeoutSeconds : kDefaultTimeoutSeconds, 1.0e6);
    const auto announcedCap = static_cast<curl_off_t>(
        std::min<std::size_t>(limit_, static_cast<std::size_t>(std::numeric_limits<curl_off_t>::max())));
    bool ok = true;
    // After the first failure the remaining options are skipped, and the single check of `ok`
    // below covers them all.
    auto set = [&](CURLoption option, auto value) {
        ok = ok && curl_easy_setopt(easy, option, value) == CURLE_OK;
    };
    set(CURLOPT_URL, url_.c_str());
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, kMaxRedirects);
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    set(CURLOPT_NOSIGNAL, 1L);  // timeouts must not raise SIGALRM in the game
#if LIBCURL_VERSION_NUM >= 0x075700
    // Aborting a request (or quitting) while its name lookup runs would otherwise wait for the lookup
    // to finish; the lookup thread is left to end on its own instead.
    set(CURLOPT_QUICK_EXIT, 1L);
#endif
    set(CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    set(CURLOPT_TIMEOUT_MS, static_cast<long>(std::llround(seconds * 1000.0)));
    set(CURLOPT_LOW_SPEED_LIMIT, kLowSpeedLimitBytesPerSecond);
    set(CURLOPT_LOW_SPEED_TIME, kLowSpeedTimeSeconds);
    // Refuses an announced oversized answer up front; OnData enforces the cap on whatever arrives.
    set(CURLOPT_MAXFILESIZE_LARGE, announcedCap);
    set(CURLOPT_WRITEFUNCTION, &WebRequest::OnData);
    set(CURLOPT_WRITEDATA, static_cast<void*>(this));
    set(CURLOPT_ERRORBUFFER, curlError_.data());
    set(CURLOPT_PRIVATE, static_cast<void*>(this));
    set(CURLOPT_USERAGENT, "Ringblade");
    // A plain range header rather than curl's resume: an answer with the whole body (status 200)
    // stays a success, and the caller decides what to do with it.
    const std::string range = fmt::format("{}-", rangeFrom);
    // An offset of 100 sends "100-", everything from byte 100 on. curl copies string options, so
    // the local `range` need not outlive this function.
    if (rangeFrom > 0 && kind_ != Kind::PostForm)
        set(CURLOPT_RANGE, range.c_str());
    // The size is set before the body because COPYPOSTFIELDS copies at once; without a size, curl
    // would stop at the first zero byte.
    if (kind_ == Kind::PostForm) {
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody_.size()));
        set(CURLOPT_COPYPOSTFIELDS, postBody_.c_str());
    }
    if (!ok) {
        // Fail does not free anything, so the handle and temporary file are released first.
        ReleaseTransfer(false);
        Fail("Could not configure the transfer");
        return nullptr;
    }
    return easy;
}

// The temporary file sits beside the destination, so the final rename stays within one file
// system. mkstemp replaces the X's in `pattern` with the name it chose.
bool WebRequest::OpenTempFile() {
    std::string pattern = destPath_.string() + ".part-XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
        // Read before the cleanup, whose own system calls may change errno.
        const std::string reason = std::strerror(errno);
        ReleaseTransfer(false);
        Fail(fmt::format("Could not create a file beside {}: {}", destPath_.string(), reason));
        return false;
    }
    // Recorded before fdopen, so ReleaseTransfer can remove the file if that fails.
    tempPath_ = pattern;
    file_.reset(fdopen(fd, "wb"));
    if (!file_) {
        // file_ takes over the descriptor only when fdopen succeeds; otherwise it must be closed
        // by hand.
        close(fd);
        ReleaseTransfer(false);
        Fail(fmt::format("Could not write {}", tempPath_.string()));
        return false;
    }
    return true;
}

// curl calls a plain function, so the object comes back through the pointer set as
// CURLOPT_WRITEDATA.
std::size_t WebRequest::OnData(char* data, std::size_t size, std::size_t count, void* self) {
    return static_cast<WebRequest*>(self)->Receive(data, size * count);
}

// Returning less than `length` makes curl abort the transfer.
std::size_t WebRequest::Receive(const char* data, std::size_t length) {
    if (overLimit_ || fileWriteFailed_ || abortRequested_)
        return 0;
    // Subtracting avoids the overflow that adding could cause, and received_ never passes limit_.
    // With a limit of 100 and 90 received, a chunk of 11 is refused whole.
    if (length > limit_ - received_) {
        overLimit_ = true;
        return 0;
    }
    received_ += length;
    if (file_) {
        if (std::fwrite(data, 1, length, file_.get()) != length) {
            fileWriteFailed_ = true;
            return 0;
        }
    } else {
        body_.append(data, length);
    }
    return length;
}

void WebRequest::CompleteTransfer(int curlCode) {
    const auto code = static_cast<CURLcode>(curlCode);
    curl_easy_getinfo(static_cast<CURL*>(easy_.get()), CURLINFO_RESPONSE_CODE, &responseCode_);
    if (code == CURLE_OK) {
        // The transfer itself worked, so this counts as an HTTP error, not a network error, and
        // body_ keeps the server's answer.
        if (responseCode_ >= 400) {
            httpError_ = true;
            error_ = fmt::format("HTTP {}", responseCode_);
        }
    } else {
        networkError_ = true;
        body_.clear();  // a cut-off answer is no answer
        // Our own flags come before curl's message, because a refused chunk reaches curl only as a
        // general write error. The second code is curl rejecting an announced size.
        if (overLimit_ || code == CURLE_FILESIZE_EXCEEDED) {
            error_ = fmt::format("Response larger than {} bytes", limit_);
        } else if (fileWriteFailed_) {
            error_ = fmt::format("Could not write {}", tempPath_.string());
        } else {
            error_ =
                curlError_.empty() || curlError_[0] == '\0' ? curl_easy_strerror(code) : curlError_.data();
        }
    }
    bool saved = false;
    // An error page or a cut-off answer must not replace the file at the destination.
    if (kind_ == Kind::DownloadFile && !networkError_ && !httpError_) {
        saved = SaveDownload();
        networkError_ = !saved;
    }
    // Comes after SaveDownload, which needs the open file and its temporary name; an unsaved file
    // is deleted here.
    ReleaseTransfer(saved);
    done_ = true;
    if (networkError_ || httpError_)
        LogFailure();
}

// Flushed and synced before the rename, so a crash never leaves an empty file under the final name.
bool WebRequest::SaveDownload() {
    // Taken from file_ so it is closed once, here, where the result of fclose can be checked: a
    // late write error may show up only then.
    std::FILE* f = file_.release();
    // fflush hands the buffered bytes to the system and fsync sends them to disk, so the order
    // matters.
    const bool written = std::fflush(f) == 0 && fsync(fileno(f)) == 0;
    const bool closed = std::fclose(f) == 0;
    std::error_code ec;
    if (written && closed)
        std::filesystem::rename(tempPath_, destPath_, ec);
    if (!written || !closed || ec) {
        error_ = fmt::format("Could not save {}: {}", destPath_.string(),
                             ec ? ec.message() : std::string(std::strerror(errno)));
        return false;
    }
    return true;
}

// Closes the file before removing it. Everything is left empty, so a second call, such as the
// destructor's after CompleteTransfer, does nothing.
void WebRequest::ReleaseTransfer(bool keepFile) {
    file_.reset();
    if (!tempPath_.empty() && !keepFile) {
        std::error_code ec;
        std::filesystem::remove(tempPath_, ec);
    }
    tempPath_.clear();
    easy_.reset();
}

// Ends the request without a transfer result; callers release what they hold beforehand.
void WebRequest::Fail(std::string message) {
    networkError_ = true;
    error_ = std::move(message);
    done_ = true;
    LogFailure();
}

void WebRequest::LogFailure() const {
    Log::Warning("Web request to {} failed: {}", UrlForLog(url_), error_);
}

void WebRequest::RunCallback() {
    // An aborted request never calls back.
    if (abortRequested_ || !onComplete)
        return;
    Callback callback = std::move(onComplete);  // once only, and no cycle through captured pointers
    // A move may leave the old value behind, so the member is cleared explicitly.
    onComplete = nullptr;
    // Exceptions stop here, so a throwing callback does not unwind into the code that called
    // RunCallback.
    try {
        callback(*this);
    } catch (const std::exception& e) {
        Log::Error("A web request callback threw: {}", e.what());
    } catch (...) {
        Log::Error("A web request callback threw a non-standard exception");
    }
}

}  // namespace engine
