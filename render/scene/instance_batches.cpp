/*
 * Turns the visible items into batches plus one shared array of instance data, uploaded to a
 * single buffer. Items are split into entries, sorted so that equal keys lie together, and cut
 * into runs that become batches. To draw a batch, bind its mesh, call bindInstances, then draw the
 * sub-mesh with the batch's count. build and buildShadowCasters overwrite the same lists and
 * buffer, so draw the batches of one before calling the other.
 */
#include "render/scene/instance_batches.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>

namespace render {

InstanceBatches::InstanceBatches() {
    glGenBuffers(1, &m_buffer);
}

InstanceBatches::~InstanceBatches() {
    glDeleteBuffers(1, &m_buffer);
}

// A sub-mesh beyond the end of the list takes the last material: with two materials, sub 3 uses
// index 1. Callers keep the address of the result in entries and batches, so the library's
// definitions must stay in place while those are in use.
const MaterialDef& InstanceBatches::materialOf(const MaterialLibrary& lib, const DrawItem& item,
                                               size_t sub) {
    const auto& list = item.renderer->materials;
    if (list.empty()) {
        return lib.find("");
    }
    return lib.find(list[std::min(sub, list.size() - 1)].name);
}

InstanceData InstanceBatches::instanceOf(const DrawItem& item) {
    InstanceData d{};
    std::copy(item.model.m.begin(), item.model.m.end(), d.model);
    // Sizes only: the sign of a mirrored scale is carried by the matrix and the batch's mirrored
    // flag.
    d.scale[0] = std::fabs(item.scale.x);
    d.scale[1] = std::fabs(item.scale.y);
    d.scale[2] = std::fabs(item.scale.z);
    d.offset[0] = item.renderer->textureOffsetX;
    d.offset[1] = item.renderer->textureOffsetY;
    return d;
}

namespace {

// The fields sameBatch compares come first, which makes batch members neighbours after sorting.
// order differs for every entry, so no two compare equal and std::sort gives a definite result.
bool batchKeyBefore(const auto& a, const auto& b) {
    return std::tie(a.mesh, a.subMesh, a.material, a.mirrored, a.order) <
           std::tie(b.mesh, b.subMesh, b.material, b.mirrored, b.order);
}

bool sameBatch(const auto& a, const auto& b) {
    return a.mesh == b.mesh && a.subMesh == b.subMesh && a.material == b.material &&
           a.mirrored == b.mirrored;
}

}  // namespace

void InstanceBatches::build(const std::vector<VisibleItem>& items, const MaterialLibrary& materials,
                            const engine::Vec3& eye) {
    sortEntries(items, materials, eye);
    m_data.clear();
    m_opaque.clear();
    m_transparent.clear();
    for (const Run& run : m_runs) {
        const Entry& first = m_entries[run.begin];
        // batchOf takes its first instance from the current size of m_data, so it must run before
        // the batch's own instances are pushed. Runs of 3 and 2 followed by one see-through entry
        // start at 0, 3 and 5.
        m_opaque.push_back(batchOf(first, static_cast<uint32_t>(run.end - run.begin)));
        for (size_t i = run.begin; i < run.end; ++i) {
            m_data.push_back(instanceOf(*m_entries[i].item));
        }
    }
    for (const SeeThrough& far : m_seeThrough) {
        m_transparent.push_back(batchOf(far.entry, 1));
        m_data.push_back(instanceOf(*far.entry.item));
    }
    upload();
}

// Opaque entries end up in runs, small things first and the ground last: what is drawn later
// behind them fails the depth test before it is shaded. See-through ones go far to near.
void InstanceBatches::sortEntries(const std::vector<VisibleItem>& items,
                                  const MaterialLibrary& materials, const engine::Vec3& eye) {
    m_entries.clear();
    m_seeThrough.clear();
    uint32_t order = 0;
    for (const VisibleItem& v : items) {
        for (size_t s = 0; s < v.mesh->subMeshes().size(); ++s) {
            const MaterialDef& def = materialOf(materials, *v.item, s);
            Entry entry{v.mesh, s, &def, v.item->mirrored, order++, v.item};
            if (isTransparent(def)) {
                // Measured to the item's centre, so the see-through sub-meshes of one item tie and
                // fall back to their order.
                float d = engine::distance(v.item->centre, eye);
                m_seeThrough.push_back({d, entry});
            } else {
                m_entries.push_back(entry);
            }
        }
    }
    std::sort(m_entries.begin(), m_entries.end(),
              [](const Entry& a, const Entry& b) { return batchKeyBefore(a, b); });
    collectRuns();
    // Ties keep key order, as a stable sort would, without its scratch buffer.
    std::sort(m_runs.begin(), m_runs.end(), [](const Run& a, const Run& b) {
        // Only the runs move; the entries stay put, so each run's begin and end remain valid.
        return a.largest != b.largest ? a.largest < b.largest : a.begin < b.begin;
    });
    std::sort(m_seeThrough.begin(), m_seeThrough.end(),
              [](const SeeThrough& a, const SeeThrough& b) {
                  return a.distance != b.distance ? a.distance > b.distance
                                                  : a.entry.order < b.entry.order;
              });
}

Batch InstanceBatches::batchOf(const Entry& entry, uint32_t count) const {
    return {entry.mesh,
            entry.subMesh,
            entry.material,
            entry.mirrored,
            entry.item->renderer->shape == "plane",
            static_cast<uint32_t>(m_data.size()),
            count};
}

// Expects m_entries sorted by batch key. Ranges are half-open: entries A A B give {0, 2} and {2,
// 3}.
void InstanceBatches::collectRuns() {
    m_runs.clear();
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_runs.empty() || !sameBatch(m_entries[m_runs.back().begin], m_entries[i])) {
            m_runs.push_back({i, i, 0});
        }
        Run& run = m_runs.back();
        run.end = i + 1;
        run.largest = std::max(run.largest, m_entries[i].item->radius);
    }
}

void InstanceBatches::buildShadowCasters(const std::vector<VisibleItem>& items,
                                         const MaterialLibrary& materials) {
    m_entries.clear();
    uint32_t order = 0;
    for (const VisibleItem& v : items) {
        // The material of sub-mesh 0 decides for the whole item.
        if (!isTransparent(materialOf(materials, *v.item, 0))) {
            // A null material and a fixed mirrored flag leave the mesh as the only key that
            // differs, so each mesh forms one run.
            m_entries.push_back({v.mesh, 0, nullptr, false, order++, v.item});
        }
    }
    std::sort(m_entries.begin(), m_entries.end(),
              [](const Entry& a, const Entry& b) { return batchKeyBefore(a, b); });
    collectRuns();
    m_data.clear();
    m_opaque.clear();
    m_transparent.clear();
    for (const Run& run : m_runs) {
        const GpuMesh* mesh = m_entries[run.begin].mesh;
        // Every sub-mesh gets its own copy of the run's instances. Three items of a mesh with two
        // sub-meshes, coming first, give batches starting at 0 and 3 and six entries in m_data.
        for (size_t s = 0; s < mesh->subMeshes().size(); ++s) {
            Batch b;
            b.mesh = mesh;
            b.subMesh = s;
            b.first = static_cast<uint32_t>(m_data.size());
            b.count = static_cast<uint32_t>(run.end - run.begin);
            for (size_t i = run.begin; i < run.end; ++i) {
                m_data.push_back(instanceOf(*m_entries[i].item));
            }
            m_opaque.push_back(b);
        }
    }
    upload();
}

// Respecified every time: the driver hands over fresh storage instead of waiting for the draws
// that still read the last frame's (or the shadow pass's) instances.
void InstanceBatches::upload() {
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_data.size() * sizeof(InstanceData)),
                 m_data.data(), GL_STREAM_DRAW);
}

// The pointers go into the vertex array bound at the time, so the mesh must be bound first, and
// the call repeated for each batch.
void InstanceBatches::bindInstances(const Batch& batch) const {
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
    // The draw call counts instances from zero, so the batch's start is built into the pointers.
    // An InstanceData is 96 bytes: with first at 3 the base is 288, and the scale, at i = 4, is
    // read from 352.
    size_t base = static_cast<size_t>(batch.first) * sizeof(InstanceData);
    // Four columns of the matrix, then the scale and the offset.
    for (GLuint i = 0; i < 6; ++i) {
        GLuint attribute = kFirstAttribute + i;
        size_t at = base + i * 4 * sizeof(float);
        glEnableVertexAttribArray(attribute);
        glVertexAttribPointer(attribute, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(static_cast<uintptr_t>(at)));
        glVertexAttribDivisor(attribute, 1);
    }
}

}  // namespace render
