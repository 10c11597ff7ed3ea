#pragma once
// C_WebRequest: the game's one facade over the engine's web requests. Every operation runs as a
// routine on the shared routine host, so a request outlives the object that asked, and hands its
// result to the callback on the main thread; nothing is returned. Success means no transport failure
// and a status below 400; each operation's callback contract on failure is stated with it.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Sprite;
class WebRequest;
}  // namespace engine

namespace Zanth::Net {

/// The audio formats a downloaded clip may be in.
enum class AudioType { WAV, OGGVORBIS, MPEG };

/// A downloaded audio clip: its encoded bytes, checked to be of the asked format.
struct AudioClip {
    AudioType type = AudioType::WAV;
    std::vector<std::uint8_t> bytes;
};

/// Form fields in the order they are sent.
using FormMap = std::vector<std::pair<std::string, std::string>>;

class C_WebRequest : public engine::Component {
  public:
    using RequestCallback = std::function<void(engine::WebRequest&)>;

    /// The shared facade, created on a scene object of its own on first use.
    static C_WebRequest& Instance();

    /// GET `url`; the callback always runs, with the finished request (read what you need in it).
    void Get(const std::string& url, RequestCallback callback);
    /// GET `url` into `downloadFilePathAndName`; the callback always runs.
    void DownloadFile(const std::string& url, const std::filesystem::path& downloadFilePathAndName,
                      RequestCallback callback);
    /// The widest and tallest image GetTexture decodes.
    static constexpr std::uint32_t kMaxTextureSide = 4096;

    /// GET `url` decoded into an image; the callback always runs: the image, or null on any failure,
    /// an image of an unknown format or one declaring more than kMaxTextureSide a side included.
    void GetTexture(const std::string& url, std::function<void(std::shared_ptr<engine::Sprite>)> callback);
    /// GET `url` as an audio clip of `audioType`; the callback runs only on success.
    void GetAudioClip(const std::string& url, std::function<void(std::shared_ptr<AudioClip>)> callback,
                      AudioType audioType);
    /// POST the fields as a form; the callback always runs, with the finished request.
    void Post(const std::string& serverURL, const FormMap& psm, RequestCallback callback);
    /// The same form POST: success hands the body text to `actionResult`; failure logs one error line
    /// (the error text followed by the address) and calls `onFail`.
    void PostJson(const std::string& serverURL, const FormMap& psm,
                  std::function<void(const std::string&)> actionResult, std::function<void()> onFail);

    /// No transport failure and a status below 400.
    static bool Succeeded(const engine::WebRequest& request);
    /// Sends `request` from a routine on the shared routine host and calls `finish` once it is done.
    static void Send(std::shared_ptr<engine::WebRequest> request,
                     std::function<void(engine::WebRequest&)> finish);

  private:
    static engine::Routine Run(std::shared_ptr<engine::WebRequest> request,
                               std::function<void(engine::WebRequest&)> finish);
    static engine::WeakRef<C_WebRequest>& instance();
};

}  // namespace Zanth::Net
