#pragma once
// Color: an RGBA colour with float channels in [0, 1], as sprites, UI and stored settings use it.
// A plain value: `Color{r, g, b}` is opaque (alpha defaults to 1); equality compares every channel.

namespace engine {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    bool operator==(const Color&) const = default;
};

}  // namespace engine
