#pragma once
// LayerMask: bit masks over the physics layers (bit i = layer i), built from layer names. Unknown names
// are logged and add no bit. Queries take these masks; kEverything matches all layers.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
  public:
    static constexpr std::uint32_t kEverything = 0xFFFFFFFFu;
    static constexpr std::uint32_t kNothing = 0u;

    /// The index of a named layer, or -1.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);

    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
    template <typename... Names>
    static std::uint32_t GetMask(const Names&... names) {
        return GetMask({std::string_view(names)...});
    }

    /// The mask of one layer index (0 when out of range).
    static std::uint32_t Of(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }
    static bool Contains(std::uint32_t mask, int layer) { return (mask & Of(layer)) != 0; }
};

}  // namespace engine
