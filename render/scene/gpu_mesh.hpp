#pragma once
// A primitive mesh uploaded to the GPU: vertex array, buffers and its sub-mesh ranges.

#include <vector>

#include "render/platform/gl.hpp"
#include "render/scene/primitive_mesh.hpp"

namespace render {

class GpuMesh {
  public:
    explicit GpuMesh(const PrimitiveMesh& mesh);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    const std::vector<SubMesh>& subMeshes() const { return m_subMeshes; }
    void bind() const { glBindVertexArray(m_vao); }
    void draw(const SubMesh& part, int instances) const;

  private:
    GLuint m_vao = 0;
    GLuint m_buffers[2] = {0, 0};
    std::vector<SubMesh> m_subMeshes;
};

}  // namespace render
