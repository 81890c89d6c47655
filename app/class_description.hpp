#pragma once
// The registered classes as JSON, for tools that write content (`wildcargo --describe-classes`):
// each class's fields in binding order (a choice field with its choices), its operations and the
// facts content copies; and under "names" the other names content must match (trigger tags,
// HUD roles, icons, texture kinds, …).

#include <nlohmann/json.hpp>

#include "engine/core/class_registry.hpp"

namespace app {

nlohmann::ordered_json describeClasses(const engine::ClassRegistry& registry);

}  // namespace app
