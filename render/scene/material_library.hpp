#pragma once
// The look of every material a scene names, read from content/materials.json: a colour, an
// optional procedural texture with its second colour and tiling, gloss and emission, and for
// sky materials (texture "sky") the sky's gradient. docs/render.md describes the format.

#include <filesystem>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace render {

enum class TextureKind {
    None,
    Sky,
    Grass,
    Asphalt,
    Road,
    Dirt,
    Sand,
    Snow,
    Water,
    Stripes,
    Patches,
    Spots,
    Wood,
    Bark,
    Leaves,
    Bricks,
    Checks,
    Metal,
    Fur,
    Wool,
    Skin,
    Scales
};

struct SkyLook {
    engine::Color top{0.25f, 0.5f, 0.9f, 1};
    engine::Color horizon{0.75f, 0.85f, 0.95f, 1};
    engine::Color ground{0.45f, 0.45f, 0.42f, 1};
    float sun = 1;        // 0: no sun disc
    float stars = 0;      // 0..1
    float clouds = 0.4f;  // 0..1
};

struct MaterialDef {
    std::string name;
    engine::Color color{0.8f, 0.8f, 0.8f, 1};
    engine::Color color2{0.1f, 0.1f, 0.1f, 1};
    TextureKind texture = TextureKind::None;
    // Object mapping (the default) lays the texture on in metres, `tiling` repeats a metre, so
    // texels keep their size at any scale; mesh mapping repeats it `tiling` times a face.
    bool meshMapping = false;
    float tiling[2] = {0.5f, 0.5f};
    float gloss = 0;     // 0..1
    float emission = 0;  // 0..4: shines by itself (lamps, headlights, markers)
    bool isSky = false;
    SkyLook sky;
};

class MaterialLibrary {
  public:
    // Reads the file; each problem is "label#/json/pointer: expected ...", `label` naming the
    // file as messages do (content/materials.json). Without a file every material keeps a
    // neutral look.
    static MaterialLibrary load(const std::filesystem::path& file, const std::string& label,
                                std::vector<std::string>& problems);
    static MaterialLibrary parse(const nlohmann::json& doc, const std::string& fileLabel,
                                 std::vector<std::string>& problems);

    // The named material; an unknown name gets a neutral grey of that name.
    const MaterialDef& find(const std::string& name) const;
    // The sky of a sky material; a name without a sky block gets the built-in look listed for
    // it (builtInSkyNames()), else the day look.
    SkyLook sky(const std::string& name) const;
    bool contains(const std::string& name) const { return m_defs.count(name) != 0; }
    size_t size() const { return m_defs.size(); }
    // Every material the file defines, by name (what the build writes textures for).
    const std::map<std::string, MaterialDef>& all() const { return m_defs; }

    static const char* textureKindNames();
    // The scene-file names of the texture kinds, and the sky materials with a built-in look.
    static std::vector<std::string> textureKinds();
    static std::vector<std::string> builtInSkyNames();

  private:
    std::map<std::string, MaterialDef> m_defs;
    mutable std::map<std::string, MaterialDef> m_unknown;
};

}  // namespace render
