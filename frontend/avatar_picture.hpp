#pragma once
// The avatar picture for a stored index. The menu and the profile panel index their picture
// lists with the value kept under "UserProfile"; an index outside the list shows the first
// picture and logs one error naming the list, instead of reading past it.

#include <string>
#include <vector>

#include "engine/core/class_registry.hpp"

namespace frontend {

const engine::Picture& avatarPicture(const std::vector<engine::Picture>& pictures, int index,
                                     const std::string& listLabel);

}  // namespace frontend
