#pragma once
// Building blocks shared by the procedural clips: oscillators, envelopes, contours and the
// finishing steps that make a clip loop cleanly or sit at a given level.

#include <cstddef>
#include <vector>

#include "audio/clip.hpp"

namespace audio::synth {

constexpr int kClipRate = 44100;

double midiHz(double note);
// Band-limited oscillators: `phase` in [0, 1), `increment` the phase step per sample.
float saw(double phase, double increment);
float square(double phase, double increment);
// Envelope at `t` seconds after note-on for a note released at `held` seconds.
float adsr(double t, double held, double attack, double decay, float sustain, double release);

// A value that moves in straight lines between (time, value) points, flat past either end.
struct Point {
    double t;
    double v;
};
double contour(const std::vector<Point>& points, double t);

Clip silence(double seconds, int channels);
void scaleToPeak(Clip& clip, float peak);
// Ramps the first and last `seconds` so a one-shot starts and ends at zero.
void fadeEnds(Clip& clip, double seconds);
// Cuts a render that runs past `loopFrames` to that length, blending the overrun into the start,
// so the end flows into the start without a click.
void crossfadeLoop(Clip& clip, size_t loopFrames, size_t fadeFrames);
// Adds mono `sound` into `clip` from frame `at`, constant-power panned (-1 left .. 1 right);
// whatever rings past the end wraps to the start, for clips that loop.
void addWrapped(Clip& clip, const std::vector<float>& sound, size_t at, float gain, float pan);

}  // namespace audio::synth
