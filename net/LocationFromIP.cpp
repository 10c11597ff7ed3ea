/*
 * Keeps the country code in a static string backed by the stored settings, and asks the service
 * only when both are empty and an address is set. The look-up runs as a routine that waits for the
 * request, checks the answer step by step and stores nothing but a valid code. It does not touch
 * the static string: that is still empty, so the next countrycod() call reads the new code from
 * the settings.
 */
#include "net/LocationFromIP.h"

#include "engine/core/Log.h"
#include "engine/json/JsonSerializer.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebRequestPump.h"
#include "engine/platform/Network.h"
#include "engine/storage/PlayerPrefs.h"
#include "net/CountryIcoManager.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace {
constexpr double kLookupTimeoutSeconds = 30.0;
}

std::string& LocationFromIP::Remembered() {
    static std::string remembered;
    return remembered;
}

std::string LocationFromIP::countrycod() {
    std::string& remembered = Remembered();
    if (remembered.empty())
        remembered = engine::PlayerPrefs::GetString(code);
    return remembered;
}

void LocationFromIP::ResetForTests() {
    Remembered().clear();
}

void LocationFromIP::Start() {
    if (!countrycod().empty() || url.empty())
        return;
    StartRoutine(Lookup());
}

engine::Routine LocationFromIP::Lookup() {
    std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(url);
    request->timeoutSeconds = kLookupTimeoutSeconds;
    engine::WebRequestPump::Default().Send(request);
    auto answered = [request] { return request->IsDone(); };
    co_await engine::WaitUntil(answered);
    // An empty body counts as a transport failure only below status 400; an empty 404 passes on to
    // the next check, so that its status is logged.
    if (request->isNetworkError() || (request->text().empty() && request->responseCode() < 400)) {
        engine::Log::Error("Download Error:{}", request->error());
        co_return;
    }
    // An error status is a failed look-up whatever its body says: an error page is no answer.
    if (request->responseCode() >= 400) {
        engine::Log::Error("Ip loc:the service answered HTTP {}", request->responseCode());
        co_return;
    }
    // Without its "status" an object is not an answer either (it would read as a silent failure).
    const nlohmann::json tree = nlohmann::json::parse(request->text(), nullptr, false);
    if (!tree.is_object() || !tree.contains("status") || !tree["status"].is_string()) {
        engine::Log::Error("Ip loc:the answer is not a location record");
        co_return;
    }
    IPInfo info;
    try {
        info = engine::JsonSerializer::FromJson<IPInfo>(request->text());
    } catch (const std::exception& e) {
        engine::Log::Error("Ip loc:{}", e.what());
        co_return;
    }
    // A success with an unusable code is logged but not stored, so the code stays unknown and a
    // later Start asks again.
    if (info.status == "success" && !CountryIcoManager::IsCountryCode(info.countryCode)) {
        engine::Log::Error("Ip loc:the answer's country code is not two capital letters");
    } else if (info.status == "success") {
        engine::PlayerPrefs::SetString(code, info.countryCode);
    } else if (!info.message.empty()) {
        engine::Log::Error("Ip loc:{}", info.message);
    }
}

std::string LocationFromIP::GetIP() {
    std::string ip = engine::Network::FirstLocalIPv4();
    if (!ip.empty())
        engine::Log::Info("{}", ip);
    return ip;
}
