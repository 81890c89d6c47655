#pragma once
// Static ground shaped by a grid of heights (hills, river banks), centred on its object.
// Row r, column c lies at x = (c - (columns-1)/2)·cellSize, z = (r - (rows-1)/2)·cellSize in
// the object's frame, at the height heights[r·columns + c] above the object.

#include "engine/class_registry.hpp"

namespace engine {

class TerrainCollider : public Part {
  public:
    static constexpr const char* kKind = "TerrainCollider";
    static void describe(ClassBuilder<TerrainCollider>& c);
    const char* traceName() const override { return "collider"; }

    int columns = 2;  // samples along x, at least 2
    int rows = 2;     // samples along z, at least 2
    float cellSize = 1;
    std::vector<float> heights;  // rows × columns, row by row

    // Empty when the grid is usable, else what is wrong with it.
    std::string problem() const;

  protected:
    void onEnabledChanged() override;  // also a `body` trace line
};

}  // namespace engine
