#pragma once
// Draws a primitive shape (box, cylinder, sphere, cone, plane) with a list of materials, or a
// contact shadow on the ground (shape "shadow", drawn without materials).

#include "engine/core/class_registry.hpp"

namespace engine {

class MeshRenderer : public Part {
  public:
    WC_CLASS(MeshRenderer);
    const char* traceName() const override { return "renderer"; }

    WC_FIELD(std::string, shape) = "box";
    WC_FIELD(std::vector<Material>, materials);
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
