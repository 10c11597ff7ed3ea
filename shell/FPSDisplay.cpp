#include "shell/FPSDisplay.h"

#include "engine/core/Time.h"
#include "engine/locale/Format.h"

void FPSDisplay::Tick(float unscaledDeltaTime) {
    deltaTime_ += (unscaledDeltaTime - deltaTime_) * 0.1f;
}

void FPSDisplay::Update() {
    Tick(engine::Time::UnscaledDeltaTime());
}

std::string FPSDisplay::Label() const {
    const float ms = deltaTime_ * 1000.0f;
    const float fps = deltaTime_ > 0.0f ? 1.0f / deltaTime_ : 0.0f;
    return engine::Format("{0:0.0} ms ({1:0.} fps)", ms, fps);
}

engine::Color FPSDisplay::LabelColor() const {
    const float fps = deltaTime_ > 0.0f ? 1.0f / deltaTime_ : 0.0f;
    if (fps >= 60.0f)
        return {0.0f, 1.0f, 0.0f, 1.0f};
    if (fps >= 50.0f)
        return {0.949f, 1.0f, 0.0f, 1.0f};
    if (fps >= 30.0f)
        return {1.0f, 0.647f, 0.0f, 1.0f};
    return {1.0f, 0.0f, 0.0f, 1.0f};
}
