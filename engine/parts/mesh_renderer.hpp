#pragma once
// Draws a primitive shape (box, cylinder, sphere, cone, plane) with a list of materials.

#include "engine/class_registry.hpp"

namespace engine {

class MeshRenderer : public Part {
  public:
    static constexpr const char* kKind = "MeshRenderer";
    static void describe(ClassBuilder<MeshRenderer>& c);
    const char* traceName() const override { return "renderer"; }

    std::string shape = "box";
    std::vector<Material> materials;
    float textureOffsetX = 0;
    float textureOffsetY = 0;

    // Each is one `render` trace line.
    void setMaterials(const std::vector<Material>& list);
    void setTextureOffset(float x, float y);
    // Scrolling water moves the offset every frame: not traced.
    void scrollTextureOffset(float x, float y) {
        textureOffsetX = x;
        textureOffsetY = y;
    }
};

}  // namespace engine
