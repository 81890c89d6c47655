#pragma once
// What each texture the game draws is made from, under the name the textures folder keeps it
// by: one a material with a texture at each size asked for, the sky's clouds and the painted
// pictures. The build's texture writer and the game both take names and source hashes from
// here, so a folder written by one build is read back by the same rules.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "render/scene/material_library.hpp"
#include "render/scene/texture_synth.hpp"

namespace render {

struct TextureRecipe {
    std::string name;
    // 0 × 0: not known before it is made (a picture); the manifest's size is taken.
    int width = 0;
    int height = 0;
    uint64_t source = 0;  // a hash of what it is made from
    std::function<RgbaImage()> make;
};

class TextureRecipes {
  public:
    // The side of every material texture the renderer draws, at every quality level.
    static constexpr int kMaterialSize = 256;
    static constexpr int kCloudsSize = 256;

    // Whether the material is drawn with a texture of its own (not plain white under its tint).
    static bool textured(const MaterialDef& def);
    static TextureRecipe material(const MaterialDef& def, int size);
    static TextureRecipe clouds();
    // Nothing for a name no painter knows. `fontFile` is the one the pictures' titles use.
    static std::optional<TextureRecipe> picture(const std::string& name,
                                                const std::string& fontFile);
    // Every picture PicturePainter paints.
    static const std::vector<std::string>& pictureNames();
};

}  // namespace render
