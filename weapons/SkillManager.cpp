/*
 * Defines the shared instance pointer, null until a SkillManager awakes.
 */
#include "weapons/SkillManager.h"

SkillManager* SkillManager::Instance = nullptr;
