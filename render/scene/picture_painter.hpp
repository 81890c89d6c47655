#pragma once
// The game's pictures, painted in code: the logo, the six player avatars, the lock overlay of a
// closed level, a truck, a coin and the level thumbnails. Panels and icons are drawn as shapes
// by the UI instead (UiPainter), so they stay sharp at any size.

#include <optional>
#include <string>
#include <vector>

#include "render/scene/texture_synth.hpp"

namespace render {

class PicturePainter {
  public:
    // The picture of that name, or nothing when no painter knows it. `fontFile` is the
    // TrueType font the logo's title is written in.
    static std::optional<RgbaImage> paint(const std::string& name, const std::string& fontFile);
    static const char* knownNames() {
        return "logo, avatar0 … avatar5, lock, truck, coin, level1 … level10";
    }
    // Every name paint() knows, for tools that write content.
    static std::vector<std::string> names();

    static RgbaImage logo(const std::string& fontFile);
    static RgbaImage avatar(int index);
    static RgbaImage lock();
    static RgbaImage truck();
    static RgbaImage coin();
    static RgbaImage levelThumb(int level, const std::string& fontFile);
};

}  // namespace render
