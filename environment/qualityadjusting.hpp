#pragma once
// Picks a camera's view distance and the current level's traffic by the device's tier: 110 and
// no traffic at 3072 MB or less, 200 and traffic above. It reads the gameplay controller's traffic
// list, so its work waits until the controller has registered itself, whatever the start order.

#include "engine/core/behaviour.hpp"
#include "engine/core/class_registry.hpp"
#include "engine/parts/camera.hpp"

class Qualityadjusting : public engine::Behaviour {
  public:
    WC_CLASS(Qualityadjusting);

    WC_FIELD(engine::PartRef<engine::Camera>, mycam);

    void start() override;
    void update() override;

  private:
    void adjust();
    void setTraffic(bool on);

    bool m_done = false;
};
