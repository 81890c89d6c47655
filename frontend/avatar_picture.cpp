/*
 * Picks a picture by index, falling back to the first with a logged error.
 */
#include "frontend/avatar_picture.hpp"

#include "engine/access/log.hpp"

namespace frontend {

const engine::Picture& avatarPicture(const std::vector<engine::Picture>& pictures, int index,
                                     const std::string& listLabel) {
    if (index >= 0 && static_cast<size_t>(index) < pictures.size()) {
        return pictures[static_cast<size_t>(index)];
    }
    engine::log().error(listLabel + ": avatar index " + std::to_string(index) + " is outside its " +
                        std::to_string(pictures.size()) + " pictures; showing the first");
    // Static because a reference is returned: an empty list has no element to refer to, and a
    // plain local would be gone.
    static const engine::Picture kNoPicture;
    return pictures.empty() ? kNoPicture : pictures.front();
}

}  // namespace frontend
