#pragma once
// A light driven by an intensity curve: it follows the curve to its last key, then restarts at
// the default intensity when it loops, or goes out when asked to, or keeps the curve's last value.

#include "engine/core/behaviour.hpp"
#include "engine/core/class_registry.hpp"
#include "engine/core/curve.hpp"

class LightAnimation : public engine::Behaviour {
  public:
    WC_CLASS(LightAnimation);

    WC_CUSTOM_FIELD(engine::Curve, lightIntenseCurve, bindCurve);
    WC_FIELD(float, m_DefaultIntensity) = 0;
    WC_FIELD(bool, disableOnAnimEnd) = false;
    WC_FIELD(bool, m_LoopAnimation) = false;

    void start() override;
    void update() override;

    float animationTime() const { return lightIntenseAnimTime; }

  private:
    void bindCurve(engine::FieldSource& src) { lightIntenseCurve.bind(src); }

    float lightIntenseAnimTime = 0;
};
