/*
 * Turns each web operation into a request and a finishing function, and hands both to Send. Send
 * starts Run on the shared routine host, and Run gives the request to the pump, waits until it is
 * done and calls the finishing function. Get, DownloadFile and Post pass the finished request on,
 * failed or not; GetTexture, GetAudioClip and PostJson test it with Succeeded first and hand out
 * only the result. The component keeps no state of its own.
 */
#include "net/C_WebRequest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebRequestPump.h"
#include "engine/render/Sprite.h"
#include "net/ImageHeader.h"
#include "shell/UiRoutineHost.h"

#include <algorithm>
#include <string_view>

namespace Zanth::Net {
namespace {

// The first bytes of each audio format, so a clip of the wrong kind is refused before anyone plays it.
bool LooksLike(AudioType type, std::span<const std::uint8_t> bytes) {
    // The size is tested first because std::equal reads as many bytes of the body as the magic
    // has, with no bound of its own.
    auto startsWith = [&](std::string_view magic) {
        return bytes.size() >= magic.size() &&
               std::equal(magic.begin(), magic.end(), bytes.begin(),
                          [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; });
    };
    switch (type) {
        case AudioType::WAV:
            // RIFF also opens AVI and WebP files, so the form type at byte 8 decides: "WAVE"
            // passes, while "WEBP" fails on its second letter. The size test covers the 12-byte
            // header before those bytes are read.
            return startsWith("RIFF") && bytes.size() >= 12 && bytes[8] == 'W' && bytes[9] == 'A';
        case AudioType::OGGVORBIS:
            return startsWith("OggS");
        case AudioType::MPEG:
            // Either an ID3 tag or a bare frame, which starts with eleven set bits: FF FB passes,
            // since FB & E0 is E0, and the FF D8 of a JPEG does not, since D8 & E0 is C0.
            return startsWith("ID3") || (bytes.size() >= 2 && bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0);
    }
    return false;
}

// A decoder allocates what the header claims, so the claim is checked before anything is decoded.
bool AcceptableImage(const engine::WebRequest& r) {
    const std::optional<ImageSize> size = ReadImageSize(r.bytes());
    if (!size) {
        engine::Log::Error("C_WebRequest: {} is not an image of a known format", r.url());
        return false;
    }
    // The limit itself is allowed: 4096x4096 passes and 4097x1 is refused. An image at the limit
    // has 16,777,216 pixels, which is 64 MiB at four bytes each.
    if (size->width == 0 || size->height == 0 || size->width > C_WebRequest::kMaxTextureSide ||
        size->height > C_WebRequest::kMaxTextureSide) {
        engine::Log::Error("C_WebRequest: the image {} is {}x{}, more than {} a side; refused", r.url(),
                           size->width, size->height, C_WebRequest::kMaxTextureSide);
        return false;
    }
    return true;
}

}  // namespace

engine::WeakRef<C_WebRequest>& C_WebRequest::instance() {
    static engine::WeakRef<C_WebRequest> shared;
    return shared;
}

// The shared reference is weak, so after the component is destroyed with its scene the next call
// finds null and makes a new one. A scene has to be current at that moment.
C_WebRequest& C_WebRequest::Instance() {
    if (C_WebRequest* existing = instance().Get())
        return *existing;
    engine::Scene* scene = engine::Scene::Current();
    C_WebRequest& created = scene->CreateObject("C_WebRequest").AddComponent<C_WebRequest>();
    instance() = &created;
    return created;
}

bool C_WebRequest::Succeeded(const engine::WebRequest& request) {
    return !request.isNetworkError() && !request.isHttpError() && request.responseCode() < 400;
}

// Both parameters are taken by value: the routine is suspended while the request runs, and its
// frame must own them, as the caller's variables may be gone by the time it resumes.
engine::Routine C_WebRequest::Run(std::shared_ptr<engine::WebRequest> request,
                                  std::function<void(engine::WebRequest&)> finish) {
    engine::WebRequestPump::Default().Send(request);
    auto done = [request] { return request->IsDone(); };
    co_await engine::WaitUntil(done);
    if (finish)
        finish(*request);
}

void C_WebRequest::Send(std::shared_ptr<engine::WebRequest> request,
                        std::function<void(engine::WebRequest&)> finish) {
    UiRoutineHost* host = UiRoutineHost::Instance();
    if (!host) {
        // Without the host the pump still finishes the request, so the caller still hears back.
        request->onComplete = std::move(finish);
        engine::WebRequestPump::Default().Send(request);
        return;
    }
    host->StartRoutine(Run(std::move(request), std::move(finish)));
}

void C_WebRequest::Get(const std::string& url, RequestCallback callback) {
    Send(engine::WebRequest::Get(url), std::move(callback));
}

void C_WebRequest::DownloadFile(const std::string& url, const std::filesystem::path& downloadFilePathAndName,
                                RequestCallback callback) {
    Send(engine::WebRequest::DownloadFile(url, downloadFilePathAndName), std::move(callback));
}

void C_WebRequest::GetTexture(const std::string& url,
                              std::function<void(std::shared_ptr<engine::Sprite>)> callback) {
    Send(engine::WebRequest::DownloadTexture(url), [callback = std::move(callback)](engine::WebRequest& r) {
        std::shared_ptr<engine::Sprite> texture;
        // The order matters: the body of a failed request, such as an error page, is not examined
        // as an image, and the header check comes before FromBytes. If either check fails, the
        // callback gets the null pointer.
        if (Succeeded(r) && AcceptableImage(r))
            texture = engine::Sprite::FromBytes(r.bytes(), r.url());
        if (callback)
            callback(texture);
    });
}

void C_WebRequest::GetAudioClip(const std::string& url,
                                std::function<void(std::shared_ptr<AudioClip>)> callback,
                                AudioType audioType) {
    Send(engine::WebRequest::Get(url), [callback = std::move(callback), audioType](engine::WebRequest& r) {
        // A failed request ends here without a log line, a body of the wrong format below with
        // one; the caller is told of neither.
        if (!Succeeded(r))
            return;
        if (!LooksLike(audioType, r.bytes())) {
            engine::Log::Error("C_WebRequest: {} is not an audio clip of the asked format", r.url());
            return;
        }
        auto clip = std::make_shared<AudioClip>();
        clip->type = audioType;
        // The bytes are copied because the clip may be kept after the request and its buffer are
        // gone.
        clip->bytes.assign(r.bytes().begin(), r.bytes().end());
        if (callback)
            callback(clip);
    });
}

void C_WebRequest::Post(const std::string& serverURL, const FormMap& psm, RequestCallback callback) {
    // The form is read once, now.
    Send(engine::WebRequest::PostForm(serverURL, psm), std::move(callback));
}

void C_WebRequest::PostJson(const std::string& serverURL, const FormMap& psm,
                            std::function<void(const std::string&)> actionResult,
                            std::function<void()> onFail) {
    Send(engine::WebRequest::PostForm(serverURL, psm), [serverURL, actionResult = std::move(actionResult),
                                                        onFail = std::move(onFail)](engine::WebRequest& r) {
        if (Succeeded(r)) {
            if (actionResult)
                actionResult(r.text());
            return;
        }
        // The status stands in when the request has no error text: an empty error with status 503
        // is logged as "HTTP 503", directly followed by the address.
        const std::string error = r.error().empty() ? "HTTP " + std::to_string(r.responseCode()) : r.error();
        engine::Log::Error("{}{}", error, serverURL);
        if (onFail)
            onFail();
    });
}

}  // namespace Zanth::Net
