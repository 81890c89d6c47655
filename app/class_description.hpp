#pragma once
// The registered classes as JSON, for tools that write content (`wildcargo --describe-classes`):
// each class's fields in binding order, its operations and the facts content copies.

#include <nlohmann/json.hpp>

#include "engine/class_registry.hpp"

namespace app {

nlohmann::ordered_json describeClasses(const engine::ClassRegistry& registry);

}  // namespace app
