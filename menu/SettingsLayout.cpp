// The settings panel and the key bindings panel: rows of a label on the left and its control on the
// right, so each setting reads as one line in every language.

#include "common/GameContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/locale/Localization.h"
#include "engine/render/SpriteAssets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/GameManager.h"
#include "menu/AudioController.h"
#include "menu/CloseAin_ScaleChange.h"
#include "menu/CommonButtonsCtrl.h"
#include "menu/CustomSlider_Fill.h"
#include "menu/KeyBindingsPanel.h"
#include "menu/MenuLayout.h"
#include "menu/MenuUIManager.h"
#include "menu/MenuWidgets.h"
#include "shell/Languages.h"

#include <fmt/format.h>

using namespace MenuWidgets;

namespace {

// Distance between the centres of neighbouring rows. The strip drawn for a row is 12 units lower
// than this, which leaves the gap between rows.
constexpr float kSettingsRowHeight = 98.0f;
constexpr float kSettingsLabelX = -200.0f;
constexpr float kSettingsControlX = 230.0f;
constexpr glm::vec2 kSettingsPanelSize{960.0f, 1640.0f};
constexpr engine::Color kSettingsRowBack{1.0f, 1.0f, 1.0f, 0.06f};

// Centre of a row, counted from 0 at the top: row 0 sits at 610, row 1 at 512 and row 11 at -468.
// Larger indices go further down the panel.
float SettingsRowY(int row) {
    return 610.0f - kSettingsRowHeight * static_cast<float>(row);
}

// Builds the strip and its translated label, and returns the strip so that the caller parents its
// controls to it. Control positions are therefore relative to the row, and changing the row index
// moves everything in it together.
engine::GameObject& SettingsRow(engine::Scene& scene, engine::GameObject& panel, int row,
                                const std::string& key) {
    engine::Image& back = Panel(scene, panel, "row", {880.0f, kSettingsRowHeight - 12.0f},
                                {0.0f, SettingsRowY(row)}, kSettingsRowBack);
    // The strip is decoration, so it stays out of pointer hit tests and leaves them to the
    // controls placed on it.
    back.raycastTarget = false;
    Label(scene, back.gameObject(), key, 42.0f, {420.0f, 80.0f}, {kSettingsLabelX, 0.0f}, true,
          engine::TextAnchor::MiddleLeft);
    return back.gameObject();
}

// A row's button whose label the panel rewrites (On/Off, a value).
engine::Text& SettingsValueButton(engine::Scene& scene, engine::GameObject& row, const std::string& name,
                                  glm::vec2 size, glm::vec2 at, engine::Color color,
                                  std::function<void()> onClick) {
    // The empty key stops TextButton from creating a translated label. The label added below is
    // not localized, since its text is a computed value that the panel's refresh callback writes;
    // it stays blank until that callback has run.
    engine::Button& button = TextButton(scene, row, name, "", size, at, color, std::move(onClick));
    engine::Text& label = Label(scene, button.gameObject(), "", 40.0f, size, {0.0f, 3.0f}, false,
                                engine::TextAnchor::MiddleCenter, kInk);
    return label;
}

// ◀ value ▶
engine::Text& SettingsCycler(engine::Scene& scene, engine::GameObject& row,
                             const std::function<void(int)>& step) {
    // Both arrows copy the same step callback and differ in the sign they pass, so the receiver
    // needs one function for both directions. With centres at 50 and 410 and a width of 76, they
    // leave 284 units between them for the 280 wide value label.
    IconButton(scene, row, "prev", "UI/Menu/arrow_left", {76.0f, 76.0f}, {kSettingsControlX - 180.0f, 0.0f},
               [step] { step(-1); });
    IconButton(scene, row, "next", "UI/Menu/arrow_right", {76.0f, 76.0f}, {kSettingsControlX + 180.0f, 0.0f},
               [step] { step(1); });
    return Label(scene, row, "", 40.0f, {280.0f, 80.0f}, {kSettingsControlX, 0.0f}, false);
}

// Assembles the track, fill and knob, then hands the last two to the slider component as the parts
// it drives. The track is shifted 60 left of the control column, so it spans 20 to 320 and leaves
// room for the mute button centred at 400.
engine::Slider& SettingsVolumeSlider(engine::Scene& scene, engine::GameObject& row,
                                     std::function<void(float)> changed) {
    engine::RectTransform& track =
        Node(scene, row, "slider", {300.0f, 34.0f}, {kSettingsControlX - 60.0f, 0.0f});
    auto& back = track.gameObject().AddComponent<engine::Image>();
    back.sprite = engine::SpriteAssets::Get("UI/Menu/panel");
    back.color = engine::Color{0.0f, 0.0f, 0.0f, 0.45f};
    engine::RectTransform& fillArea = engine::RectTransform::Create(scene, "fillArea", &track.gameObject());
    fillArea.Stretch();
    engine::RectTransform& fill = engine::RectTransform::Create(scene, "fill", &fillArea.gameObject());
    // Anchors at both corners with a zero size delta make the fill match its whole area until the
    // slider adjusts it.
    fill.anchorMin = {0.0f, 0.0f};
    fill.anchorMax = {1.0f, 1.0f};
    fill.sizeDelta = {0.0f, 0.0f};
    auto& fillImage = fill.gameObject().AddComponent<engine::Image>();
    fillImage.sprite = engine::SpriteAssets::Get("UI/Menu/panel");
    fillImage.color = kTeal;
    // The fill and the knob opt out of raycasts, so pointer input over them reaches the track
    // object, which carries the slider.
    fillImage.raycastTarget = false;
    engine::RectTransform& handle = engine::RectTransform::Create(scene, "handle", &track.gameObject());
    handle.sizeDelta = {56.0f, 56.0f};
    auto& knob = handle.gameObject().AddComponent<engine::Image>();
    knob.sprite = engine::SpriteAssets::Get("UI/Menu/knob");
    knob.raycastTarget = false;
    auto& slider = track.gameObject().AddComponent<CustomSlider_Fill>();
    slider.fillRect = &fill;
    slider.handleRect = &handle;
    slider.onValueChanged.Subscribe(slider, std::move(changed));
    return slider;
}

// Translates at the moment of the call and returns plain text. The result does not follow a later
// language change, so the labels using it have to be written again by a refresh.
std::string SettingsOnOff(bool on) {
    return engine::Localization::Translate(on ? "On" : "Off");
}

// Gives the translation key for an action's row, not the finished text. Every action without its
// own case falls through to "Pause", so a new bindable action needs a case here or its row will
// carry that label.
const char* BindingActionKey(engine::GameAction action) {
    switch (action) {
        case engine::GameAction::SteerUp:
            return "Steer up";
        case engine::GameAction::SteerDown:
            return "Steer down";
        case engine::GameAction::SteerLeft:
            return "Steer left";
        case engine::GameAction::SteerRight:
            return "Steer right";
        case engine::GameAction::Throw:
            return "Throw";
        case engine::GameAction::Boost:
            return "Boost";
        default:
            return "Pause";
    }
}

// Builds the panel hidden, with one row per bindable action and a button each for keyboard and
// gamepad. A click starts listening through KeyBindingsPanel, and its onChanged callback writes
// the resulting names back into the rows. context.input must be set, as it is dereferenced here.
engine::GameObject& BuildBindingsPanel(engine::Scene& scene, engine::GameObject& parent,
                                       GameContext& context) {
    // As large as the settings panel it opens over, so it covers it whole.
    engine::Image& panel = Panel(scene, parent, "keyBindingsPanel", kSettingsPanelSize, {0.0f, 0.0f});
    auto& bindings = panel.gameObject().AddComponent<KeyBindingsPanel>(*context.input, context.screens);
    auto& pop = panel.gameObject().AddComponent<CloseAin_ScaleChange>();
    pop.lowScaleFactor = 0.85f;
    pop.time = 0.15f;
    // The callbacks below hold this weak reference instead of the component itself, so a click or
    // update that arrives after the panel is gone does nothing.
    const engine::WeakRef<KeyBindingsPanel> self = &bindings;
    Label(scene, panel.gameObject(), "Controls", 76.0f, {800.0f, 110.0f}, {0.0f, 730.0f});
    Label(scene, panel.gameObject(), "Keyboard", 38.0f, {300.0f, 60.0f}, {90.0f, 560.0f});
    Label(scene, panel.gameObject(), "Gamepad", 38.0f, {260.0f, 60.0f}, {350.0f, 560.0f});
    struct RowTexts {
        engine::GameAction action;
        engine::WeakRef<engine::Text> key;
        engine::WeakRef<engine::Text> pad;
    };
    // Shared because the onChanged callback needs the rows after this function has returned. The
    // callback's copy of the pointer keeps the list alive.
    auto rows = std::make_shared<std::vector<RowTexts>>();
    int i = 0;
    for (engine::GameAction action : KeyBindingsPanel::Actions()) {
        // Rows start at 460 and step down by 110, so the third is at 240. At 88 high they keep a
        // gap of 22.
        const float y = 460.0f - 110.0f * static_cast<float>(i++);
        engine::Image& back =
            Panel(scene, panel.gameObject(), "row", {900.0f, 88.0f}, {0.0f, y}, kSettingsRowBack);
        back.raycastTarget = false;
        Label(scene, back.gameObject(), BindingActionKey(action), 40.0f, {300.0f, 80.0f}, {-290.0f, 0.0f},
              true, engine::TextAnchor::MiddleLeft);
        // The action is captured by value, so each button keeps its own row's action after the
        // loop has moved on. The gamepad button below differs in the device it passes to Listen.
        engine::Text& key = SettingsValueButton(scene, back.gameObject(), "key", {290.0f, 76.0f},
                                                {90.0f, 0.0f}, kWhite, [self, action] {
                                                    if (KeyBindingsPanel* p = self.Get())
                                                        p->Listen(action, KeyBindingsPanel::Device::Key);
                                                });
        engine::Text& pad = SettingsValueButton(scene, back.gameObject(), "pad", {240.0f, 76.0f},
                                                {350.0f, 0.0f}, kWhite, [self, action] {
                                                    if (KeyBindingsPanel* p = self.Get())
                                                        p->Listen(action, KeyBindingsPanel::Device::Pad);
                                                });
        // The same size the onChanged callback uses for names of normal length, so the first
        // update does not make short names jump in size.
        key.fontSize = 34.0f;
        pad.fontSize = 34.0f;
        rows->push_back({action, &key, &pad});
    }
    // Rewrites every row, not just the one that was rebound, so a change touching several
    // bindings, such as a reset, is shown in full.
    bindings.onChanged = [self, rows] {
        KeyBindingsPanel* p = self.Get();
        if (!p)
            return;
        for (const RowTexts& row : *rows) {
            // Pairs each label with its new text so that both columns go through the same body.
            // The texts are fetched from the panel on each run.
            for (auto [ref, text] : {std::pair{row.key, p->KeyText(row.action)},
                                     std::pair{row.pad, p->ButtonText(row.action)}}) {
                if (engine::Text* t = ref.Get()) {
                    t->text = text;
                    // The length is counted in bytes: 14 keeps size 34 and 15 drops to 26. Names
                    // with non-ASCII characters in UTF-8 reach the limit with fewer visible
                    // letters. Setting the size in both cases also restores it when a short name
                    // replaces a long one.
                    t->fontSize = text.size() > 14 ? 26.0f : 34.0f;  // two long key names still fit
                }
            }
        }
    };
    TextButton(scene, panel.gameObject(), "reset", "Reset to defaults", {420.0f, 120.0f}, {-220.0f, -730.0f},
               kSlate, [self] {
                   if (KeyBindingsPanel* p = self.Get())
                       p->ResetToDefaults();
               });
    TextButton(
        scene, panel.gameObject(), "back", "Back", {360.0f, 120.0f}, {240.0f, -730.0f}, kGold,
        [self] {
            if (KeyBindingsPanel* p = self.Get())
                p->Hide();
        },
        true);
    // Hidden once all its children exist; the "Change" button in the settings panel opens it
    // through Show.
    panel.gameObject().SetActive(false);
    return panel.gameObject();
}

}  // namespace

namespace MenuLayout {

// Builds the settings panel at its off-screen position and wires it to a CommonButtonsCtrl on the
// same object. Clicks go to that controller, which is given the widgets it has to switch, and its
// onRefresh callback writes the current values into the labels. The panel is returned still
// active, so its visibility is left to the caller.
engine::GameObject& BuildSettingsPanel(engine::Scene& scene, engine::GameObject& parent,
                                       MenuUIManager& menu) {
    GameContext& context = menu.gameManager().context();
    engine::Image& panel =
        Panel(scene, parent, "settingPanel", kSettingsPanelSize, {0.0f, MenuUIManager::kPanelHiddenY});
    engine::GameObject& p = panel.gameObject();
    auto& ctrl = p.AddComponent<CommonButtonsCtrl>(context);
    const engine::WeakRef<CommonButtonsCtrl> self = &ctrl;
    const engine::WeakRef<MenuUIManager> owner = &menu;
    // Turns an action on the controller into a callback without arguments that first checks the
    // controller still exists. The cyclers take a step and the fullscreen button also needs the
    // context, so those do the check themselves.
    auto with = [self](auto f) {
        return [self, f] {
            if (CommonButtonsCtrl* c = self.Get())
                f(*c);
        };
    };

    Label(scene, p, "Settings", 76.0f, {700.0f, 110.0f}, {0.0f, 730.0f});
    // Passes the same exit index as the "Done" button at the bottom, so both take the same way
    // out. Change the two together.
    IconButton(
        scene, p, "close", "UI/Menu/close", {100.0f, 100.0f}, {400.0f, 730.0f},
        [owner] {
            if (MenuUIManager* m = owner.Get())
                m->ClickExitButton(8);
        },
        true);

    // Each row takes the next index as it is built, so the order of the code is the order on
    // screen. Inserting a row moves all later ones down, along with the link buttons placed after
    // the last row.
    int row = 0;
    // Music and sound: a slider and the mute pair.
    engine::GameObject& music = SettingsRow(scene, p, row++, "Music");
    // Volume changes go straight to the shared AudioController, so this callback needs no weak
    // reference. Muting goes through the panel's controller instead.
    ctrl.musicSlider = &SettingsVolumeSlider(
        scene, music, [](float v) { Zanth::AudioController::Instance().SetMusicVolume(v); });
    // The two speaker buttons share one position, and the controller holds both so that it can
    // switch between them. Each picture stands for the present state while its click sets the
    // opposite: the "on" speaker mutes and the "off" speaker unmutes.
    ctrl.btnMucNor = &IconButton(scene, music, "btnMucNor", "UI/Menu/speaker_on", {80.0f, 80.0f},
                                 {kSettingsControlX + 170.0f, 0.0f},
                                 with([](CommonButtonsCtrl& c) { c.SetMusicMuted(true); }));
    ctrl.btnMucMute = &IconButton(scene, music, "btnMucMute", "UI/Menu/speaker_off", {80.0f, 80.0f},
                                  {kSettingsControlX + 170.0f, 0.0f},
                                  with([](CommonButtonsCtrl& c) { c.SetMusicMuted(false); }));
    engine::GameObject& sound = SettingsRow(scene, p, row++, "Sound");
    ctrl.soundSlider = &SettingsVolumeSlider(
        scene, sound, [](float v) { Zanth::AudioController::Instance().SetSoundVolume(v); });
    ctrl.btnSoundNor = &IconButton(scene, sound, "btnSoundNor", "UI/Menu/speaker_on", {80.0f, 80.0f},
                                   {kSettingsControlX + 170.0f, 0.0f},
                                   with([](CommonButtonsCtrl& c) { c.SetSoundMuted(true); }));
    ctrl.btnSoundMute = &IconButton(scene, sound, "btnSoundMute", "UI/Menu/speaker_off", {80.0f, 80.0f},
                                    {kSettingsControlX + 170.0f, 0.0f},
                                    with([](CommonButtonsCtrl& c) { c.SetSoundMuted(false); }));

    // The arrows pass -1 or 1 on to the controller. The returned label is kept for the refresh
    // callback, which fills in the language name.
    engine::Text& language =
        SettingsCycler(scene, SettingsRow(scene, p, row++, "Language"), [self](int step) {
            if (CommonButtonsCtrl* c = self.Get())
                c->ChangeLanguage(step);
        });

    // A plain pointer, unlike the weak references around it: the context has to outlive the
    // callbacks that capture it.
    GameContext* ctx = &context;
    // The state is read from the display at the time of the click instead of from the stored
    // settings, so the toggle reverses what the window is really doing. The refresh callback reads
    // the same source for the label.
    const engine::WeakRef<engine::Text> fullscreen =
        &SettingsValueButton(scene, SettingsRow(scene, p, row++, "Fullscreen"), "fullscreen", {300.0f, 84.0f},
                             {kSettingsControlX, 0.0f}, kWhite, [self, ctx] {
                                 if (CommonButtonsCtrl* c = self.Get())
                                     c->SetFullscreen(!ctx->services.display->IsFullscreen());
                             });
    // The new value is worked out from the controller's settings when the click happens, not when
    // the panel is built, so repeated clicks keep alternating. The two focus toggles below work
    // the same way.
    engine::Text& vsync =
        SettingsValueButton(scene, SettingsRow(scene, p, row++, "Vertical sync"), "vsync", {300.0f, 84.0f},
                            {kSettingsControlX, 0.0f}, kWhite,
                            with([](CommonButtonsCtrl& c) { c.SetVsync(!c.desktop().vsync); }));
    engine::Text& cap = SettingsCycler(scene, SettingsRow(scene, p, row++, "Frame cap"), [self](int step) {
        if (CommonButtonsCtrl* c = self.Get())
            c->ChangeFrameCap(step);
    });
    engine::Text& scale =
        SettingsCycler(scene, SettingsRow(scene, p, row++, "Interface size"), [self](int step) {
            if (CommonButtonsCtrl* c = self.Get())
                c->ChangeUiScale(step);
        });
    engine::Text& pause = SettingsValueButton(
        scene, SettingsRow(scene, p, row++, "Pause when unfocused"), "pauseOnFocus", {300.0f, 84.0f},
        {kSettingsControlX, 0.0f}, kWhite,
        with([](CommonButtonsCtrl& c) { c.SetPauseOnFocusLoss(!c.desktop().pauseOnFocusLoss); }));
    engine::Text& mute = SettingsValueButton(
        scene, SettingsRow(scene, p, row++, "Mute when unfocused"), "muteOnFocus", {300.0f, 84.0f},
        {kSettingsControlX, 0.0f}, kWhite,
        with([](CommonButtonsCtrl& c) { c.SetMuteOnFocusLoss(!c.desktop().muteOnFocusLoss); }));

    // The control side: the mark says where the on-screen stick is, the button moves it.
    engine::GameObject& side = SettingsRow(scene, p, row++, "Stick side");
    // Both tags occupy the same spot, as do the two buttons after them, so one of each pair is
    // meant to show at a time. The buttons carry the same "Switch" label, which leaves the tag as
    // the sign of the current side.
    engine::Text& leftTag =
        Label(scene, side, "Left", 40.0f, {200.0f, 80.0f}, {kSettingsControlX - 110.0f, 0.0f});
    engine::Text& rightTag =
        Label(scene, side, "Right", 40.0f, {200.0f, 80.0f}, {kSettingsControlX - 110.0f, 0.0f});
    ctrl.OpLeftTag = &leftTag.gameObject();
    ctrl.OpRightTag = &rightTag.gameObject();
    // Named after the side it switches to, so it goes with the "Left" tag; btnLeftOpt goes with
    // the "Right" tag.
    ctrl.btnRightOpt =
        &TextButton(scene, side, "btnRightOpt", "Switch", {200.0f, 80.0f}, {kSettingsControlX + 100.0f, 0.0f},
                    kWhite, with([](CommonButtonsCtrl& c) { c.SetControlsLeft(false); }));
    ctrl.btnLeftOpt =
        &TextButton(scene, side, "btnLeftOpt", "Switch", {200.0f, 80.0f}, {kSettingsControlX + 100.0f, 0.0f},
                    kWhite, with([](CommonButtonsCtrl& c) { c.SetControlsLeft(true); }));

    // Vibration: the mark says whether it is on, the button switches it.
    engine::GameObject& vibration = SettingsRow(scene, p, row++, "Vibration");
    // Laid out like the stick side row, with overlapping marks and overlapping buttons. btnNoShake
    // turns vibration off and so belongs with the "On" mark, btnShake with the "Off" mark.
    ctrl.VibTab1 = &Label(scene, vibration, "On", 40.0f, {200.0f, 80.0f}, {kSettingsControlX - 110.0f, 0.0f})
                        .gameObject();
    ctrl.VibTab2 = &Label(scene, vibration, "Off", 40.0f, {200.0f, 80.0f}, {kSettingsControlX - 110.0f, 0.0f})
                        .gameObject();
    ctrl.btnNoShake = &TextButton(scene, vibration, "btnNoShake", "Switch", {200.0f, 80.0f},
                                  {kSettingsControlX + 100.0f, 0.0f}, kWhite,
                                  with([](CommonButtonsCtrl& c) { c.SetVibration(false); }));
    ctrl.btnShake = &TextButton(scene, vibration, "btnShake", "Switch", {200.0f, 80.0f},
                                {kSettingsControlX + 100.0f, 0.0f}, kWhite,
                                with([](CommonButtonsCtrl& c) { c.SetVibration(true); }));

    // A sibling of the settings panel, not a child, so it stays centred in the parent and does not
    // move when the settings panel slides. It is built before its row because the button there
    // captures a reference to it.
    engine::GameObject& bindingsPanel = BuildBindingsPanel(scene, parent, context);
    const engine::WeakRef<engine::GameObject> bindingsRef = &bindingsPanel;
    engine::GameObject& keys = SettingsRow(scene, p, row++, "Key bindings");
    TextButton(scene, keys, "openBindings", "Change", {300.0f, 84.0f}, {kSettingsControlX, 0.0f}, kTeal,
               [bindingsRef] {
                   // The component lookup is used without a null check because BuildBindingsPanel
                   // adds a KeyBindingsPanel to the object it returns.
                   if (engine::GameObject* b = bindingsRef.Get())
                       b->GetComponent<KeyBindingsPanel>()->Show();
               });

    // Buttons of features that land later: hidden until their service answers.
    const float linksY = SettingsRowY(row) - 20.0f;
    // After twelve rows the index is 12, which puts these four buttons at -586. They are 200 wide
    // and 220 apart, so a gap of 20 separates them.
    ctrl.btnShareLink = &TextButton(scene, p, "btnShareLink", "Share", {200.0f, 90.0f}, {-330.0f, linksY},
                                    kTeal, with([](CommonButtonsCtrl& c) { c.ClickShare(); }));
    ctrl.btnRate = &TextButton(scene, p, "btnRate", "Rate", {200.0f, 90.0f}, {-110.0f, linksY}, kTeal,
                               with([](CommonButtonsCtrl& c) { c.ClickRate(); }));
    ctrl.btnRankingBoard =
        &TextButton(scene, p, "btnRankingBoard", "Leaderboard", {200.0f, 90.0f}, {110.0f, linksY}, kTeal,
                    with([](CommonButtonsCtrl& c) { c.ClickRankingBoard(); }));
    ctrl.btnAchv = &TextButton(scene, p, "btnAchv", "Achievements", {200.0f, 90.0f}, {330.0f, linksY}, kTeal,
                               with([](CommonButtonsCtrl& c) { c.ClickAchievements(); }));

    TextButton(
        scene, p, "done", "Done", {400.0f, 120.0f}, {0.0f, -730.0f}, kGold,
        [owner] {
            if (MenuUIManager* m = owner.Get())
                m->ClickExitButton(8);
        },
        true);

    // The labels are held weakly because the refresh callback is stored on the controller and may
    // run after one of them is gone; each is then skipped on its own.
    const engine::WeakRef<engine::Text> languageRef = &language, vsyncRef = &vsync, capRef = &cap,
                                        scaleRef = &scale, pauseRef = &pause, muteRef = &mute;
    // Assigned last, since it captures the labels created above. A new value row needs its label
    // added to this capture list and a line in the body, or it will stay blank.
    ctrl.onRefresh = [self, languageRef, fullscreen, vsyncRef, capRef, scaleRef, pauseRef, muteRef, ctx] {
        CommonButtonsCtrl* c = self.Get();
        if (!c)
            return;
        const DesktopSettings& d = c->desktop();
        // Shows the language by its own name instead of a translation, so players can recognise
        // theirs whatever language is active.
        if (engine::Text* t = languageRef.Get())
            t->text = std::string(LanguagePick::NativeName(LanguagePick::Current()));
        if (engine::Text* t = fullscreen.Get())
            t->text = SettingsOnOff(ctx->services.display->IsFullscreen());
        if (engine::Text* t = vsyncRef.Get())
            t->text = SettingsOnOff(d.vsync);
        // A cap of 0 means no limit and is shown as the translated "None"; another value, such as
        // 60, appears as a plain number.
        if (engine::Text* t = capRef.Get())
            t->text = d.frameCap == 0 ? engine::Localization::Translate("None") : std::to_string(d.frameCap);
        // Adding a half before the cast rounds to the nearest percent: 0.85 gives 85.5 and shows
        // 85%. Plain truncation could show 84% if the float product fell just below 85.
        if (engine::Text* t = scaleRef.Get())
            t->text = fmt::format("{}%", static_cast<int>(d.uiScale * 100.0f + 0.5f));
        if (engine::Text* t = pauseRef.Get())
            t->text = SettingsOnOff(d.pauseOnFocusLoss);
        if (engine::Text* t = muteRef.Get())
            t->text = SettingsOnOff(d.muteOnFocusLoss);
    };
    return p;
}

}  // namespace MenuLayout
