#pragma once
// A cut-scene: a camera moving through keyed poses and keyed activations of objects, played
// from the start each time its object becomes active and for as long as it stays active.
// A timeline can stand still while the player cannot see what it shows: while any of its
// `holdWhile` objects is open, or, with `holdUnderAds`, while a full-screen ad covers the game.

#include "engine/core/class_registry.hpp"

namespace engine {

struct CameraKey {
    float time = 0;
    Vec3 position;
    Vec3 angles;  // Euler degrees
};

struct ActivationKey {
    float time = 0;
    SceneRef target;
    bool on = true;
};

class Timeline : public Part {
  public:
    WC_CLASS(Timeline);

    WC_OPTIONAL_FIELD(SceneRef, camera);  // the object the camera keys move
    WC_CUSTOM_FIELD(std::vector<CameraKey>, cameraKeys, bindCameraKeys);
    WC_CUSTOM_FIELD(std::vector<ActivationKey>, activations, bindActivations);
    WC_OPTIONAL_FIELD(std::vector<SceneRef>, holdWhile);
    WC_FIELD(bool, holdUnderAds) = false;

    // Advanced by the frame loop with the scaled frame time.
    void advance(double seconds);
    double playTime() const { return m_time; }

  private:
    void bindCameraKeys(FieldSource& src);
    void bindActivations(FieldSource& src);
    void restart();
    void poseCamera() const;
    bool held() const;

    double m_time = 0;
    size_t m_nextActivation = 0;
    bool m_wasPlaying = false;
};

}  // namespace engine
