/*
 * Keeps the settings rows in step with the stored settings and applies the changes made in them.
 * OnEnable subscribes to the mute events and then calls Refresh, which reloads the state into the
 * widgets; OnDisable unsubscribes. Volume changes reach the mute pairs through those events, while
 * vibration and control side switch their pairs directly. The vsync, frame cap, scale and focus
 * rows edit desktop_ and go through SaveDesktop, which stores it, applies it and then calls
 * onRefresh.
 */
#include "menu/CommonButtonsCtrl.h"

#include "common/GameContext.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "menu/AudioController.h"
#include "menu/MenuUIManager.h"
#include "net/AnalyticsCatalogue.h"
#include "net/FireAnalytices.h"
#include "shell/Languages.h"
#include "shell/Singleton.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

// An unset or destroyed widget is skipped, so a layout may leave some out.
void ShowWidget(const engine::WeakRef<engine::Button>& button, bool on) {
    if (engine::Button* b = button.Get())
        b->gameObject().SetActive(on);
}

void ShowWidget(const engine::WeakRef<engine::GameObject>& object, bool on) {
    if (engine::GameObject* o = object.Get())
        o->SetActive(on);
}

// The index of the entry nearest to `value`, so a stored value between steps still lands on one.
template <class T>
std::size_t NearestStep(const std::vector<T>& steps, T value) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < steps.size(); ++i) {
        // The strict comparison keeps the earlier entry on a tie: 45 lies as far from 30 as from
        // 60 and gives 30.
        if (std::abs(static_cast<double>(steps[i] - value)) <
            std::abs(static_cast<double>(steps[best] - value)))
            best = i;
    }
    return best;
}

template <class T>
T StepAlong(const std::vector<T>& steps, T value, int step) {
    const auto n = static_cast<int>(steps.size());
    // Adding n keeps the index from going negative, so stepping wraps both ways: with six entries,
    // index 0 and step -1 give (0 - 1 + 6) % 6 = 5, the last one. The list must not be empty,
    // since n is the divisor.
    const int i = (static_cast<int>(NearestStep(steps, value)) + step % n + n) % n;
    return steps[static_cast<std::size_t>(i)];
}

// A switch's new state as the reports name it: the prefix, then "True" or "False".
void ReportSwitch(const char* prefix, bool state) {
    Singleton<FireAnalytices>::Instance().ViewPoint(std::string(prefix) + (state ? "True" : "False"));
}

}  // namespace

const std::vector<int>& CommonButtonsCtrl::FrameCaps() {
    static const std::vector<int> caps{0, 30, 60, 120, 144, 240};
    return caps;
}

const std::vector<float>& CommonButtonsCtrl::UiScales() {
    static const std::vector<float> scales{0.8f, 0.9f, 1.0f, 1.1f, 1.25f};
    return scales;
}

// The pairs are also set directly from the returned volumes, so they are right even if the events
// are not subscribed.
void CommonButtonsCtrl::Start() {
    // Reading the volumes raises the mute events, which show the pairs.
    Zanth::AudioController& audio = Zanth::AudioController::Instance();
    ShowMusicPair(audio.GetMusicVolume() == 0.0f);
    ShowSoundPair(audio.GetSoundVolume() == 0.0f);
    ShowVibrationPair(context_->services.settingsLinks->VibrationOn());
    const bool left = engine::PlayerPrefs::GetInt(kControlSideKey, 1) == 1;
    // This also writes the preference back, so after the first start the key exists, with left as
    // the default.
    SetControlsLeft(left);
}

void CommonButtonsCtrl::OnEnable() {
    // The flag prevents a second subscription, which would overwrite the tokens needed to remove
    // the first.
    if (!listening_) {
        musicToken_ =
            Zanth::AudioController::MusicMute().Subscribe(*this, [this](bool m) { ShowMusicPair(m); });
        soundToken_ =
            Zanth::AudioController::SoundMute().Subscribe(*this, [this](bool m) { ShowSoundPair(m); });
        listening_ = true;
    }
    // Must follow the subscriptions: Refresh sets the sliders itself but relies on the mute
    // events, raised by its volume reads, to set the sound and music pairs.
    Refresh();
}

// The events are static and outlive the panel. Changes missed while it is hidden are picked up by
// the Refresh in the next OnEnable.
void CommonButtonsCtrl::OnDisable() {
    if (!listening_)
        return;
    Zanth::AudioController::MusicMute().Unsubscribe(musicToken_);
    Zanth::AudioController::SoundMute().Unsubscribe(soundToken_);
    listening_ = false;
}

void CommonButtonsCtrl::Refresh() {
    desktop_ = DesktopSettings::Load();
    Zanth::AudioController& audio = Zanth::AudioController::Instance();
    const float music = audio.GetMusicVolume();
    const float sound = audio.GetSoundVolume();
    if (engine::Slider* s = musicSlider.Get())
        s->SetValueWithoutNotify(music);
    if (engine::Slider* s = soundSlider.Get())
        s->SetValueWithoutNotify(sound);
    ISettingsLinks& links = context_->services.settingsLinks.Get();
    ShowVibrationPair(links.VibrationOn());
    // Comes after ShowVibrationPair, which turns one half of the pair on and would undo the
    // hiding.
    if (!links.HasVibration()) {
        ShowWidget(btnShake, false);
        ShowWidget(btnNoShake, false);
        ShowWidget(VibTab1, false);
        ShowWidget(VibTab2, false);
    }
    ShowWidget(btnShareLink, links.HasShare());
    ShowWidget(btnRate, context_->services.rating->HasRating());
    ShowWidget(btnRankingBoard, links.HasGameServices());
    ShowWidget(btnAchv, links.HasGameServices());
    // Must come after the four link buttons are shown or hidden, because it lays out only those
    // that are active.
    ArrangeLinks();
    ShowControlSide(engine::PlayerPrefs::GetInt(kControlSideKey, 1) == 1);
    if (onRefresh)
        onRefresh();
}

void CommonButtonsCtrl::ArrangeLinks() {
    // The shown link buttons share their row evenly, so a hidden one leaves no gap and the longer
    // labels get room.
    constexpr float kRowWidth = 880.0f;
    constexpr float kGap = 20.0f;
    std::vector<engine::RectTransform*> shown;
    for (const auto* button : {&btnShareLink, &btnRate, &btnRankingBoard, &btnAchv}) {
        engine::Button* b = button->Get();
        if (b && b->gameObject().activeSelf())
            if (auto* rt = b->gameObject().GetComponent<engine::RectTransform>())
                shown.push_back(rt);
    }
    if (shown.empty())
        return;
    const auto n = static_cast<float>(shown.size());
    // Four buttons get (880 - 60) / 4 = 205 each; two would get 430 and are capped at 300.
    const float width = std::min(300.0f, (kRowWidth - kGap * (n - 1.0f)) / n);
    // The x of the first button's centre, with the row centred on 0: two buttons of 300 start at
    // -310 + 150 = -160, and the next lands at 160.
    float x = -(width * n + kGap * (n - 1.0f)) / 2.0f + width / 2.0f;
    for (engine::RectTransform* rt : shown) {
        rt->sizeDelta.x = width;
        rt->SetAnchoredPosition({x, rt->anchoredPosition().y});
        x += width + kGap;
    }
}

void CommonButtonsCtrl::SetSoundMuted(bool muted) {
    // Muting overwrites the stored volume with 0 and unmuting stores 1, so a slider position such
    // as 0.4 is not brought back.
    Zanth::AudioController::Instance().SetSoundVolume(muted ? 0.0f : 1.0f);
    ReportSwitch(AnalyticsCatalogue::Sound_is_mute, muted);
    // The mute event carries only a bool for the button pair, so the slider is moved here.
    if (engine::Slider* s = soundSlider.Get())
        s->SetValueWithoutNotify(muted ? 0.0f : 1.0f);
}

void CommonButtonsCtrl::SetMusicMuted(bool muted) {
    Zanth::AudioController::Instance().SetMusicVolume(muted ? 0.0f : 1.0f);
    ReportSwitch(AnalyticsCatalogue::Music_is_mute, muted);
    if (engine::Slider* s = musicSlider.Get())
        s->SetValueWithoutNotify(muted ? 0.0f : 1.0f);
}

void CommonButtonsCtrl::SetVibration(bool on) {
    context_->services.settingsLinks->SetVibration(on);
    // Vibration has no event here, so the pair is switched by hand.
    ShowVibrationPair(on);
    ReportSwitch(AnalyticsCatalogue::Ring_state, on);
}

void CommonButtonsCtrl::SetControlsLeft(bool left) {
    engine::PlayerPrefs::SetInt(kControlSideKey, left ? 1 : 0);
    ShowControlSide(left);
}

void CommonButtonsCtrl::ClickShare() {
    context_->services.settingsLinks->ShareLink();
}

void CommonButtonsCtrl::ClickRate() {
    context_->services.rating->ShowRating();
}

void CommonButtonsCtrl::ClickRankingBoard() {
    context_->services.settingsLinks->ShowLeaderboard();
}

void CommonButtonsCtrl::ClickAchievements() {
    context_->services.settingsLinks->ShowAchievements();
}

void CommonButtonsCtrl::ShowMusicPair(bool muted) {
    ShowWidget(btnMucMute, muted);
    ShowWidget(MusicTag2, muted);
    ShowWidget(btnMucNor, !muted);
    ShowWidget(MusicTag1, !muted);
}

void CommonButtonsCtrl::ShowSoundPair(bool muted) {
    ShowWidget(btnSoundMute, muted);
    ShowWidget(soundTag2, muted);
    ShowWidget(btnSoundNor, !muted);
    ShowWidget(soundTag1, !muted);
}

void CommonButtonsCtrl::ShowVibrationPair(bool on) {
    ShowWidget(btnNoShake, on);
    ShowWidget(VibTab1, on);
    ShowWidget(btnShake, !on);
    ShowWidget(VibTab2, !on);
}

// The visible button is the one named for the other side: with the controls on the left,
// btnRightOpt shows along with OpLeftTag.
void CommonButtonsCtrl::ShowControlSide(bool left) {
    ShowWidget(btnRightOpt, left);
    ShowWidget(OpLeftTag, left);
    ShowWidget(btnLeftOpt, !left);
    ShowWidget(OpRightTag, !left);
}

void CommonButtonsCtrl::ChangeLanguage(int step) {
    const int n = static_cast<int>(Languages::Max);
    // Wraps in both directions: step -1 from language 0 gives n - 1.
    const int next = ((static_cast<int>(LanguagePick::Current()) + step) % n + n) % n;
    if (MenuUIManager* menu = MenuUIManager::instance()) {
        // The menu, when there is one, makes the change itself and takes the choice from its
        // field, so the field is set first.
        menu->currentLanguage = static_cast<Languages>(next);
        menu->ChangeCurrentLanguage();
    } else {
        LanguagePick::Apply(static_cast<Languages>(next));
    }
    if (onRefresh)
        onRefresh();
}

void CommonButtonsCtrl::SetFullscreen(bool on) {
    // Goes straight to the display; it is not part of desktop_ and SaveDesktop is not involved.
    context_->services.display->SetFullscreen(on);
    if (onRefresh)
        onRefresh();
}

void CommonButtonsCtrl::SetVsync(bool on) {
    desktop_.vsync = on;
    SaveDesktop();
}

void CommonButtonsCtrl::ChangeFrameCap(int step) {
    // A cap between steps is snapped first: 100 is nearest to 120, so step 1 gives 144.
    desktop_.frameCap = StepAlong(FrameCaps(), desktop_.frameCap, step);
    SaveDesktop();
}

void CommonButtonsCtrl::ChangeUiScale(int step) {
    desktop_.uiScale = StepAlong(UiScales(), desktop_.uiScale, step);
    SaveDesktop();
}

void CommonButtonsCtrl::SetPauseOnFocusLoss(bool on) {
    desktop_.pauseOnFocusLoss = on;
    SaveDesktop();
}

void CommonButtonsCtrl::SetMuteOnFocusLoss(bool on) {
    desktop_.muteOnFocusLoss = on;
    SaveDesktop();
}

void CommonButtonsCtrl::SaveDesktop() {
    desktop_.Save();
    ApplyDesktop();
    // Called last, so that the row texts read values already saved and applied.
    if (onRefresh)
        onRefresh();
}

// Works from desktop_ in memory and does not reload it; Refresh does that.
void CommonButtonsCtrl::ApplyDesktop() {
    IDisplay& display = context_->services.display.Get();
    display.SetVsync(desktop_.vsync);
    // With vsync on the display gets 0, but desktop_.frameCap keeps its value, so turning vsync
    // off brings the chosen cap back.
    display.SetFrameCap(desktop_.vsync ? 0 : desktop_.frameCap);
    engine::Canvas::SetUiScale(desktop_.uiScale);
}
