/*
 * Keeps one global table of layer names and collision masks, and fills it from JSON or through
 * setters. A load resets the table, then applies the names, the "collideOnlyWith" entries and the
 * "doNotCollide" pairs in that order, since the later steps look up names and change masks set
 * before. Faulty entries are logged and skipped, while an unreadable document leaves the defaults
 * in place. Changes raise a version number, by which callers can tell that values they derived
 * from the table are out of date.
 */
#include "engine/physics/PhysicsLayers.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <vector>

namespace engine {
namespace {

// Bit b of masks[a] says whether layers a and b collide. The matrix is symmetric: bit a of
// masks[b] must agree, so single pairs are changed through Set.
struct LayerTable {
    std::array<std::string, PhysicsLayers::kCount> names;
    std::array<std::uint32_t, PhysicsLayers::kCount> masks{};
    std::uint64_t version = 1;

    LayerTable() { Reset(); }
    void Reset() {
        names = {};
        names[0] = "Default";
        masks.fill(0xFFFFFFFFu);
        // Counts on instead of starting again at 1, so a version remembered from before a reset
        // does not match afterwards.
        ++version;
    }
    // Set(1, 3, false) clears bit 3 in masks[1] and bit 1 in masks[3]. The indices are not checked
    // here: callers must pass 0 to 31, as a larger one would overrun both the shift and the array.
    // Raising the version is also left to them.
    void Set(int a, int b, bool collide) {
        const std::uint32_t bitA = 1u << a;
        const std::uint32_t bitB = 1u << b;
        if (collide) {
            masks[a] |= bitB;
            masks[b] |= bitA;
        } else {
            masks[a] &= ~bitB;
            masks[b] &= ~bitA;
        }
    }
    int Find(std::string_view name) const {
        // Unnamed layers hold an empty string, so an empty name would otherwise match the first of
        // them.
        if (name.empty())
            return -1;
        for (int i = 0; i < PhysicsLayers::kCount; ++i) {
            if (names[i] == name)
                return i;
        }
        return -1;
    }
};

// Built on first use, so the table is ready even for calls made during static initialisation.
LayerTable& Table() {
    static LayerTable table;
    return table;
}

bool InRange(int layer) {
    return layer >= 0 && layer < PhysicsLayers::kCount;
}

using LayerJson = nlohmann::json;

void ReadNames(const LayerJson& layers, LayerTable& t, std::string_view source) {
    if (!layers.is_array()) {
        Log::Warning("physics layers in \"{}\": \"layers\" is not a list; only \"Default\" is named", source);
        return;
    }
    if (layers.size() > PhysicsLayers::kCount) {
        Log::Warning("physics layers in \"{}\": {} names given, only the first {} are used", source,
                     layers.size(), PhysicsLayers::kCount);
    }
    // Drops "Default" too: index 0 is named only if the list names it.
    t.names = {};
    for (std::size_t i = 0; i < layers.size() && i < PhysicsLayers::kCount; ++i) {
        if (!layers[i].is_string()) {
            Log::Warning("physics layers in \"{}\": layer {} is not a name; left unnamed", source, i);
            // A skipped entry still uses up its index, so the names after it keep their positions.
            continue;
        }
        std::string name = layers[i].get<std::string>();
        // Find sees only the names stored so far, so the first use keeps the name: in ["Default",
        // "Wall", "Wall"], layer 1 is "Wall" and layer 2 stays unnamed.
        if (!name.empty() && t.Find(name) >= 0) {
            Log::Warning("physics layers in \"{}\": \"{}\" named twice; layer {} left unnamed", source, name,
                         i);
            continue;
        }
        t.names[i] = std::move(name);
    }
}

/// Layer indices a name stands for: one layer, every layer for "*", none (logged) when unknown.
std::vector<int> Resolve(const LayerJson& name, const LayerTable& t, std::string_view source) {
    std::vector<int> out;
    if (!name.is_string()) {
        Log::Warning("physics layers in \"{}\": {} is not a layer name; ignored", source, name.dump());
        return out;
    }
    const std::string text = name.get<std::string>();
    if (text == "*") {
        for (int i = 0; i < PhysicsLayers::kCount; ++i)
            out.push_back(i);
        return out;
    }
    const int layer = t.Find(text);
    if (layer < 0) {
        Log::Warning("physics layers in \"{}\": unknown layer \"{}\"; ignored", source, text);
    } else {
        out.push_back(layer);
    }
    return out;
}

// Cuts a layer off from everything, itself included, and then allows the listed partners. To
// collide with itself, a layer must be among its own partners.
void ReadOnlyWith(const LayerJson& only, LayerTable& t, std::string_view source) {
    if (!only.is_object()) {
        Log::Warning("physics layers in \"{}\": \"collideOnlyWith\" is not an object; ignored", source);
        return;
    }
    // nlohmann::json keeps object keys sorted, so entries run in key order, not in file order. A
    // later entry also clears pairs that an earlier one allowed for its layer.
    for (const auto& [name, partners] : only.items()) {
        for (int layer : Resolve(LayerJson(name), t, source)) {
            t.masks[layer] = 0;
            // Zeroing the layer's own mask leaves its bit set in the other rows; Set clears that
            // side as well.
            for (int i = 0; i < PhysicsLayers::kCount; ++i)
                t.Set(layer, i, false);
            if (!partners.is_array()) {
                Log::Warning(
                    "physics layers in \"{}\": partners of \"{}\" are not a list; it collides with nothing",
                    source, name);
                continue;
            }
            for (const LayerJson& partner : partners) {
                for (int other : Resolve(partner, t, source))
                    t.Set(layer, other, true);
            }
        }
    }
}

void ReadPairs(const LayerJson& pairs, LayerTable& t, std::string_view source) {
    if (!pairs.is_array()) {
        Log::Warning("physics layers in \"{}\": \"doNotCollide\" is not a list; ignored", source);
        return;
    }
    for (const LayerJson& pair : pairs) {
        if (!pair.is_array() || pair.size() != 2) {
            Log::Warning("physics layers in \"{}\": {} is not a pair of layer names; ignored", source,
                         pair.dump());
            continue;
        }
        // "*" expands to 32 layers, so ["Wall", "*"] stops "Wall" from colliding with anything,
        // itself included.
        for (int a : Resolve(pair[0], t, source)) {
            for (int b : Resolve(pair[1], t, source))
                t.Set(a, b, false);
        }
    }
}

}  // namespace

// Returns a reference into the table, so later renames or loads change the text behind it. Out of
// range it refers to a static empty string.
const std::string& PhysicsLayers::LayerToName(int layer) {
    static const std::string kNone;
    return InRange(layer) ? Table().names[layer] : kNone;
}

int PhysicsLayers::NameToLayer(std::string_view name) {
    return Table().Find(name);
}

// Unlike loading, this does not look for duplicates; when two layers share a name, NameToLayer
// finds the lower index.
void PhysicsLayers::SetLayerName(int layer, std::string name) {
    if (!InRange(layer))
        return;
    Table().names[layer] = std::move(name);
    ++Table().version;
}

bool PhysicsLayers::Collides(int layerA, int layerB) {
    if (!InRange(layerA) || !InRange(layerB))
        return false;
    // Moves the bit of layerB down to position 0: a mask of 0x8 shifted by 3 gives 1.
    return (Table().masks[layerA] >> layerB) & 1u;
}

void PhysicsLayers::SetCollides(int layerA, int layerB, bool collide) {
    if (!InRange(layerA) || !InRange(layerB)) {
        Log::Warning("physics layers: no layer pair ({}, {}); layers run from 0 to 31", layerA, layerB);
        return;
    }
    Table().Set(layerA, layerB, collide);
    ++Table().version;
}

// An index out of range gives 0, a mask that collides with nothing.
std::uint32_t PhysicsLayers::CollisionMask(int layer) {
    return InRange(layer) ? Table().masks[layer] : 0u;
}

bool PhysicsLayers::LoadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("physics layers: cannot open \"{}\"; using the default layers", path.string());
        ResetToDefaults();
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return LoadJson(text.str(), path.string());
}

// Parses into a local document first. If that fails, or the top level is not an object, the table
// goes back to the defaults and the result is false; problems inside the sections only log
// warnings and still return true.
bool PhysicsLayers::LoadJson(std::string_view text, std::string_view source) {
    LayerJson doc;
    try {
        doc = LayerJson::parse(text);
    } catch (const LayerJson::exception& e) {
        Log::Error("physics layers: \"{}\" is not valid JSON ({}); using the default layers", source,
                   e.what());
        ResetToDefaults();
        return false;
    }
    if (!doc.is_object()) {
        Log::Error("physics layers: \"{}\" is not a JSON object; using the default layers", source);
        ResetToDefaults();
        return false;
    }
    LayerTable& t = Table();
    t.Reset();
    if (doc.contains("layers"))
        ReadNames(doc["layers"], t, source);
    if (doc.contains("collideOnlyWith"))
        ReadOnlyWith(doc["collideOnlyWith"], t, source);
    // Runs last, so a pair listed here stays off even if "collideOnlyWith" allowed it.
    if (doc.contains("doNotCollide"))
        ReadPairs(doc["doNotCollide"], t, source);
    // Reset has already raised the version, but names and masks have changed since then.
    ++t.version;
    return true;
}

void PhysicsLayers::ResetToDefaults() {
    Table().Reset();
}

std::uint64_t PhysicsLayers::Version() {
    return Table().version;
}

}  // namespace engine
