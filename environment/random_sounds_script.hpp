#pragma once
// Plays a clip picked at random from a list, when a button or an animation event asks.

#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/class_registry.hpp"
#include "engine/parts/audio_source.hpp"

class RandomSoundsScript : public engine::Behaviour {
  public:
    WC_CLASS(RandomSoundsScript);
    static void describe(engine::ClassBuilder<RandomSoundsScript>& c);

    WC_FIELD(std::vector<engine::AudioClip>, musicList);

    void start() override;

    void PlayRandomMusic();

  private:
    engine::PartRef<engine::AudioSource> audioSource;
};
