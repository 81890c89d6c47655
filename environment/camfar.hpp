#pragma once
// Shortens a camera's view distance on small devices: its tier's distance (100 at 2048 MB or
// less, else 150), from the memory size recorded when the first camfar woke.

#include "engine/core/behaviour.hpp"
#include "engine/core/class_registry.hpp"
#include "engine/parts/camera.hpp"
#include "engine/session.hpp"

class camfar : public engine::Behaviour {
  public:
    WC_CLASS(camfar);

    // The device memory size in MB, recorded when a camfar object is first activated; shared by
    // every camfar of the run (engine::Session::recordedMemoryMB), 0 before the first.
    static inline engine::SessionValue<&engine::Session::recordedMemoryMB> ram;

    WC_FIELD(engine::PartRef<engine::Camera>, cam);

    void awake() override;
    void start() override;
};
