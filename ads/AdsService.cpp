/*
 * Passes the game's ad calls on to the weighted displayer or the SDK manager, and drives the kit
 * each frame. Both are held weakly: once one is gone, its questions answer false and its other
 * calls do nothing, except where a callback is owed an answer. An int `kind` is a plain flag, any
 * nonzero value meaning true.
 */
#include "ads/AdsService.h"

#include "ads/AdDisplayer.h"
#include "ads/AdsManager.h"

void AdsService::Update() {
    if (kit)
        kit->Update();
}

void AdsService::OnDestroy() {
    if (kit) {
        // The kit outlives the game list, which is declared after it and so destroyed first; the
        // hook into that list has to be cut here.
        kit->SetPresenter(nullptr);
        kit->onShown = nullptr;
    }
}

void AdsService::CheckAdProperties(int kind) {
    if (AdsManager* m = manager.Get())
        m->CheckAdProperties(kind != 0);
}

void AdsService::ShowWeightInterstitialAd(int kind) {
    if (Zanth::AdDisplayer* d = displayer.Get())
        d->ShowWeightInterstitialAd(kind != 0);
}

bool AdsService::CanShowWeightRewardAD() {
    Zanth::AdDisplayer* d = displayer.Get();
    return d && d->CanShowWeightRewardAD();
}

bool AdsService::ShowWeightRewardAD(const std::string& placement) {
    Zanth::AdDisplayer* d = displayer.Get();
    return d && d->ShowWeightRewardAD(placement);
}

void AdsService::CompleteRewardedAdToEarnReward(std::function<void()> callback) {
    if (Zanth::AdDisplayer* d = displayer.Get())
        d->CompleteRewardedAdToEarnReward(std::move(callback));
}

void AdsService::CompleteRewardedAdToRecoverLostGame(std::function<void()> callback) {
    if (Zanth::AdDisplayer* d = displayer.Get())
        d->CompleteRewardedAdToRecoverLostGame(std::move(callback));
}

void AdsService::SkipRewardedAd(std::function<void()> callback) {
    if (Zanth::AdDisplayer* d = displayer.Get())
        d->SkipRewardedAd(std::move(callback));
}

bool AdsService::CheckSdkRewardedVideo() {
    AdsManager* m = manager.Get();
    return m && m->CheckSdkRewardedVideo();
}

void AdsService::ShowSdkRewardedVideoAds(VideoAdType type, int coin, std::function<void(bool watched)> done) {
    if (AdsManager* m = manager.Get()) {
        m->ShowSdkRewardedVideoAds(type, coin, std::move(done));
        return;
    }
    // With no manager left, the caller still gets its answer, so nothing waits on a video that
    // cannot come.
    if (done)
        done(false);
}
