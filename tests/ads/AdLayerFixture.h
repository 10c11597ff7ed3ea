#pragma once
// AdLayerFixture: the ad layer as the game builds it, on a headless scene: the desktop kit with the
// real overlay and banner strip, the weighted displayer and the SDK manager, with a configuration
// text applied and the promoted games switchable.

#include "ads/AdDisplayer.h"
#include "ads/AdKit.h"
#include "ads/AdOverlay.h"
#include "ads/AdsFixture.h"
#include "ads/AdsManager.h"
#include "ads/AdsSettings.h"
#include "ads/BannerStrip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <memory>

namespace adstest {

class AdLayerFixture : public AdsFixture {
  protected:
    void SetUp() override {
        AdsFixture::SetUp();
        settings = AdsSettings::Load();
        settings.interstitialSeconds = 2.0f;
        settings.rewardedSeconds = 3.0f;
        kit = std::make_unique<Zanth::Ads::AdKit>();
        kit->SetPromotedGameSource([this]() -> std::optional<Zanth::Ads::PromotedGame> {
            if (!gameReady)
                return std::nullopt;
            return Zanth::Ads::PromotedGame{"Pebble Drift", "Skip stones", ""};
        });
        kit->onShown = [this] { ++shown; };
        strip = &Zanth::Ads::BannerStrip::Build(*scene, ctx.context, settings);
        overlay = &Zanth::Ads::AdOverlay::Build(*scene, ctx.context, settings);
        overlay->banner = strip;
        kit->SetPresenter(overlay);
        // Keeps the displayer's own configuration pass from fetching.
        Zanth::TimeSpanManager::Instance().AddRecordTime(Zanth::OwnAd::AdPolyCfg::kFrequencyKey, 1, 0, 0);
        Zanth::OwnAd::AdPolyCfg::isHadLoad = true;
    }
    void TearDown() override {
        if (kit)
            kit->SetPresenter(nullptr);
        AdsFixture::TearDown();
        kit.reset();
    }
    /// The displayer, woken with `configText` as the run's configuration.
    Zanth::AdDisplayer& Displayer(const std::string& configText, bool testAd = false) {
        std::string why;
        std::optional<Zanth::OwnAd::DPPolymer> cfg = Zanth::OwnAd::AdPolyCfg::Parse(configText, why);
        EXPECT_TRUE(cfg) << why;
        Zanth::OwnAd::AdPolyCfg::Instance().dPPolymer = Zanth::OwnAd::AdPolyCfg::RemoveOtherAdPlatform(*cfg);
        engine::GameObject& object = scene->CreateObject("AdDisplayer");
        object.SetActive(false);
        auto& d = object.AddComponent<Zanth::AdDisplayer>();
        d.context = &ctx.context;
        d.connectionTest = [] { return true; };
        d.isTestAd = testAd;
        object.SetActive(true);
        d.ApplyConfig(Zanth::OwnAd::AdPolyCfg::Instance().Current());
        Step(1);
        return d;
    }
    AdsManager& Manager() {
        auto& m = scene->CreateObject("AdsManager").AddComponent<AdsManager>();
        m.context = &ctx.context;
        m.connectionTest = [] { return true; };
        return m;
    }
    /// Lets the overlay's countdown run out and closes it.
    void WatchThrough() {
        StepSeconds(overlay->Remaining() + 0.2);
        overlay->RequestClose();
        Step(1);
    }

    AdsSettings settings;
    std::unique_ptr<Zanth::Ads::AdKit> kit;
    Zanth::Ads::AdOverlay* overlay = nullptr;
    Zanth::Ads::BannerStrip* strip = nullptr;
    bool gameReady = true;
    int shown = 0;
};

}  // namespace adstest
