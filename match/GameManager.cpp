/*
 * Runs the switch between menu and match and holds the values and player list the match works
 * with. The constructor copies the settings into editable fields; Start prepares the roster, hands
 * it to the update driver and enters the menu. SetCurrentGameState stores the new state, then
 * changes the music and tells the listeners. The remaining helpers shorten names, read the player
 * list and map team colours.
 */
#include "match/GameManager.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Camera2D.h"
#include "engine/storage/SecurePrefs.h"
#include "shell/UpdateManager.h"

namespace {

// The first manager keeps this slot: the constructor writes to it only while it is empty. A later
// manager can take it once the earlier one has been destroyed.
engine::WeakRef<GameManager>& FirstInstance() {
    static engine::WeakRef<GameManager> first;
    return first;
}

}  // namespace

// Without a context the manager creates and owns one; a context passed in is only borrowed and
// must outlive the manager. context_ is read from ownContext_, so the two members must stay
// declared in that order.
GameManager::GameManager(GameSettings settings, GameContext* context)
    : settings_(std::move(settings)),
      ownContext_(context ? nullptr : std::make_unique<GameContext>()),
      context_(context ? context : ownContext_.get()) {
    if (!FirstInstance())
        FirstInstance() = this;
    // The copies below must read settings_, because the parameter has already been moved from.
    const GameSettings& s = settings_;
    gameTime_Minute = s.gameTime_Minute;
    gameTime_Second = s.gameTime_Second;
    areaRangeX = s.areaRangeX;
    areaRangeY = s.areaRangeY;
    defX = areaRangeX;
    defY = areaRangeY;
    joinSameServerMaxCount = s.joinSameServerMaxCount;
    MaxNameLength = s.MaxNameLength;
    tagModeColorCount = s.tagModeColorCount;
    ADiff = s.ADiff;
    ffaModeLeaderboardID = s.ffaModeLeaderboardID;
    teamModeLeaderboardID = s.teamModeLeaderboardID;
    androidURL = s.androidURL;
    inGameObjectColors = s.inGameObjectColors;
    teamModeRedColor = s.teamModeRedColor;
    teamModeBlueColor = s.teamModeBlueColor;
    tagModeRedColor = s.tagModeRedColor;
    tagModeBlueColor = s.tagModeBlueColor;
    tagModeGreenColor = s.tagModeGreenColor;
    tagModePurpleColor = s.tagModePurpleColor;
    gameMusic = s.gameMusic;
    menuMusic = s.menuMusic;
    killSounds = s.killSounds;
    levelUpSound = s.levelUpSound;
    baseCameraOrthographicSize = s.baseCameraOrthographicSize;
}

GameManager::~GameManager() = default;

GameManager* GameManager::instance() {
    return FirstInstance().Get();
}

// Static, so subscribers need no manager instance and stay subscribed when one is replaced. They
// must unsubscribe before they are destroyed.
engine::Event<>& GameManager::ActOnGameToMenue() {
    static engine::Event<> event;
    return event;
}

engine::Event<>& GameManager::ActOnGameOver() {
    static engine::Event<> event;
    return event;
}

bool& GameManager::isFuncSort() {
    static bool on = true;
    return on;
}

void GameManager::Awake() {
    // The desktop keeps the screen awake and the frame rate is the display's; what remains of the
    // start-up here is opening the encrypted stored settings.
    engine::SecurePrefs::Init(settings_.settingsPassword, settings_.settingsSalt);
}

void GameManager::Start() {
    Initialize();
    if (UpdateManager* driver = UpdateManager::instance()) {
        // The driver takes Component pointers, and a vector of PlayerController pointers does not
        // convert to that, so the list is copied one by one.
        std::vector<engine::Component*> roster;
        for (PlayerController* p : Roster())
            roster.push_back(p);
        driver->Initialize(roster);
    }
    defX = areaRangeX;
    defY = areaRangeY;
    SetDefaultMapSize();
    // Raises the menu and state events before controllerStarted, so whatever starts up on the
    // latter finds the state already set.
    SetCurrentGameState(GameState::Menu);
    StartRoutine(CheckNet());
    // The ads, the menu, the sign-in sheet and the task dot start up on this.
    context_->events.controllerStarted.Raise();
}

void GameManager::SetCurrentGameState(GameState state) {
    // Stored before any event is raised, so that handlers run against the new state.
    _gameState = state;
    // Stopping comes first because PlayRandom does nothing for an empty track list; the old music
    // would otherwise play on in the new state.
    if (engine::AudioSystem* audio = context_->audio)
        audio->StopMusic();
    if (state == GameState::Game) {
        PlayRandom(gameMusic);
    } else {
        PlayRandom(menuMusic);
        // Raised for any state other than Game, and before stateChanged, so its handlers run ahead
        // of those of the general event.
        ActOnGameToMenue().Raise();
        SetDefaultCameraOrthographicSize();
    }
    context_->events.stateChanged.Raise(StateChangeEvent{state});
}

void GameManager::PlayRandom(const std::vector<std::string>& tracks) const {
    if (tracks.empty())
        return;
    // The upper bound is exclusive, so three tracks give an index of 0, 1 or 2. An empty list has
    // to return before this draw.
    const auto pick = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(tracks.size())));
    if (engine::AudioSystem* audio = context_->audio)
        audio->PlayMusic(tracks[pick]);
}

void GameManager::PlaySound(const std::string& name) const {
    if (engine::AudioSystem* audio = context_->audio)
        audio->PlaySound(name);
}

std::string GameManager::CutName(const std::string& text, int maxLength) {
    // Counts characters, not bytes, so a Hangul name is never cut inside a letter.
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // In UTF-8 the second and later bytes of a character have the top bits 10; skipping them
        // leaves one counted byte per character.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            continue;
        // With three-byte letters and a limit of 2, the count reaches 2 at byte 6, where the third
        // letter starts, so bytes 0 to 5 are kept. Text of exactly the limit never gets here and
        // is returned whole.
        if (count == maxLength)
            return text.substr(0, i);
        ++count;
    }
    return text;
}

PlayerController* GameManager::Human() const {
    // The human is identified by position alone, so the first entry of playerList must stay
    // theirs. The result is also null when that character has been destroyed.
    return playerList.empty() ? nullptr : playerList.front().Get();
}

std::vector<PlayerController*> GameManager::Roster() const {
    std::vector<PlayerController*> out;
    out.reserve(playerList.size());  // one allocation, not one per doubling
    RosterInto(out);
    return out;
}

// Lets a caller reuse one vector, whose capacity survives the clear. Destroyed players are
// skipped, so an index here need not match the one in playerList.
void GameManager::RosterInto(std::vector<PlayerController*>& out) const {
    out.clear();
    for (const auto& ref : playerList) {
        if (PlayerController* p = ref.Get())
            out.push_back(p);
    }
}

engine::Color GameManager::TagColor(PlayerController::TagModeColor color) const {
    switch (color) {
        case PlayerController::TagModeColor::Red:
            return tagModeRedColor;
        case PlayerController::TagModeColor::Green:
            return tagModeGreenColor;
        case PlayerController::TagModeColor::Purple:
            return tagModePurpleColor;
        case PlayerController::TagModeColor::Blue:
            // Blue shares the final return, which also gives a value outside the enum a defined
            // result.
            break;
    }
    return tagModeBlueColor;
}
