/*
 * Asks a map service for the city of the device's local address and logs the answer. Start runs
 * Lookup as a routine, which builds the address, hands the request to the default pump and waits
 * until it is done. The answer then has to pass the transport and status check and the JSON
 * parsing; a failure at either point logs one error line and ends the routine.
 */
#include "net/BaiduIPLocation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/json/JsonError.h"
#include "engine/json/JsonSerializer.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebRequestPump.h"
#include "engine/platform/Network.h"
#include "net/C_WebRequest.h"

#include <memory>

namespace Zanth::Net {
namespace {

// Query values are escaped, so neither a setting nor an address can add keys of its own.
std::string QueryValue(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The byte is read as unsigned so that the shift below gives an index from 0 to 15; a signed
    // char above 0x7F would give a negative one. A space (0x20) becomes "%20", and the two UTF-8
    // bytes C3 A9 become "%C3%A9".
    for (unsigned char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

}  // namespace

bool BaiduIPLocation::Configure(engine::GameObject& host, const std::string& baseUrl,
                                const std::string& accessKey) {
    if (baseUrl.empty() || accessKey.empty())
        return false;
    auto& lookup = host.AddComponent<BaiduIPLocation>();
    // kPath begins with a slash, so those at the end of the base are dropped: "base//" becomes
    // "base" and the request goes to "base/location/ip". A base made only of slashes ends up
    // empty, and Start then does nothing.
    lookup.url = baseUrl;
    while (!lookup.url.empty() && lookup.url.back() == '/')
        lookup.url.pop_back();
    lookup.accessKey_ = accessKey;
    return true;
}

std::string BaiduIPLocation::GetIP() {
    std::string local = engine::Network::FirstLocalIPv4();
    if (!local.empty())
        engine::Log::Info("{}", local);
    return local;
}

void BaiduIPLocation::Start() {
    if (url.empty() || accessKey_.empty())
        return;
    StartRoutine(Lookup());
}

engine::Routine BaiduIPLocation::Lookup() {
    ip = GetIP();
    const std::string address =
        url + kPath + "?ak=" + QueryValue(accessKey_) + "&ip=" + QueryValue(ip) + "&coor=bd09ll";
    std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(address);
    engine::WebRequestPump::Default().Send(request);
    auto answered = [request] { return request->IsDone(); };
    co_await engine::WaitUntil(answered);
    // Only the path is named in these lines: the query carries the key.
    if (!C_WebRequest::Succeeded(*request)) {
        engine::Log::Error(
            "IP location: {}{} failed ({})", url, kPath,
            request->isNetworkError() ? "no answer" : "HTTP " + std::to_string(request->responseCode()));
        co_return;
    }
    ResponseBody body;
    try {
        body = engine::JsonSerializer::FromJson<ResponseBody>(request->text());
    } catch (const engine::JsonError& e) {
        engine::Log::Error("IP location: the answer of {}{} is not readable: {}", url, kPath, e.what());
        co_return;
    }
    engine::Log::Info("{}", kFoundLine);
    engine::Log::Info("{}", body.content.address_detail.city);
}

}  // namespace Zanth::Net
