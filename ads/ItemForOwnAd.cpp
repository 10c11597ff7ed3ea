/*
 * Fills one row from its game record and reveals it when the icon arrives. Init has to come before
 * ShowAd, which otherwise leaves the row hidden; clicks go through the shared OwnAdShow.
 */
#include "ads/ItemForOwnAd.h"

#include "ads/OwnAdShow.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "net/C_WebRequest.h"

namespace Zanth::OwnAd {

void ItemForOwnAd::Awake() {
    if (!btnClick)
        btnClick = gameObject().GetComponent<engine::Button>();
    gameObject().SetActive(false);
}

void ItemForOwnAd::Start() {
    if (!btnClick)
        return;
    // The handler holds the row weakly and reads m_cfg at the click, so it opens the game the row
    // has by then.
    const engine::WeakRef<ItemForOwnAd> self = this;
    btnClick->onClick.Subscribe(*this, [self] {
        ItemForOwnAd* row = self.Get();
        OwnAdShow* show = OwnAdShow::instance.Get();
        if (row && show)
            show->OpenMoreGameLink(row->m_cfg);
    });
}

void ItemForOwnAd::ShowAd() {
    // Hidden first, so a reused row does not show the previous game's icon beside the new texts.
    gameObject().SetActive(false);
    if (!m_cfg)
        return;
    if (txtContent)
        txtContent->text = m_cfg->title;
    if (txtName)
        txtName->text = "[" + m_cfg->appName + "]";
    if (m_cfg->iconURL.empty())
        return;
    const engine::WeakRef<ItemForOwnAd> self = this;
    // Copied so the reply can be matched against the row's current address; a late reply for an
    // earlier game is ignored.
    const std::string asked = m_cfg->iconURL;
    Net::C_WebRequest::Instance().GetTexture(asked, [self, asked](std::shared_ptr<engine::Sprite> icon) {
        ItemForOwnAd* row = self.Get();
        // A row given another game meanwhile waits for that game's icon instead.
        if (!row || !icon || !row->m_cfg || row->m_cfg->iconURL != asked)
            return;
        if (row->imgIco)
            row->imgIco->sprite = std::move(icon);
        row->gameObject().SetActive(true);
        if (row->onShown)
            row->onShown();
    });
}

}  // namespace Zanth::OwnAd
