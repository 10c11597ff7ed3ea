#pragma once
// TemplatesAsset: the pop-ups copied into the scene on first use. Each is a builder the feature that
// owns the pop-up registers at start-up; an empty one means that pop-up does not exist in this game.

#include "engine/core/Scene.h"

struct TemplatesAsset {
    engine::Template DialogTemplate;
    engine::Template RateTemplate;
    engine::Template DialogTipsTemplate;
    engine::Template FxManager;
    engine::Template LoadingMask;
};
