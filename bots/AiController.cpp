#include "bots/AiController.h"

void AiController::Initialize() {}

void AiController::UpdateState() {}

void AiController::ChangePositionFirst() {}
