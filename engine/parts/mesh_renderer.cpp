/*
 * Replaces a renderer's materials or texture offset and reports the change to traceRender.
 */
#include "engine/parts/mesh_renderer.hpp"

#include "engine/services/render_settings.hpp"

namespace engine {

void MeshRenderer::setMaterials(const std::vector<Material>& list) {
    materials = list;
    // Created as an array up front, so an empty list is still reported as an array.
    TraceValue names = TraceValue::array();
    for (const auto& m : list) {
        names.push_back(m.name);
    }
    traceRender(object(), "materials", std::move(names));
}

void MeshRenderer::setTextureOffset(float x, float y) {
    textureOffsetX = x;
    textureOffsetY = y;
    traceRender(object(), "tex_offset", {x, y});
}

}  // namespace engine
