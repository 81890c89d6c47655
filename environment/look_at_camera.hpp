#pragma once
// A sign that faces the camera: once at start, or every frame.

#include "engine/core/behaviour.hpp"
#include "engine/core/class_registry.hpp"
#include "engine/parts/camera.hpp"

class LookAtCamera : public engine::Behaviour {
  public:
    WC_CLASS(LookAtCamera);
    static void describe(engine::ClassBuilder<LookAtCamera>& c);

    // The scene's main camera when left unset.
    WC_OPTIONAL_FIELD(engine::PartRef<engine::Camera>, lookAtCamera);
    WC_FIELD(bool, lookOnlyOnAwake) = false;

    void start() override;
    void update() override;

    // Turns this object's forward axis toward the camera, world up kept up.
    void LookCam();

  private:
    engine::Camera* camera() const;

    engine::Camera* m_mainCamera = nullptr;
};
