#pragma once
// PhysicsLayers: the project-wide layer names (indices 0-31) and the symmetric matrix of which layers
// collide. Physics worlds consult it for every new contact and re-filter their contacts when it changes.
// The defaults are one layer, "Default", and every pair colliding; LoadFile replaces them from a JSON
// file (see assets/Scene/Physics.json):
//   { "layers": ["Default", "Player", ...],                 // name by index, "" for an unused slot
//     "collideOnlyWith": { "Sucker": ["Food", "Item"] },    // these layers touch only the listed ones
//     "doNotCollide": [["Food", "Food"], ["UI", "*"]] }     // pairs that never touch; "*" is every layer
// A file that cannot be read or parsed leaves the defaults in place and logs why.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class PhysicsLayers {
  public:
    static constexpr int kCount = 32;

    /// The name of `layer`, "" when unnamed or out of range.
    static const std::string& LayerToName(int layer);
    /// The index of a named layer, or -1.
    static int NameToLayer(std::string_view name);
    static void SetLayerName(int layer, std::string name);

    static bool Collides(int layerA, int layerB);
    static void SetCollides(int layerA, int layerB, bool collide);
    /// Bit i set when `layer` collides with layer i.
    static std::uint32_t CollisionMask(int layer);

    /// Reads the layer file; on failure logs an error, restores the defaults and returns false.
    static bool LoadFile(const std::filesystem::path& path);
    /// Parses layer JSON text; `source` names it in log lines.
    static bool LoadJson(std::string_view text, std::string_view source);
    static void ResetToDefaults();

    /// Changes whenever names or the matrix change, so worlds can re-filter.
    static std::uint64_t Version();
};

}  // namespace engine
