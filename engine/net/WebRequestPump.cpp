/*
 * Each request sits in one of two lists: active while its easy handle is attached to the multi
 * handle, or finishedEarly when it failed inside Send. Poll gathers the finished ones from both
 * into a local list and runs their callbacks last, so a callback that calls Send changes no list
 * being walked. The multi handle does not own the easy handles added to it, so a handle is
 * detached before its request is completed or released.
 */
#include "engine/net/WebRequestPump.h"

#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace engine {

struct WebRequestPump::State {
    CURLM* multi = nullptr;
    std::vector<std::shared_ptr<WebRequest>> active;
    std::vector<std::shared_ptr<WebRequest>> finishedEarly;  // failed in Send; reported by the next Poll
    bool polling = false;
};

namespace {

// libcurl's global set-up has to come before its other calls; the once flag lets every pump ask
// for it while only the first one runs it.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

WebRequestPump::WebRequestPump() : state_(std::make_unique<State>()) {
    InitCurlOnce();
    state_->multi = curl_multi_init();
    if (state_->multi == nullptr)
        Log::Error("Could not create the web request pump");
}

WebRequestPump::~WebRequestPump() {
    // libcurl expects the easy handles to be removed before the multi handle is cleaned up.
    AbortAll();
    if (state_->multi != nullptr)
        curl_multi_cleanup(state_->multi);
}

WebRequestPump& WebRequestPump::Default() {
    static WebRequestPump pump;
    return pump;
}

bool WebRequestPump::Send(const std::shared_ptr<WebRequest>& request) {
    if (!request || request->Sent() || request->IsDone()) {
        Log::Warning("A web request was sent twice or after it was aborted; ignored");
        return false;
    }
    void* easy = request->StartTransfer();
    if (easy == nullptr) {
        // StartTransfer has already recorded the error; Send still returns true, and the callback
        // waits for a Poll instead of running inside Send.
        state_->finishedEarly.push_back(request);
        return true;
    }
    if (state_->multi == nullptr || curl_multi_add_handle(state_->multi, easy) != CURLM_OK) {
        // The easy handle never joined the multi handle, so there is nothing to detach before
        // releasing it.
        request->ReleaseTransfer(false);
        request->Fail("Could not queue the transfer");
        state_->finishedEarly.push_back(request);
        return true;
    }
    state_->active.push_back(request);
    return true;
}

void WebRequestPump::Poll() {
    if (state_->polling || state_->multi == nullptr)
        return;  // a callback polling again
    state_->polling = true;
    // Taken before callbacks run: a request that fails to start inside a callback lands in the
    // emptied list and waits for a later Poll.
    std::vector<std::shared_ptr<WebRequest>> completed = std::move(state_->finishedEarly);
    state_->finishedEarly.clear();
    auto& active = state_->active;

    // Aborted requests leave before curl can call them again.
    std::erase_if(active, [this](const std::shared_ptr<WebRequest>& request) {
        if (!request->AbortRequested())
            return false;
        curl_multi_remove_handle(state_->multi, request->TransferHandle());
        request->ReleaseTransfer(false);
        return true;
    });

    int running = 0;
    const CURLMcode performed = curl_multi_perform(state_->multi, &running);
    if (performed != CURLM_OK)
        Log::Error("Web request pump failed: {}", curl_multi_strerror(performed));

    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(state_->multi, &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        CURL* easy = message->easy_handle;
        const CURLcode result = message->data.result;  // the message dies with the handle's removal
        auto it = std::find_if(active.begin(), active.end(),
                               [easy](const auto& request) { return request->TransferHandle() == easy; });
        curl_multi_remove_handle(state_->multi, easy);
        if (it == active.end())
            continue;
        // This reference keeps the request alive through its callback, even if the caller has
        // dropped its own.
        std::shared_ptr<WebRequest> request = std::move(*it);
        active.erase(it);
        request->CompleteTransfer(static_cast<int>(result));
        completed.push_back(std::move(request));
    }
    state_->polling = false;
    for (const auto& request : completed)
        request->RunCallback();
}

// Requests in finishedEarly are left alone, since they have already failed and only await their
// callback.
void WebRequestPump::AbortAll() {
    // Removing a transfer that has not finished closes its connection, so a server on the other end
    // sees the client leave at once instead of waiting out its read time-out.
    for (auto& request : state_->active) {
        curl_multi_remove_handle(state_->multi, request->TransferHandle());
        request->Abort();
        request->ReleaseTransfer(false);
    }
    state_->active.clear();
}

// An aborted request still counts until Poll or AbortAll takes it off the list.
std::size_t WebRequestPump::ActiveCount() const {
    return state_->active.size();
}

}  // namespace engine
