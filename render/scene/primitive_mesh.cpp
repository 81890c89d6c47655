#include "render/scene/primitive_mesh.hpp"

#include <algorithm>

#include <cmath>

#include "engine/core/math.hpp"

namespace render {

std::optional<PrimitiveMesh> PrimitiveMesh::make(const std::string& shape, int segments) {
    if (shape == "box") {
        return box();
    }
    if (shape == "cylinder") {
        return cylinder(segments);
    }
    if (shape == "cone") {
        return cone(segments);
    }
    if (shape == "sphere") {
        return sphere(segments);
    }
    if (shape == "plane") {
        return plane();
    }
    return std::nullopt;
}

void PrimitiveMesh::addVertex(float px, float py, float pz, float nx, float ny, float nz, float u,
                              float v) {
    vertices.push_back({{px, py, pz}, {nx, ny, nz}, {u, v}});
}

void PrimitiveMesh::addQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    indices.insert(indices.end(), {a, b, c, a, c, d});
}

void PrimitiveMesh::beginSubMesh() {
    subMeshes.push_back({static_cast<uint32_t>(indices.size()), 0});
}

void PrimitiveMesh::endSubMesh() {
    subMeshes.back().indexCount =
        static_cast<uint32_t>(indices.size()) - subMeshes.back().firstIndex;
}

PrimitiveMesh PrimitiveMesh::box() {
    PrimitiveMesh mesh;
    mesh.beginSubMesh();
    // Each face: outward normal n, and two in-face axes u, v with u × v = n.
    struct Face {
        float n[3], u[3], v[3];
    };
    const Face faces[] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const Face& f : faces) {
        auto base = static_cast<uint32_t>(mesh.vertices.size());
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners) {
            float p[3];
            for (int i = 0; i < 3; ++i) {
                p[i] = 0.5f * (f.n[i] + c[0] * f.u[i] + c[1] * f.v[i]);
            }
            mesh.addVertex(p[0], p[1], p[2], f.n[0], f.n[1], f.n[2], (c[0] + 1) / 2,
                           (c[1] + 1) / 2);
        }
        mesh.addQuad(base, base + 1, base + 2, base + 3);
    }
    mesh.endSubMesh();
    return mesh;
}

void PrimitiveMesh::addDisc(float y, float normalY, int segments) {
    auto centre = static_cast<uint32_t>(vertices.size());
    addVertex(0, y, 0, 0, normalY, 0, 0.5f, 0.5f);
    for (int i = 0; i <= segments; ++i) {
        float a = 2 * engine::kPi * static_cast<float>(i) / static_cast<float>(segments);
        float x = 0.5f * std::sin(a), z = 0.5f * std::cos(a);
        addVertex(x, y, z, 0, normalY, 0, x + 0.5f, z + 0.5f);
    }
    for (int i = 0; i < segments; ++i) {
        auto a = centre + 1 + static_cast<uint32_t>(i);
        // Increasing angle turns from +Z toward +X: counter-clockwise seen from +Y.
        if (normalY > 0) {
            indices.insert(indices.end(), {centre, a, a + 1});
        } else {
            indices.insert(indices.end(), {centre, a + 1, a});
        }
    }
}

PrimitiveMesh PrimitiveMesh::cylinder(int segments) {
    PrimitiveMesh mesh;
    mesh.beginSubMesh();
    for (int i = 0; i <= segments; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(segments);
        float a = 2 * engine::kPi * t;
        float nx = std::sin(a), nz = std::cos(a);
        mesh.addVertex(0.5f * nx, -0.5f, 0.5f * nz, nx, 0, nz, t, 0);
        mesh.addVertex(0.5f * nx, 0.5f, 0.5f * nz, nx, 0, nz, t, 1);
    }
    for (int i = 0; i < segments; ++i) {
        auto b = static_cast<uint32_t>(2 * i);
        mesh.addQuad(b, b + 2, b + 3, b + 1);
    }
    mesh.endSubMesh();
    mesh.beginSubMesh();
    mesh.addDisc(0.5f, 1, segments);
    mesh.addDisc(-0.5f, -1, segments);
    mesh.endSubMesh();
    return mesh;
}

PrimitiveMesh PrimitiveMesh::cone(int segments) {
    PrimitiveMesh mesh;
    mesh.beginSubMesh();
    // The side's normal leans up by the slope: radius 0.5 over height 1.
    const float ny = 0.5f / std::sqrt(1.25f), nr = 1.0f / std::sqrt(1.25f);
    for (int i = 0; i <= segments; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(segments);
        float a = 2 * engine::kPi * t;
        float sx = std::sin(a), sz = std::cos(a);
        mesh.addVertex(0.5f * sx, -0.5f, 0.5f * sz, sx * nr, ny, sz * nr, t, 0);
        mesh.addVertex(0, 0.5f, 0, sx * nr, ny, sz * nr, t, 1);
    }
    for (int i = 0; i < segments; ++i) {
        auto b = static_cast<uint32_t>(2 * i);
        mesh.indices.insert(mesh.indices.end(), {b, b + 2, b + 1});
    }
    mesh.endSubMesh();
    mesh.beginSubMesh();
    mesh.addDisc(-0.5f, -1, segments);
    mesh.endSubMesh();
    return mesh;
}

PrimitiveMesh PrimitiveMesh::sphere(int segments) {
    PrimitiveMesh mesh;
    mesh.beginSubMesh();
    int rings = std::max(4, segments / 2);
    for (int r = 0; r <= rings; ++r) {
        float v = static_cast<float>(r) / static_cast<float>(rings);
        float polar = engine::kPi * v;  // 0 at the bottom
        float y = -std::cos(polar), ring = std::sin(polar);
        for (int i = 0; i <= segments; ++i) {
            float u = static_cast<float>(i) / static_cast<float>(segments);
            float a = 2 * engine::kPi * u;
            float nx = ring * std::sin(a), nz = ring * std::cos(a);
            mesh.addVertex(0.5f * nx, 0.5f * y, 0.5f * nz, nx, y, nz, u, v);
        }
    }
    auto row = static_cast<uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r) {
        for (int i = 0; i < segments; ++i) {
            auto a = static_cast<uint32_t>(r) * row + static_cast<uint32_t>(i);
            mesh.addQuad(a, a + 1, a + 1 + row, a + row);
        }
    }
    mesh.endSubMesh();
    return mesh;
}

PrimitiveMesh PrimitiveMesh::plane() {
    PrimitiveMesh mesh;
    mesh.beginSubMesh();
    mesh.addVertex(-0.5f, 0, -0.5f, 0, 1, 0, 0, 0);
    mesh.addVertex(-0.5f, 0, 0.5f, 0, 1, 0, 0, 1);
    mesh.addVertex(0.5f, 0, 0.5f, 0, 1, 0, 1, 1);
    mesh.addVertex(0.5f, 0, -0.5f, 0, 1, 0, 1, 0);
    mesh.addQuad(0, 1, 2, 3);
    mesh.endSubMesh();
    return mesh;
}

}  // namespace render
