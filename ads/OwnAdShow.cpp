/*
 * Runs the promotion widget from waking to the press that opens a store page. Awake keeps one
 * widget per run in `instance`, and InitAwake asks OwnAdNetCfg for the list; its answer arrives in
 * OnGameList, which copies it to m_cfg and hands the banner addresses to the GIF player. InitAd
 * then sets up the chosen style, and RefreshGifTitl, called with a banner's address, fills in the
 * texts and remembers the game in curGifCfg for a press. Visibility has two levels: UpdateDrawn
 * switches the canvas, while gifModule and title stay hidden until there is content for them.
 */
#include "ads/OwnAdShow.h"

#include "ads/GIFPlay.h"
#include "ads/ItemForOwnAd.h"
#include "ads/OwnAdNetCfg.h"
#include "ads/PlainName.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/LinkOpener.h"
#include "engine/platform/Network.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "net/ServiceEndpoints.h"
#include "shell/AppInfo.h"

namespace Zanth::OwnAd {
namespace {

bool IsLoopbackService(const std::string& address) {
    // These are prefix tests, so a port or path may follow. Only plain http matches; an https
    // address needs the network to be reachable.
    return address.rfind("http://127.", 0) == 0 || address.rfind("http://localhost", 0) == 0 ||
           address.rfind("http://[::1]", 0) == 0;
}

}  // namespace

void OwnAdShow::ResetClassStateForTests() {
    instance = {};
    isHadAwake = false;
}

void OwnAdShow::Awake() {
    if (ServiceEndpoints::Current().service.empty()) {
        engine::Log::Info("cross-promotion: no game-list service is set; no widget this run");
        gameObject().SetActive(false);
        return;
    }
    // With the service embedded on this machine, the loopback answer is the network.
    if (!engine::Network::Reachability() && !IsLoopbackService(ServiceEndpoints::Current().service)) {
        gameObject().SetActive(false);
        return;
    }
    // The weak reference reads as null once the earlier widget is gone, and this one then takes
    // its place.
    if (OwnAdShow* first = instance.Get(); first && first != this) {
        // Another scene brought its own widget: the first one stays and refreshes.
        first->ReFindOtherGif();
        if (isHadAwake) {
            if (const auto* list = OwnAdNetCfg::Instance().GetOwnAdCfg())
                first->m_cfg = *list;
            first->InitAd();
            if (first->bestGifObj)
                first->bestGifObj->RepeatBestPlayGif();
        }
        // The newcomer leaves without calling InitAwake, so it sends no request of its own and
        // never becomes `instance`.
        gameObject().scene().Destroy(gameObject());
        return;
    }
    instance = this;
    ReFindOtherGif();
    InitAwake();
}

void OwnAdShow::Update() {
    if (!body)
        return;
    const bool lift = bannerAtBottom && bannerAtBottom();
    // Computed from bodyOffset each frame, so the lift does not add up. With an offset of 60 and a
    // clearance of 170, y is 230 while the ad banner shows and 60 otherwise.
    body->SetAnchoredPosition(bodyOffset + glm::vec2(0.0f, lift ? bannerClearance : 0.0f));
}

void OwnAdShow::OnDestroy() {
    // A duplicate destroyed in Awake also comes through here and must not clear the reference to
    // the first widget.
    if (instance.Get() == this)
        instance = {};
}

// Looks for a second display spot in this widget's scene and takes the first one found. A spot
// still alive is kept; after its scene is gone the weak reference is empty and the next call
// searches again.
void OwnAdShow::ReFindOtherGif() {
    if (otherGifTarget)
        return;
    const auto spots = gameObject().scene().FindObjectsOfType<OtherGifTarget>();
    if (spots.empty())
        return;
    otherGifTarget = spots.front();
    // The spot stays off until RefreshGifTitl has a name and line to put in it.
    spots.front()->AdState(false);
    if (m_isPlaySelfGIF && bestGifObj) {
        bestGifObj->m_bisPlaySelfGIF = true;
        bestGifObj->m_Image = spots.front()->gifImage;
    }
}

void OwnAdShow::InitAwake() {
    // The answer can arrive after the widget was destroyed, so the callback holds it weakly.
    const engine::WeakRef<OwnAdShow> self = this;
    OwnAdNetCfg::Instance().LoadAdCfg([self] {
        if (OwnAdShow* show = self.Get())
            show->OnGameList();
    });
    // LoadAdCfg may have called back already when the banners are cached. These lines hide
    // everything again, and the isHadAwake branch below shows it once more from the list in
    // memory.
    hasList_ = false;
    UpdateDrawn();
    SetTitleState(false);
    SetGifModuleState(false);
    if (listModule)
        listModule->SetActive(false);
    if (isHadAwake) {
        if (const auto* list = OwnAdNetCfg::Instance().GetOwnAdCfg())
            m_cfg = *list;
        InitAd();
        if (bestGifObj)
            bestGifObj->RepeatBestPlayGif();
    } else {
        isHadAwake = true;
    }
}

void OwnAdShow::OnGameList() {
    // The player is given addresses only while the banners are not all loaded; otherwise the list
    // alone is refreshed.
    if (moreGameAdType == MoreGameAdType::Gif && !GIFPlay::IsHadLoadComplete) {
        const auto* list = OwnAdNetCfg::Instance().GetOwnAdCfg();
        if (!list)
            return;
        m_cfg = *list;
        std::vector<std::string> urls;
        // Games without a banner stay in m_cfg but are not sent to the player.
        for (const OwnAdCfg& cfg : m_cfg)
            if (!cfg.gifLink.empty())
                urls.push_back(cfg.gifLink);
        if (bestGifObj) {
            bestGifObj->gameObject().SetActive(true);
            bestGifObj->BestPlayGifFirstLoadAll(std::move(urls));
        }
    } else if (const auto* list = OwnAdNetCfg::Instance().GetOwnAdCfg()) {
        m_cfg = *list;
    }
    InitAd();
}

void OwnAdShow::InitAd() {
    // An empty list is normal, for example when every promoted game is installed; the canvas goes
    // off, and so does the second spot when it is in use.
    if (m_cfg.empty()) {
        hasList_ = false;
        UpdateDrawn();
        if (m_isPlaySelfGIF)
            if (OtherGifTarget* spot = otherGifTarget.Get())
                spot->gameObject().SetActive(false);
        return;
    }
    hasList_ = true;
    UpdateDrawn();
    engine::GameObject* banner = bestGifObj ? &bestGifObj->gameObject() : nullptr;
    switch (moreGameAdType) {
        case MoreGameAdType::Gif:
            // This only activates the player; gifModule keeps its alpha of 0 until RefreshGifTitl
            // runs.
            if (banner)
                banner->SetActive(true);
            break;
        case MoreGameAdType::None:
            if (banner)
                banner->SetActive(false);
            break;
        case MoreGameAdType::GameList: {
            if (banner)
                banner->SetActive(false);
            if (listModule)
                listModule->SetActive(true);
            if (!contentParent || !itemAdObj)
                break;
            // Rows are reused and their number only grows. With 3 rows and 5 games two are made;
            // if the list later shrinks to 2, the last three are switched off below.
            while (allAd.size() < m_cfg.size())
                allAd.push_back(&itemAdObj(*contentParent));
            const engine::WeakRef<OwnAdShow> self = this;
            for (std::size_t i = 0; i < allAd.size(); ++i) {
                allAd[i]->gameObject().SetActive(i < m_cfg.size());
                if (i >= m_cfg.size())
                    continue;
                // Set before Init and ShowAd, so a row that reports at once finds it. The heading
                // stays hidden until a row does.
                allAd[i]->onShown = [self] {
                    if (OwnAdShow* show = self.Get())
                        show->SetTitleState(true);
                };
                allAd[i]->Init(m_cfg[i]);
                allAd[i]->ShowAd();
            }
            break;
        }
    }
}

void OwnAdShow::SetOwnADState(bool state) {
    ownAdState_ = state;
    UpdateDrawn();
}

void OwnAdShow::SetMenuShown(bool shown) {
    menuShown_ = shown;
    UpdateDrawn();
}

bool OwnAdShow::IsDrawn() const {
    // The canvas can be enabled while Awake has switched the object off, so both are checked.
    return canvas && canvas->enabled() && gameObject().activeInHierarchy();
}

void OwnAdShow::UpdateDrawn() {
    // Three independent conditions must hold. A panel that closes during a match sets ownAdState_
    // back to true, yet menuShown_ keeps the widget hidden.
    if (canvas)
        canvas->SetEnabled(ownAdState_ && menuShown_ && hasList_);
}

void OwnAdShow::SetGifModuleState(bool state) {
    if (!gifModule)
        return;
    // The object stays active so the player inside keeps running; the two flags below stop an
    // invisible banner from taking presses.
    gifModule->alpha = state ? 1.0f : 0.0f;
    gifModule->interactable = state;
    gifModule->blocksRaycasts = state;
}

void OwnAdShow::SetTitleState(bool state) {
    if (title)
        title->SetActive(state);
}

void OwnAdShow::RefreshGifTitl(const std::string& url) {
    if (url.empty())
        return;
    // Cleared first, so when no game matches the address a press opens nothing instead of the
    // previous game's page.
    curGifCfg.reset();
    for (const OwnAdCfg& cfg : m_cfg) {
        // If two games share a banner address, the first in the list wins.
        if (cfg.gifLink == url) {
            curGifCfg = cfg;
            break;
        }
    }
    if (!curGifCfg) {
        engine::Log::Error("OwnAdCfg can not find at m_cfg");
        return;
    }
    OtherGifTarget* spot = otherGifTarget.Get();
    if (m_isPlaySelfGIF && spot) {
        spot->SetGifContent(curGifCfg->title, curGifCfg->appName);
        spot->AdState(true);
    } else {
        if (txtGameName)
            txtGameName->text = curGifCfg->appName;
        if (txtTitle)
            txtTitle->text = curGifCfg->title;
    }
    SetGifModuleState(true);
}

void OwnAdShow::ClickToShowGifLink() {
    OpenMoreGameLink(curGifCfg);
}

void OwnAdShow::OpenMoreGameLink(const std::optional<OwnAdCfg>& cfg) {
    // A press before the first banner has been matched arrives with an empty cfg and ends here
    // without a log line.
    if (m_cfg.empty() || !cfg || cfg->packageName.empty())
        return;
    // The package id comes from the server: only a well-formed id completes the store address, and
    // the link opener still checks the address is https on an allowed host.
    if (!IsPackageId(cfg->packageName)) {
        engine::Log::Error("the promoted game's package id \"{}\" is not valid; no store page is opened",
                           cfg->packageName);
        return;
    }
    engine::LinkOpener::Open(AppInfo::Instance().PLAYSTORE_MORE_GAME_LINK + cfg->packageName);
}

}  // namespace Zanth::OwnAd
