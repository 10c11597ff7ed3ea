/*
 * Mirrors the banner's current game, held by OwnAdShow, in a second spot and forwards its button
 * to the same widget.
 */
#include "ads/OtherGifTarget.h"

#include "ads/OwnAdShow.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "net/FireAnalytices.h"
#include "shell/Singleton.h"

namespace Zanth::OwnAd {

void OtherGifTarget::SetGifContent(const std::string& title, const std::string& name) {
    if (txtTitle)
        txtTitle->text = title;
    if (txtGameName)
        txtGameName->text = name;
}

void OtherGifTarget::AdState(bool state) {
    engine::CanvasGroup* group = gameObject().GetComponent<engine::CanvasGroup>();
    // The group is added on first use, so the scene need not carry one.
    if (!group)
        group = &gameObject().AddComponent<engine::CanvasGroup>();
    // Alpha alone would leave an invisible spot catching clicks, so input is switched along with
    // it.
    group->alpha = state ? 1.0f : 0.0f;
    group->interactable = state;
    group->blocksRaycasts = state;
}

void OtherGifTarget::OnEnable() {
    // Catches up with a game chosen while the spot was inactive.
    if (OwnAdShow* show = OwnAdShow::instance.Get(); show && show->curGifCfg)
        SetGifContent(show->curGifCfg->title, show->curGifCfg->appName);
}

void OtherGifTarget::PlayNow() {
    OwnAdShow* show = OwnAdShow::instance.Get();
    if (!show)
        return;
    show->OpenMoreGameLink(show->curGifCfg);
    // The event uses the name displayed here, or none without a name text.
    Singleton<FireAnalytices>::Instance().ViewPoint("Own_AD_Click " + (txtGameName ? txtGameName->text : ""));
}

}  // namespace Zanth::OwnAd
