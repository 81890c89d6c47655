/*
 * Uploads a mesh once and then draws ranges of its indices, instanced. The constructor records
 * buffers and vertex layout in a vertex array, so bind alone restores them; draw relies on that
 * binding and on per-instance attributes set up separately.
 */
#include "render/scene/gpu_mesh.hpp"

#include <cstddef>
#include <cstdint>

namespace render {

GpuMesh::GpuMesh(const PrimitiveMesh& mesh) : m_subMeshes(mesh.subMeshes) {
    glGenVertexArrays(1, &m_vao);
    glGenBuffers(2, m_buffers);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffers[0]);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    // The index buffer binding belongs to the vertex array, so it must be made while m_vao is
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
    // Unbound so that a later index buffer binding cannot replace this mesh's own.
    glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
    glDeleteBuffers(2, m_buffers);
    glDeleteVertexArrays(1, &m_vao);
}

// GL wants the start as a byte offset: a firstIndex of 36 becomes 144.
void GpuMesh::draw(const SubMesh& part, int instances) const {
    glDrawElementsInstanced(
        GL_TRIANGLES, static_cast<GLsizei>(part.indexCount), GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(static_cast<uintptr_t>(part.firstIndex) * sizeof(uint32_t)),
        instances);
}

}  // namespace render
