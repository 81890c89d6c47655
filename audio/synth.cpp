/*
 * Supplies the oscillators, envelopes and clip edits that sounds are built from. Oscillators and
 * envelopes are pure functions of phase or time, so the caller keeps the running state. The clip
 * functions change interleaved samples in place, stepping by channel count.
 */
#include "audio/synth.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace audio::synth {

namespace {

// Smooths the step of a naive oscillator over one sample either side of the jump.
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

}  // namespace

// Twelve steps double the frequency: 69 gives 440 Hz, 57 gives 220 Hz. Fractional notes work too.
double midiHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12);
}

float saw(double phase, double increment) {
    return static_cast<float>(2 * phase - 1 - polyBlep(phase, increment));
}

float square(double phase, double increment) {
    double v = phase < 0.5 ? 1 : -1;
    v += polyBlep(phase, increment);
    // The falling edge sits at phase 0.5, so half a cycle is added to bring it to the wrap that
    // polyBlep expects.
    v -= polyBlep(std::fmod(phase + 0.5, 1.0), increment);
    return static_cast<float>(v);
}

float adsr(double t, double held, double attack, double decay, float sustain, double release) {
    auto level = [&](double at) {
        if (at < attack) {
            return at / attack;
        }
        if (at < attack + decay) {
            return 1 - (1 - sustain) * (at - attack) / decay;
        }
        return static_cast<double>(sustain);
    };
    if (t < 0) {
        return 0;
    }
    if (t < held) {
        return static_cast<float>(level(t));
    }
    // The release starts from the level reached at `held`, even mid-attack. With a 0.1 s attack
    // held for 0.05 s that is 0.5, and halfway through the release it is 0.5 * 0.25 = 0.125.
    double fall = 1 - (t - held) / release;
    return fall > 0 ? static_cast<float>(level(held) * fall * fall) : 0.0f;
}

double contour(const std::vector<Point>& points, double t) {
    if (points.empty()) {
        return 0;
    }
    if (t <= points.front().t) {
        return points.front().v;
    }
    // Points must be in time order. Two at the same time make a step, with no division by zero, as
    // t is then never between them.
    for (size_t i = 1; i < points.size(); ++i) {
        if (t < points[i].t) {
            const Point& a = points[i - 1];
            const Point& b = points[i];
            return a.v + (b.v - a.v) * (t - a.t) / (b.t - a.t);
        }
    }
    return points.back().v;
}

Clip silence(double seconds, int channels) {
    Clip clip;
    clip.sampleRate = kClipRate;
    clip.channels = channels;
    // Truncates to whole frames before multiplying by channels, so the channels stay even.
    clip.samples.assign(static_cast<size_t>(seconds * kClipRate) * channels, 0.0f);
    return clip;
}

void scaleToPeak(Clip& clip, float peak) {
    float top = 0;
    for (float s : clip.samples) {
        top = std::max(top, std::abs(s));
    }
    // A silent clip is left alone, which avoids dividing by zero.
    if (top > 0) {
        for (float& s : clip.samples) {
            s *= peak / top;
        }
    }
}

void fadeEnds(Clip& clip, double seconds) {
    size_t frames = clip.frames();
    // Capped at half the clip so the two ramps never overlap.
    size_t fade = std::min(frames / 2, static_cast<size_t>(seconds * clip.sampleRate));
    for (size_t i = 0; i < fade; ++i) {
        float g = static_cast<float>(i) / fade;
        for (int c = 0; c < clip.channels; ++c) {
            clip.samples[i * clip.channels + c] *= g;
            clip.samples[(frames - 1 - i) * clip.channels + c] *= g;
        }
    }
}

void crossfadeLoop(Clip& clip, size_t loopFrames, size_t fadeFrames) {
    int ch = clip.channels;
    // The fade cannot be longer than the overrun; the inner min keeps the unsigned subtraction
    // from wrapping when the clip is shorter than the loop.
    fadeFrames =
        std::min({fadeFrames, loopFrames, clip.frames() - std::min(clip.frames(), loopFrames)});
    for (size_t i = 0; i < fadeFrames; ++i) {
        float w = static_cast<float>(i) / fadeFrames;
        for (int c = 0; c < ch; ++c) {
            float& head = clip.samples[i * ch + c];
            // At i = 0 the head is wholly the frame that followed the loop's last one, so the jump
            // back continues the render.
            head = head * w + clip.samples[(loopFrames + i) * ch + c] * (1 - w);
        }
    }
    clip.samples.resize(loopFrames * ch);
}

void addWrapped(Clip& clip, const std::vector<float>& sound, size_t at, float gain, float pan) {
    size_t frames = clip.frames();
    if (frames == 0) {
        return;
    }
    // Centre gives both sides about 0.707, whose squares add up to 1; -1 gives left 1 and right 0.
    double angle = (std::clamp(pan, -1.0f, 1.0f) + 1) * std::numbers::pi / 4;
    float left = gain * static_cast<float>(std::cos(angle));
    float right = gain * static_cast<float>(std::sin(angle));
    for (size_t i = 0; i < sound.size(); ++i) {
        size_t f = (at + i) % frames;
        if (clip.channels == 2) {
            clip.samples[2 * f] += sound[i] * left;
            clip.samples[2 * f + 1] += sound[i] * right;
        } else {
            clip.samples[f] += sound[i] * gain;
        }
    }
}

}  // namespace audio::synth
