// PlayerController: what touching things does.

#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "match/PlayerController.h"

void PlayerController::OnTriggerEnter2D(engine::Collider2D& /*other*/) {}

void PlayerController::OnCollisionEnter2D(const engine::Collision2D& /*collision*/) {}
