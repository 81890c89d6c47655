/*
 * Builds the recipes that tie a texture's name and source hash to the function that makes it. The
 * hash is computed at once, while the pixels are made only when the recipe's function is called,
 * so a matching file on disk saves that work. Whatever shapes a texture's look belongs in its
 * hash, or a file made from the old look still matches.
 */
#include "render/scene/texture_recipes.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

#include "render/scene/picture_painter.hpp"

namespace render {

namespace {

// FNV-1a over single bytes. The order of the add calls matters, and changing it makes the files
// already written count as stale.
class SourceHash {
  public:
    SourceHash& add(const std::string& text) {
        for (unsigned char c : text) {
            byte(c);
        }
        // The closing zero separates neighbouring texts: "ab" then "c" hashes differently from "a"
        // then "bc".
        return byte(0);
    }
    SourceHash& add(uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            byte(static_cast<unsigned char>(value >> (8 * i)));
        }
        return *this;
    }
    // Hashes the exact bits, so the smallest change in a colour counts, and 0.0 differs from -0.0.
    SourceHash& add(float value) { return add(std::bit_cast<uint32_t>(value)); }
    SourceHash& add(const engine::Color& c) { return add(c.r).add(c.g).add(c.b).add(c.a); }
    uint64_t value() const { return m_h; }

  private:
    SourceHash& byte(unsigned char c) {
        m_h = (m_h ^ c) * 1099511628211ull;
        return *this;
    }
    uint64_t m_h = 1469598103934665603ull;
};

}  // namespace

bool TextureRecipes::textured(const MaterialDef& def) {
    return def.texture != TextureKind::None && def.texture != TextureKind::Sky;
}

TextureRecipe TextureRecipes::material(const MaterialDef& def, int size) {
    TextureRecipe recipe;
    recipe.name = "material." + def.name + "." + std::to_string(size);
    recipe.width = recipe.height = size;
    // The casts to uint32_t pick the integer overload; a plain int would be ambiguous between it
    // and float. The material's name is not hashed, only what is listed here.
    recipe.source = SourceHash()
                        .add("material")
                        .add(static_cast<uint32_t>(def.texture))
                        .add(def.color)
                        .add(def.color2)
                        .add(static_cast<uint32_t>(size))
                        .value();
    // Captures a copy of the material, so the recipe can outlive the one passed in.
    recipe.make = [def, size] { return TextureSynth::generate(def, size); };
    return recipe;
}

TextureRecipe TextureRecipes::clouds() {
    TextureRecipe recipe;
    recipe.name = "sky.clouds";
    recipe.width = recipe.height = kCloudsSize;
    recipe.source = SourceHash().add("clouds").add(static_cast<uint32_t>(kCloudsSize)).value();
    recipe.make = [] {
        RgbaImage img(kCloudsSize, kCloudsSize);
        const auto side = static_cast<float>(kCloudsSize);
        for (int y = 0; y < kCloudsSize; ++y) {
            for (int x = 0; x < kCloudsSize; ++x) {
                // Coordinates run from 0 to 255/256 and never reach 1, where the tile repeats.
                // Five octaves from 4 cells end at 64 across, or 4 pixels a cell.
                float v = TextureSynth::fractal(static_cast<float>(x) / side,
                                                static_cast<float>(y) / side, 4, 7, 5);
                img.set(x, y, {v, v, v, 1});
            }
        }
        return img;
    };
    return recipe;
}

// Built on the first call and shared after that: 4 fixed names, avatar0 to avatar5 and level1 to
// level10, 20 in all.
const std::vector<std::string>& TextureRecipes::pictureNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all = {"logo", "lock", "truck", "coin"};
        for (int i = 0; i < 6; ++i) {
            all.push_back("avatar" + std::to_string(i));
        }
        for (int level = 1; level <= 10; ++level) {
            all.push_back("level" + std::to_string(level));
        }
        return all;
    }();
    return names;
}

std::optional<TextureRecipe> TextureRecipes::picture(const std::string& name,
                                                     const std::string& fontFile) {
    const auto& names = pictureNames();
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        return std::nullopt;
    }
    TextureRecipe recipe;
    recipe.name = "picture." + name;
    // The font enters as the text of its path, so the writer and the game must pass the same
    // string for the hashes to agree.
    recipe.source = SourceHash().add("picture").add(name).add(fontFile).value();
    // The painter's result is unwrapped without a test, so each name in pictureNames must be one
    // it can paint.
    recipe.make = [name, fontFile] { return PicturePainter::paint(name, fontFile).value(); };
    return recipe;
}

}  // namespace render
