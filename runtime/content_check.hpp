#pragma once
// Loads every scene of the build order, every level and every prefab of a content folder the way
// the game loads them, so that tools writing content learn what the loader would refuse (include
// rules, unknown names, dangling paths) from the loader itself.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/class_registry.hpp"

namespace runtime {

// Each problem as the loader words it ("FILE#/pointer: expected …"); empty when all of it loads.
// `survivorPrefabs` are built first, as the splash scene keeps them, so that scenes may call
// their behaviours. A level or prefab is checked inside the scenes that include it, or on its
// own when none does.
std::vector<std::string> checkContent(const engine::ClassRegistry& registry,
                                      const std::filesystem::path& contentDir,
                                      const std::vector<std::string>& survivorPrefabs);

// Scene `name` as the loader builds it, written back as {"scene": NAME, "objects": [...]}: every
// include resolved and its overrides applied, each object with its name, the tag, active,
// position, rotation and scale its definitions gave, its parts as written and its children. The
// content tools run their geometry checks on this instead of re-deriving the include rules.
// Throws SceneError with the load's problems.
nlohmann::json expandedScene(const engine::ClassRegistry& registry,
                             const std::filesystem::path& contentDir,
                             const std::vector<std::string>& survivorPrefabs,
                             const std::string& name);

}  // namespace runtime
