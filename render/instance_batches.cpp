/*
 * Groups draw items into instanced batches and packs their per-instance data into one GL buffer.
 * Either build replaces the batches and the buffer contents of the one before, so a batch is good
 * only until the next build. To draw, a caller takes a batch and calls bindInstances, which points
 * the instance attributes at that batch's run in the buffer.
 */
#include "render/instance_batches.hpp"

#include "render/frustum.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>

namespace render {

// Needs a current GL context, as does the destructor.
InstanceBatches::InstanceBatches() {
    glGenBuffers(1, &m_buffer);
}

InstanceBatches::~InstanceBatches() {
    glDeleteBuffers(1, &m_buffer);
}

const MaterialDef& InstanceBatches::materialOf(const MaterialLibrary& lib, const DrawItem& item,
                                               size_t sub) {
    const auto& list = item.renderer->materials;
    if (list.empty()) {
        return lib.find("");
    }
    // Submeshes beyond the end of the list share its last material: with two materials, submesh 3
    // uses index 1.
    return lib.find(list[std::min(sub, list.size() - 1)].name);
}

InstanceData InstanceBatches::instanceOf(const DrawItem& item) {
    InstanceData d{};
    std::copy(item.model.m.begin(), item.model.m.end(), d.model);
    // Only the magnitude goes here. A mirroring sign stays in the model matrix, where the
    // determinant shows it.
    d.scale[0] = std::fabs(item.scale.x);
    d.scale[1] = std::fabs(item.scale.y);
    d.scale[2] = std::fabs(item.scale.z);
    d.offset[0] = item.renderer->textureOffsetX;
    d.offset[1] = item.renderer->textureOffsetY;
    return d;
}

void InstanceBatches::build(const std::vector<const DrawItem*>& items, const MeshFor& meshFor,
                            const MaterialLibrary& materials, const engine::Vec3& eye) {
    using Key = std::tuple<const GpuMesh*, size_t, const MaterialDef*, bool>;
    // Items share a batch only if mesh, submesh, material and mirroring all agree. Mirroring is
    // part of the key because a negative determinant reverses the triangles' winding, which one
    // draw call cannot switch midway. Meshes and materials are compared by address, so meshFor
    // must return a reference that stays valid through the build.
    std::map<Key, std::vector<const DrawItem*>> groups;
    struct Far {
        float distance;
        const DrawItem* item;
        const GpuMesh* mesh;
        size_t sub;
        const MaterialDef* material;
    };
    std::vector<Far> seeThrough;
    for (const DrawItem* item : items) {
        const GpuMesh& mesh = meshFor(*item);
        bool mirrored = item->model.determinant3() < 0;
        for (size_t s = 0; s < mesh.subMeshes().size(); ++s) {
            const MaterialDef& def = materialOf(materials, *item, s);
            if (isTransparent(def)) {
                // Measured from the object's origin, not its nearest surface, and the same for
                // each of its submeshes.
                float d = engine::distance(item->model.transformPoint({0, 0, 0}), eye);
                seeThrough.push_back({d, item, &mesh, s, &def});
            } else {
                groups[{&mesh, s, &def, mirrored}].push_back(item);
            }
        }
    }
    m_data.clear();
    m_opaque.clear();
    m_transparent.clear();
    // Small things first, the ground last: what is drawn later behind them fails the depth
    // test before it is shaded.
    std::vector<std::pair<float, const decltype(groups)::value_type*>> order;
    for (const auto& entry : groups) {
        float largest = 0;
        for (const DrawItem* item : entry.second) {
            // The largest member ranks the whole group: radii 1, 2 and 50 sort as 50, so one big
            // item sends its small companions to the back too.
            largest = std::max(largest, Frustum::unitRadius(item->model));
        }
        order.emplace_back(largest, &entry);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [largest, entry] : order) {
        const auto& [key, members] = *entry;
        Batch b;
        std::tie(b.mesh, b.subMesh, b.material, b.mirrored) = key;
        b.twoSided = members.front()->renderer->shape == "plane";
        // The batch's run starts where the data now ends: after groups of 3 and 5 instances, the
        // next has first = 8.
        b.first = static_cast<uint32_t>(m_data.size());
        b.count = static_cast<uint32_t>(members.size());
        for (const DrawItem* item : members) {
            m_data.push_back(instanceOf(*item));
        }
        m_opaque.push_back(b);
    }
    // Farthest first, since blending needs what lies behind to be drawn already. Each item stays a
    // batch of one, because merging equal materials would break this order.
    std::sort(seeThrough.begin(), seeThrough.end(),
              [](const Far& a, const Far& b) { return a.distance > b.distance; });
    for (const Far& f : seeThrough) {
        Batch b{f.mesh,
                f.sub,
                f.material,
                f.item->model.determinant3() < 0,
                f.item->renderer->shape == "plane",
                static_cast<uint32_t>(m_data.size()),
                1};
        // See-through instances follow the opaque ones in the same array, so one upload serves
        // both lists.
        m_data.push_back(instanceOf(*f.item));
        m_transparent.push_back(b);
    }
    upload();
}

void InstanceBatches::buildShadowCasters(const std::vector<const DrawItem*>& items,
                                         const MeshFor& meshFor, const MaterialLibrary& materials) {
    std::map<const GpuMesh*, std::vector<const DrawItem*>> groups;
    for (const DrawItem* item : items) {
        // The first submesh's material decides for the whole item: if it is transparent, no part
        // casts a shadow, and otherwise every submesh does.
        if (!isTransparent(materialOf(materials, *item, 0))) {
            groups[&meshFor(*item)].push_back(item);
        }
    }
    m_data.clear();
    m_opaque.clear();
    m_transparent.clear();
    for (const auto& [mesh, members] : groups) {
        for (size_t s = 0; s < mesh->subMeshes().size(); ++s) {
            Batch b;
            b.mesh = mesh;
            b.subMesh = s;
            b.first = static_cast<uint32_t>(m_data.size());
            b.count = static_cast<uint32_t>(members.size());
            for (const DrawItem* item : members) {
                // The instances are written again for each submesh: 3 items of a 2-submesh mesh
                // take 6 entries, in batches starting at 0 and 3.
                m_data.push_back(instanceOf(*item));
            }
            m_opaque.push_back(b);
        }
    }
    upload();
}

void InstanceBatches::upload() {
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    // Reallocates the whole store on each build, so its size follows m_data and nothing of the
    // earlier contents remains.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_data.size() * sizeof(InstanceData)),
                 m_data.data(), GL_STREAM_DRAW);
}

void InstanceBatches::bindInstances(const Batch& batch) const {
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
    // The batch's start goes into the attribute offsets, so the draw itself counts instances from
    // zero.
    size_t base = static_cast<size_t>(batch.first) * sizeof(InstanceData);
    // Four columns of the matrix, then the scale and the offset.
    for (GLuint i = 0; i < 6; ++i) {
        GLuint attribute = kFirstAttribute + i;
        // Each attribute is four floats, so InstanceData must hold the matrix at byte 0, the scale
        // at 64 and the offset at 80.
        size_t at = base + i * 4 * sizeof(float);
        glEnableVertexAttribArray(attribute);
        glVertexAttribPointer(attribute, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(static_cast<uintptr_t>(at)));
        // Advances once per instance instead of once per vertex.
        glVertexAttribDivisor(attribute, 1);
    }
}

}  // namespace render
