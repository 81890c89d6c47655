#pragma once
// Picks a camera's view distance and the current level's traffic by device memory: 110 and no
// traffic at 3072 MB or less, 200 and traffic above. It reads the gameplay controller's traffic
// list, so its work waits until the controller has registered itself, whatever the start order.

#include "engine/behaviour.hpp"
#include "engine/class_registry.hpp"
#include "engine/memory_tiers.hpp"
#include "engine/parts/camera.hpp"

class Qualityadjusting : public engine::Behaviour {
  public:
    WC_CLASS(Qualityadjusting);

    static constexpr int kMemoryTierMB = engine::kLargeDeviceMemoryMB;
    static constexpr float kSmallFarClip = 110;
    static constexpr float kLargeFarClip = 200;

    WC_FIELD(engine::PartRef<engine::Camera>, mycam);

    void start() override;
    void update() override;

  private:
    void adjust();
    void setTraffic(bool on);

    bool m_done = false;
};
