// PlayerController: skin body, colour and the name plate.

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteAssets.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "match/AttributesManager.h"
#include "match/GameDataPotint.h"
#include "match/GameManager.h"
#include "match/PlayerController.h"
#include "match/SkinCtrl.h"
#include "profile/UserData.h"
#include "shell/Singleton.h"
#include "shell/UtilsMethod.h"

#include <string>

// Hands out the body built last by SetSkinType; the reference is weak, so the result is null
// before the first build or once that body is gone.
engine::GameObject* PlayerController::curSkin() const {
    return _curSkin.Get();
}

// Null when no body is worn or the worn one has no SkinCtrl, so callers have to check. The death
// fade and the reset for a new life both go through it.
engine::SpriteRenderer* PlayerController::faceRenderer() const {
    engine::GameObject* skin = _curSkin.Get();
    const SkinCtrl* ctrl = skin ? skin->GetComponent<SkinCtrl>() : nullptr;
    return ctrl ? ctrl->parts.body.Get() : nullptr;
}

engine::GameObject* PlayerController::handTransform() const {
    engine::GameObject* skin = _curSkin.Get();
    const SkinCtrl* ctrl = skin ? skin->GetComponent<SkinCtrl>() : nullptr;
    return ctrl ? ctrl->parts.hand.Get() : nullptr;
}

// Skins count from 1 and templates from 0, so skin 3 is built from skinTemplates[2]. Asking for
// the type already set returns at once and leaves body, stats and weapon untouched.
void PlayerController::SetSkinType(SKINTYPE value) {
    if (value == _SkinType)
        return;
    _SkinType = value;
    GameManager* gm = GameManager::instance();
    engine::GameObject* holder = parts.character.Get();
    const int index = static_cast<int>(value) - 1;
    if (!gm || !holder || index < 0 || index >= static_cast<int>(gm->skinTemplates.size()))
        return;
    // The old body goes now, so the lookups below see only the new one.
    if (engine::GameObject* old = _curSkin.Get()) {
        old->SetActive(false);
        old->SetParent(nullptr, false);
        scene().Destroy(*old);
    }
    engine::GameObject& body =
        scene().Instantiate(gm->skinTemplates[static_cast<std::size_t>(index)], holder);
    body.transform().SetLocalPosition(glm::vec3(0.0f));
    _curSkin = &body;
    // The cached renderers belonged to the old body; an empty list makes the next ChangeBodeColor
    // collect those of the new one.
    skinSp.clear();
    ResetSkin();
}

// Applies the stats of the skin's config row, then settles the weapon. Without a row for the skin,
// health and speed stay as they were, but the weapon is still chosen.
void PlayerController::ResetSkin() {
    const bool human = playerType == PlayerType::Player;
    if (GameDataPotint* data = GameDataPotint::Instance()) {
        if (const SkinCfg* row = data->FindSkinCfg(_SkinType)) {
            if (human) {
                AttributesManager& atb = Singleton<AttributesManager>::Instance();
                // A MoveSpeed of 10 in the row becomes a bonus of 0.5. Only the human writes to
                // AttributesManager, because that object is shared by all characters.
                atb.perAddMoveSpeed = static_cast<float>(row->MoveSpeed) / 20.0f;
                atb.SetHealthCap(row->LifeCap);
            }
            SetCurrentHealth(row->LifeCap);
            CheckHealth();
        }
    }
    WEAPONTYPE weapon = _weaponType;
    if (human) {
        // Resetting first makes every skin change rebuild the ring.
        _weaponType = WEAPONTYPE::Other;
        weapon = static_cast<WEAPONTYPE>(Zanth::UserData::Instance().SelfData().curUseWeaponId);
    } else if (weapon == WEAPONTYPE::Other) {
        // A bot draws a weapon only while it has none; otherwise weapon equals _weaponType and the
        // ring is left alone below.
        weapon = static_cast<WEAPONTYPE>(UtilsMethod::GetPeakFallRandom(0, 4));
    }
    if (weapon != _weaponType) {
        _weaponType = weapon;
        SetCurUseKnife();
    }
}

void PlayerController::ChangeBodeColor(const engine::Color& c) {
    // The first entry stands for the whole list: all entries come from one body, so if it is gone
    // the list is collected again.
    if (skinSp.empty() || !skinSp.front()) {
        skinSp.clear();
        if (engine::GameObject* skin = _curSkin.Get()) {
            // The weapons held in the hand keep their own colours.
            const engine::GameObject* hand = handTransform();
            for (engine::SpriteRenderer* r : skin->GetComponentsInChildren<engine::SpriteRenderer>(true)) {
                if (hand && (&r->gameObject() == hand || r->gameObject().IsChildOf(*hand)))
                    continue;
                skinSp.emplace_back(r);
            }
        }
    }
    for (auto& ref : skinSp) {
        engine::SpriteRenderer* r = ref.Get();
        if (!r)
            break;
        // Only red, green and blue change; the alpha stays as it is, since the death fade works
        // through it.
        r->color = engine::Color{c.r, c.g, c.b, r->color.a};
    }
}

// The text is cut to MaxNameLength when there is a GameManager, and an empty result becomes
// "Player". ReadyHuman passes false because Initialize shows the plate itself once the flag is
// known.
void PlayerController::RefreshName(bool isRefreshText) {
    GameManager* gm = GameManager::instance();
    std::string text = Context().services.playerName->PlayerName();
    if (gm)
        text = GameManager::CutName(text, gm->MaxNameLength);
    name = text.empty() ? "Player" : text;
    if (isRefreshText)
        ShowNamePlate();
}

void PlayerController::ShowNamePlate() {
    engine::GameObject* plate = parts.namePlate.Get();
    if (!plate)
        return;
    plate->SetActive(true);
    if (engine::TextMesh* text = parts.nameText.Get()) {
        text->text = name;
        // The body colour, lifted towards white so the name reads on the dark plate.
        constexpr float kLift = 0.45f;
        // Each channel moves 45 % of its way to 1: 0.2 becomes 0.2 + 0.8 * 0.45 = 0.56, while 1
        // stays 1.
        text->color = engine::Color{currentColor.r + (1.0f - currentColor.r) * kLift,
                                    currentColor.g + (1.0f - currentColor.g) * kLift,
                                    currentColor.b + (1.0f - currentColor.b) * kLift, 1.0f};
    }
    if (engine::SpriteRenderer* r = parts.flag.Get()) {
        r->sprite = engine::SpriteAssets::Get(countrySP.empty() ? "UI/flag_default" : countrySP);
        // A country image that cannot be found falls back to the default flag, just as an empty
        // countrySP does.
        if (!r->sprite)
            r->sprite = engine::SpriteAssets::Get("UI/flag_default");
    }
    RefreshLevelText();
}

void PlayerController::RefreshLevelText() {
    if (engine::TextMesh* text = parts.levelText.Get())
        text->text = std::to_string(_curLevel);
}

void PlayerController::SetSliderExpValueToNext(float value) {
    expFill_ = value;
    if (engine::SpriteRenderer* r = parts.expFill.Get())
        r->fillAmount = value;
}
