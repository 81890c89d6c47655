#pragma once
// The splash script: shows the logo, then the loading panel with banners, asks for a
// full-screen advertisement and opens the main menu 10 s after the splash scene starts.

#include "engine/core/behaviour.hpp"
#include "engine/core/class_registry.hpp"
#include "engine/core/scene_ref.hpp"
#include "engine/core/timed_sequence.hpp"

class startgame : public engine::Behaviour {
  public:
    WC_CLASS(startgame);

    WC_FIELD(engine::SceneRef, logo);
    WC_FIELD(engine::SceneRef, loading);

    void start() override;

  private:
    engine::TimedSequence Maincall();
};
