#pragma once
// The frame's draws grouped into instanced batches: every sub-mesh of the same shape, material
// and handedness goes out in one call, with each object's matrix, scale and texture offset
// per instance. See-through sub-meshes are drawn one by one, far to near. The lists are kept
// from frame to frame, so a steady frame allocates nothing.

#include <vector>

#include "render/platform/gl.hpp"
#include "render/scene/gpu_mesh.hpp"
#include "render/scene/material_library.hpp"
#include "render/scene/scene_collector.hpp"

namespace render {

struct InstanceData {
    float model[16];
    float scale[4];   // world scale xyz, for textures laid on in metres
    float offset[4];  // main-texture offset xy
};

// A draw item seen this frame, with the mesh chosen for its distance.
struct VisibleItem {
    const DrawItem* item = nullptr;
    const GpuMesh* mesh = nullptr;
};

struct Batch {
    const GpuMesh* mesh = nullptr;
    size_t subMesh = 0;
    const MaterialDef* material = nullptr;
    bool mirrored = false;  // a negative scale turns the winding round
    bool twoSided = false;  // planes show both faces
    uint32_t first = 0;
    uint32_t count = 0;
};

class InstanceBatches {
  public:
    static constexpr GLuint kFirstAttribute = 3;  // after position, normal and uv

    InstanceBatches();
    ~InstanceBatches();
    InstanceBatches(const InstanceBatches&) = delete;
    InstanceBatches& operator=(const InstanceBatches&) = delete;

    // Groups the items for the lit pass; `eye` orders the see-through ones.
    void build(const std::vector<VisibleItem>& items, const MaterialLibrary& materials,
               const engine::Vec3& eye);
    // Groups the opaque items by shape alone, for the shadow map.
    void buildShadowCasters(const std::vector<VisibleItem>& items,
                            const MaterialLibrary& materials);

    const std::vector<Batch>& opaque() const { return m_opaque; }
    const std::vector<Batch>& transparent() const { return m_transparent; }
    // Points the bound mesh's instance attributes at the batch's instances.
    void bindInstances(const Batch& batch) const;

    static const MaterialDef& materialOf(const MaterialLibrary& lib, const DrawItem& item,
                                         size_t sub);
    static bool isTransparent(const MaterialDef& def) { return def.color.a < 0.999f; }

  private:
    // One sub-mesh of one item, sorted so that each batch's members lie together.
    struct Entry {
        const GpuMesh* mesh;
        size_t subMesh;
        const MaterialDef* material;
        bool mirrored;
        uint32_t order;  // the item's place in the frame, so that ties sort the same every time
        const DrawItem* item;
    };
    struct SeeThrough {
        float distance;
        Entry entry;
    };
    // A run of entries that share a batch, and the largest of its members.
    struct Run {
        size_t begin, end;
        float largest;
    };
    void sortEntries(const std::vector<VisibleItem>& items, const MaterialLibrary& materials,
                     const engine::Vec3& eye);
    void collectRuns();
    // A batch of `count` instances starting at the next free one.
    Batch batchOf(const Entry& entry, uint32_t count) const;
    void upload();
    static InstanceData instanceOf(const DrawItem& item);

    std::vector<Entry> m_entries;
    std::vector<SeeThrough> m_seeThrough;
    std::vector<Run> m_runs;
    GLuint m_buffer = 0;
    std::vector<InstanceData> m_data;
    std::vector<Batch> m_opaque;
    std::vector<Batch> m_transparent;
};

}  // namespace render
