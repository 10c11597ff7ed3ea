#pragma once
// Json: the engine's JSON tree. Objects keep their members in the order they were written or parsed,
// because stored and sent texts list members in declaration order.

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::ordered_json;

}  // namespace engine
