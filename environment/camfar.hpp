#pragma once
// Shortens a camera's view distance on small devices: 100 at 2048 MB or less, else 150.

#include "engine/behaviour.hpp"
#include "engine/class_registry.hpp"
#include "engine/memory_tiers.hpp"
#include "engine/parts/camera.hpp"

class camfar : public engine::Behaviour {
  public:
    WC_CLASS(camfar);

    static constexpr int kSmallDeviceMB = engine::kSmallDeviceMemoryMB;
    static constexpr float kSmallFarClip = 100;
    static constexpr float kLargeFarClip = 150;

    // The device memory size in MB, recorded when a camfar object is first activated; shared by
    // every camfar, 0 before the first.
    static int ram;

    WC_FIELD(engine::PartRef<engine::Camera>, cam);

    void awake() override;
    void start() override;
};
