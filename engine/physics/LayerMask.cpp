/*
 * Builds layer bit masks from names, leaving the name lookup to the PhysicsLayers table.
 */
#include "engine/physics/LayerMask.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsLayers.h"

namespace engine {

int LayerMask::NameToLayer(std::string_view name) {
    return PhysicsLayers::NameToLayer(name);
}

std::string LayerMask::LayerToName(int layer) {
    return PhysicsLayers::LayerToName(layer);
}

// Names at layers 0 and 3 give binary 1001, which is 9. An empty list, or one with only unknown
// names, gives 0 and so matches no layer.
std::uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (std::string_view name : names) {
        const int layer = PhysicsLayers::NameToLayer(name);
        if (layer < 0) {
            Log::Warning("unknown physics layer \"{}\" left out of a layer mask", name);
            continue;
        }
        mask |= Of(layer);
    }
    return mask;
}

}  // namespace engine
