#pragma once
// The primitive shapes a MeshRenderer names, generated in code. Every shape fits the unit
// cube centred on its object: a 1 m box, a cylinder and a cone 1 m across and 1 m tall along
// +Y (the cone's tip up), a sphere 1 m across, and a 1 m square plane facing +Y.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace render {

struct MeshVertex {
    float position[3];
    float normal[3];
    float uv[2];
};

// A run of indices drawn with one material: a cylinder's side and its caps take the first and
// second entries of the material list.
struct SubMesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

class PrimitiveMesh {
  public:
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // counter-clockwise seen from outside
    std::vector<SubMesh> subMeshes;

    // The shape by its scene name, or nothing for an unknown name. `segments` sets how round
    // the round shapes are.
    static std::optional<PrimitiveMesh> make(const std::string& shape, int segments = 24);
    static const char* knownShapes() { return "box, cylinder, sphere, cone or plane"; }

    static PrimitiveMesh box();
    static PrimitiveMesh cylinder(int segments);
    static PrimitiveMesh cone(int segments);
    static PrimitiveMesh sphere(int segments);
    static PrimitiveMesh plane();

  private:
    void addVertex(float px, float py, float pz, float nx, float ny, float nz, float u, float v);
    void addQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
    void beginSubMesh();
    void endSubMesh();
    void addDisc(float y, float normalY, int segments);
};

}  // namespace render
