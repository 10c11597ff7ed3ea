/*
 * Paces interstitials by match ends and plays rewarded videos worth coins, both through the ad
 * kit. Initialize waits for a connection, then StartFetch settles the two pacing values and asks
 * for the first ads. The show calls only raise a wanted flag; Update turns it into a show once the
 * kit has an ad loaded and accepts it. A waiting callback is moved out of `pendingDone_` before it
 * is called, so it runs once and finds nothing pending.
 */
#include "ads/AdsManager.h"

#include "ads/AdKit.h"
#include "ads/AdUtilites.h"
#include "common/GameContext.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/Network.h"
#include "net/C_WebRequest.h"
#include "net/ServiceEndpoints.h"
#include "profile/UserData.h"

#include <charconv>

AdsManager* AdsManager::instance = nullptr;

namespace {

Zanth::Ads::AdKit* Kit() {
    return Zanth::Ads::AdKit::Instance();
}

// Trims spaces and line ends, then requires the number to fill the rest: " 3\n" reads as 3, while
// "3x", "+3", an empty text and a value too large for an int all fail.
bool ReadInt(std::string_view text, int& out) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\n' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

void AdsManager::Awake() {
    // The first manager to wake keeps the static pointer; a later one leaves it alone, and
    // OnDestroy clears it only for its holder.
    if (!instance)
        instance = this;
}

void AdsManager::OnDestroy() {
    // A caller still waiting for a video is answered "not watched" at teardown instead of being
    // left without an answer.
    if (pendingDone_) {
        auto done = std::move(pendingDone_);
        pendingDone_ = nullptr;
        done(false);
    }
    if (instance == this)
        instance = nullptr;
}

bool AdsManager::Connected() const {
    return connectionTest ? connectionTest() : engine::Network::Reachability();
}

void AdsManager::Initialize() {
    videoAdsTimer = 0.0f;
    if (Connected()) {
        StartFetch();
        return;
    }
    // Without a connection, tests again every second and stops the repeat before fetching.
    InvokeRepeating("CheckConnection", 1.0f, 1.0f, [this] {
        if (Connected()) {
            CancelInvoke("CheckConnection");
            StartFetch();
        }
    });
}

void AdsManager::StartFetch() {
    // Lets one fetch run at a time and none after the values are settled. Unreadable text leaves
    // both flags false, so another Initialize can try again.
    if (fetching_ || fetched_)
        return;
    fetching_ = true;
    const std::string& base = fileHost.empty() ? ServiceEndpoints::Current().fileHost : fileHost;
    if (base.empty()) {
        engine::Log::Info("no file host set: ads on, every 3rd match end");
        fetching_ = false;
        fetched_ = true;
        isEnabledAds = true;
        adsShowRange = 3;
        remainingToShowAds = adsShowRange;
        RequestInterstitial();
        RequestRewardedVideo();
        return;
    }
    // A random query defeats caches between the game and the file host.
    const std::uint64_t bust = Zanth::AdUtilites::Draw() % 10000000001ULL;
    const std::string url = base + "/" + kPropertiesFile + "?t" + std::to_string(bust);
    // The answer can arrive after this component is destroyed, so the callback holds it weakly.
    const engine::WeakRef<AdsManager> self = this;
    Zanth::Net::C_WebRequest::Instance().Get(url, [self](engine::WebRequest& request) {
        AdsManager* m = self.Get();
        if (!m)
            return;
        m->fetching_ = false;
        // A failed transfer falls back to the defaults and counts as fetched. Text that arrives
        // but does not parse returns early, with no ads requested.
        if (!Zanth::Net::C_WebRequest::Succeeded(request)) {
            engine::Log::Warning(
                "ad properties not fetched ({}): ads on, every 3rd match end",
                request.error().empty() ? std::to_string(request.responseCode()) : request.error());
            m->isEnabledAds = true;
            m->adsShowRange = 3;
        } else if (!m->ApplyProperties(request.text())) {
            engine::Log::Error("ad properties do not read as \"enabled,range\": {}",
                               request.text().substr(0, 80));
            return;
        }
        m->fetched_ = true;
        // The countdown starts at the full range, so the first interstitial is not due before that
        // many match ends.
        m->remainingToShowAds = m->adsShowRange;
        m->RequestInterstitial();
        m->RequestRewardedVideo();
    });
}

bool AdsManager::ApplyProperties(const std::string& text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos)
        return false;
    // Both numbers are parsed into locals first, so a bad second one leaves the fields untouched.
    // "0,5" turns interstitials off with a range of 5; any nonzero first number turns them on.
    int enabled = 0;
    int range = 0;
    if (!ReadInt(std::string_view(text).substr(0, comma), enabled) ||
        !ReadInt(std::string_view(text).substr(comma + 1), range))
        return false;
    isEnabledAds = enabled != 0;
    adsShowRange = range;
    return true;
}

void AdsManager::RequestInterstitial() {
    if (!isEnabledAds)
        return;
    if (Zanth::Ads::AdKit* kit = Kit())
        kit->SdkLoadInterstitial(sdkInterstitialAndroidAdUnitID);
}

void AdsManager::RequestRewardedVideo() {
    // Does not look at `isEnabledAds`: that switch stops interstitials only, and rewarded videos
    // keep loading.
    Zanth::Ads::AdKit* kit = Kit();
    if (!kit)
        return;
    kit->SdkLoadRewarded(sdkRewardedVideoAndroidAdUnitID);
    rewardedExists_ = true;
    // This method runs again for each reload, so the handler is subscribed once; a second
    // subscription would pay the coins twice.
    if (!rewardBasedEventHandlersSet) {
        rewardBasedEventHandlersSet = true;
        const engine::WeakRef<AdsManager> self = this;
        kit->sdkRewarded.Subscribe(*this, [self] {
            if (AdsManager* m = self.Get())
                m->HandleRewardBasedVideoRewarded();
        });
    }
}

void AdsManager::CheckAdProperties(bool zero) {
    if (zero) {
        remainingToShowAds = 0;
    } else {
        // Compares the value before the decrement. From 3, the calls see 3, 2 and 1, and the third
        // asks for the ad. Until a show resets the countdown, it keeps falling and further calls
        // merely raise the same flag again.
        const int before = remainingToShowAds--;
        if (before > 1)
            return;
    }
    if (isEnabledAds)
        interstitialWanted_ = true;
}

bool AdsManager::CheckSdkRewardedVideo() {
    Zanth::Ads::AdKit* kit = Kit();
    if (!rewardedExists_ || !kit) {
        RequestRewardedVideo();
        return false;
    }
    // However often this is polled, it asks again for a missing video only after the 7 seconds
    // have run down in Update.
    if (!kit->SdkRewardedLoaded() && videoAdsTimer <= 0.0f) {
        RequestRewardedVideo();
        videoAdsTimer = 7.0f;
    }
    return kit->SdkRewardedLoaded();
}

void AdsManager::ShowSdkRewardedVideoAds(VideoAdType type, int coin, std::function<void(bool watched)> done) {
    // Each request ends in one answer: an older one still waiting is answered "not watched".
    if (pendingDone_) {
        auto older = std::move(pendingDone_);
        pendingDone_ = nullptr;
        older(false);
    }
    currentVideoAdCoin = coin;
    currentVideoAdType = type;
    // A missing callback becomes an empty function, so a pending request can be called without a
    // null test.
    pendingDone_ = done ? std::move(done) : [](bool) {};
    rewardedWanted_ = true;
}

void AdsManager::HandleRewardBasedVideoRewarded() {
    // Free coins are paid by the reward pop-up the caller opens with them; paying here too would pay
    // the video twice.
    if (currentVideoAdType == VideoAdType::FreeCoin)
        return;
    Zanth::UserData::Instance().AddCoins(currentVideoAdCoin, true, false);
    if (context && context->audio)
        context->audio->PlaySound("RewardChime");
}

void AdsManager::Update() {
    // Counts in unscaled time, so slowing or pausing the game does not stretch the wait.
    if (videoAdsTimer > 0.0f)
        videoAdsTimer = std::max(0.0f, videoAdsTimer - engine::Time::UnscaledDeltaTime());
    Zanth::Ads::AdKit* kit = Kit();
    if (!kit)
        return;
    // Shows wait, checked once per frame, for a loaded ad and a free screen.
    if (interstitialWanted_ && kit->SdkInterstitialLoaded() && kit->SdkShowInterstitial()) {
        interstitialWanted_ = false;
        RequestInterstitial();
        remainingToShowAds = adsShowRange;
    } else if (interstitialWanted_ && !kit->SdkInterstitialLoaded() && isEnabledAds) {
        RequestInterstitial();
    }
    if (rewardedWanted_ && !kit->SdkRewardedLoaded())
        RequestRewardedVideo();
    if (rewardedWanted_ && kit->SdkRewardedLoaded()) {
        const engine::WeakRef<AdsManager> self = this;
        // The kit's answer comes through this callback, while the return value tells only whether
        // the show was accepted. On a refusal the request stays wanted and is tried again next
        // frame.
        if (kit->SdkShowRewarded([self](bool watched) {
                AdsManager* m = self.Get();
                if (!m || !m->pendingDone_)
                    return;
                auto finish = std::move(m->pendingDone_);
                m->pendingDone_ = nullptr;
                finish(watched);
            })) {
            rewardedWanted_ = false;
            RequestRewardedVideo();
        }
    }
}
