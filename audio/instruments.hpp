#pragma once
// The instruments of the game's tunes. Each renders one note, mono, at the clip rate, including
// its release: `held` is how long the note is held, `velocity` how hard it is played (0..1).

#include <vector>

#include "audio/noise.hpp"

namespace audio::instruments {

std::vector<float> pluck(double hz, double held, float velocity, Noise& noise);  // plucked string
std::vector<float> bass(double hz, double held, float velocity);
std::vector<float> pad(double hz, double held, float velocity);   // soft, slow detuned saws
std::vector<float> reed(double hz, double held, float velocity);  // a harmonica-like lead
std::vector<float> flute(double hz, double held, float velocity, Noise& noise);
std::vector<float> organ(double hz, double held, float velocity);
std::vector<float> kick(float velocity);
std::vector<float> snare(float velocity, Noise& noise);
std::vector<float> hat(float velocity, Noise& noise);

}  // namespace audio::instruments
