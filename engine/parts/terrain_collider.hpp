#pragma once
// Static ground shaped by a grid of heights (hills, river banks), centred on its object.
// Row r, column c lies at x = (c - (columns-1)/2)·cellSize, z = (r - (rows-1)/2)·cellSize in
// the object's frame, at the height heights[r·columns + c] above the object.

#include "engine/core/class_registry.hpp"

namespace engine {

class TerrainCollider : public Part {
  public:
    WC_CLASS(TerrainCollider);
    const char* traceName() const override { return "collider"; }

    WC_FIELD(int, columns) = 2;  // samples along x, at least 2
    WC_FIELD(int, rows) = 2;     // samples along z, at least 2
    WC_FIELD(float, cellSize) = 1;
    WC_FIELD(std::vector<float>, heights);  // rows × columns, row by row

    // Empty when the grid is usable, else what is wrong with it.
    std::string problem() const;

  protected:
    void onEnabledChanged() override;  // also a `body` trace line
};

}  // namespace engine
