/*
 * Reacts to window focus changes, reading the saved settings at each loss so that a changed option
 * applies from the next one.
 */
#include "menu/FocusGuard.h"

#include "engine/audio/AudioSystem.h"
#include "match/GameManager.h"
#include "shell/DesktopSettings.h"

FocusGuard::FocusGuard(GameManager& gameManager) : gameManager_(&gameManager) {}

void FocusGuard::OnApplicationFocus(bool focused) {
    GameContext& context = gameManager_->context();
    if (focused) {
        if (mutedByUs_ && context.audio)
            context.audio->SetMuted(false);
        mutedByUs_ = false;
        return;
    }
    const DesktopSettings settings = DesktopSettings::Load();
    if (settings.pauseOnFocusLoss && gameManager_->currentGameState() == GameState::Game)
        context.services.pauseMenu->Pause();
    // Sound that was already muted leaves mutedByUs_ false, so regaining focus does not unmute it.
    if (settings.muteOnFocusLoss && context.audio && !context.audio->Muted()) {
        context.audio->SetMuted(true);
        mutedByUs_ = true;
    }
}
