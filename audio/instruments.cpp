/*
 * Renders notes and drum hits into fresh buffers, shaping oscillators, noise or a decaying string
 * with an envelope and the velocity. Pitched notes run past held by kRelease, and the same
 * constant goes to the envelope, so length and fade must change together. Where the pitch moves,
 * phase is carried from sample to sample in cycles. Pluck, flute, snare and hat draw from the
 * caller's Noise, so their sound depends on the draws made before them.
 */
#include "audio/instruments.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "audio/biquad.hpp"
#include "audio/synth.hpp"

namespace audio::instruments {

namespace {

constexpr int kRate = synth::kClipRate;
constexpr double kTau = 2 * std::numbers::pi;

std::vector<float> buffer(double seconds) {
    return std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f);
}

double at(size_t i) {
    return static_cast<double>(i) / kRate;
}

}  // namespace

// hz must be above zero, as the delay divides by it. The loop's length sets the pitch and the
// noise it starts with sets the timbre, so two plucks of one note can differ.
std::vector<float> pluck(double hz, double held, float velocity, Noise& noise) {
    // A string: a noise burst circulating in a delay line one period long, softened each pass.
    constexpr double kRelease = 0.25;
    std::vector<float> out = buffer(held + kRelease);
    double delay = kRate / hz - 0.5;  // the averaging below adds half a sample
    // The extra slots leave room to read between two samples. At a rate of 44100, a 441 Hz note
    // would have a delay of 99.5 and a line of 101 slots.
    std::vector<float> line(static_cast<size_t>(delay) + 2, 0.0f);
    Biquad soften(Biquad::Shape::LowPass, std::min(8000.0, hz * 8), 0.7, kRate);
    double mean = 0;
    for (float& s : line) {
        s = soften.process(noise.next());
        mean += s;
    }
    // The string has no offset to ring: one would stay in the loop as a thump.
    mean /= static_cast<double>(line.size());
    for (float& s : line) {
        s -= static_cast<float>(mean);
    }
    size_t size = line.size();
    size_t write = 0;
    float previous = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        // Adding size keeps the position positive before the wrap. In the 441 Hz example it is
        // write + 1.5, so the slots written 100 and 99 samples ago are averaged.
        double read = static_cast<double>(write) + size - delay;
        size_t r0 = static_cast<size_t>(read) % size;
        double frac = read - std::floor(read);
        float delayed = static_cast<float>(line[r0] * (1 - frac) + line[(r0 + 1) % size] * frac);
        // The factor 0.996 makes the loop lose energy so the string dies away, and averaging
        // neighbours makes high partials fade sooner than low ones.
        float next = 0.996f * 0.5f * (delayed + previous);
        previous = delayed;
        line[write] = next;
        write = (write + 1) % size;
        out[i] = delayed * synth::adsr(at(i), held, 0.002, 0.0, 1.0f, kRelease) * velocity;
    }
    return out;
}

std::vector<float> bass(double hz, double held, float velocity) {
    constexpr double kRelease = 0.08;
    std::vector<float> out = buffer(held + kRelease);
    // The cutoff follows the note, so low and high notes keep about the same harmonics.
    Biquad tone(Biquad::Shape::LowPass, hz * 5, 0.8, kRate);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double increment = hz / kRate;
        phase = std::fmod(phase + increment, 1.0);
        float body =
            static_cast<float>(std::sin(kTau * phase)) + 0.35f * synth::saw(phase, increment);
        out[i] =
            tone.process(body) * synth::adsr(at(i), held, 0.005, 0.15, 0.6f, kRelease) * velocity;
    }
    return out;
}

std::vector<float> pad(double hz, double held, float velocity) {
    constexpr double kRelease = 0.8;
    // At 440 Hz the saws run at about 438.7, 440 and 441.4 Hz and beat against each other between
    // one and three times a second.
    constexpr double kDetune[] = {0.997, 1.0, 1.0032};
    std::vector<float> out = buffer(held + kRelease);
    Biquad tone(Biquad::Shape::LowPass, std::min(2400.0, hz * 6), 0.6, kRate);
    double phases[] = {0.0, 0.33, 0.66};
    for (size_t i = 0; i < out.size(); ++i) {
        float sum = 0;
        for (int v = 0; v < 3; ++v) {
            double increment = hz * kDetune[v] / kRate;
            phases[v] = std::fmod(phases[v] + increment, 1.0);
            sum += synth::saw(phases[v], increment) / 3;
        }
        out[i] = tone.process(sum) * synth::adsr(at(i), held, 0.4, 0.6, 0.75f, kRelease) * velocity;
    }
    return out;
}

std::vector<float> reed(double hz, double held, float velocity) {
    constexpr double kRelease = 0.1;
    std::vector<float> out = buffer(held + kRelease);
    Biquad tone(Biquad::Shape::LowPass, 2600, 0.7, kRate);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = at(i);
        // Vibrato only once the note has settled, as a player would.
        double vibrato = t > 0.18 ? 0.006 * std::sin(kTau * 5.5 * t) : 0;
        double increment = hz * (1 + vibrato) / kRate;
        phase = std::fmod(phase + increment, 1.0);
        float body = 0.6f * synth::square(phase, increment) + 0.4f * synth::saw(phase, increment);
        out[i] = tone.process(body) * synth::adsr(t, held, 0.02, 0.1, 0.7f, kRelease) * velocity;
    }
    return out;
}

std::vector<float> flute(double hz, double held, float velocity, Noise& noise) {
    constexpr double kRelease = 0.2;
    std::vector<float> out = buffer(held + kRelease);
    Biquad breath(Biquad::Shape::BandPass, hz * 2, 2, kRate);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = at(i);
        // Switching the vibrato on changes only the size of the phase step, so the wave itself
        // stays continuous.
        double vibrato = t > 0.25 ? 0.004 * std::sin(kTau * 4.8 * t) : 0;
        phase = std::fmod(phase + hz * (1 + vibrato) / kRate, 1.0);
        float body = static_cast<float>(std::sin(kTau * phase) + 0.2 * std::sin(2 * kTau * phase));
        body += 0.25f * breath.process(noise.next());
        out[i] = body * synth::adsr(t, held, 0.08, 0.2, 0.8f, kRelease) * velocity;
    }
    return out;
}

std::vector<float> organ(double hz, double held, float velocity) {
    constexpr double kRelease = 0.06;
    constexpr double kDrawbars[] = {1.0, 0.6, 0.35, 0.2};  // harmonics 1 to 4
    std::vector<float> out = buffer(held + kRelease);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = at(i);
        double body = 0;
        for (int h = 0; h < 4; ++h) {
            // The pitch is fixed, so the phase can come straight from t.
            body += kDrawbars[h] * std::sin(kTau * hz * (h + 1) * t);
        }
        // 2.15 is the sum of the drawbars, 1 + 0.6 + 0.35 + 0.2, and keeps the body within [-1,
        // 1]; change them together.
        out[i] = static_cast<float>(body / 2.15) *
                 synth::adsr(t, held, 0.004, 0.05, 0.85f, kRelease) * velocity;
    }
    return out;
}

std::vector<float> kick(float velocity) {
    std::vector<float> out = buffer(0.35);
    // Phase is summed step by step because the frequency falls from 130 Hz at the start towards 45
    // Hz; the sine of the current frequency times t would give a different pitch curve.
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = at(i);
        // The pitch falls fast from a knock to a thud.
        phase += (45 + 85 * std::exp(-t / 0.03)) / kRate;
        out[i] = static_cast<float>(std::sin(kTau * phase) * std::exp(-t / 0.12)) * velocity;
    }
    return out;
}

std::vector<float> snare(float velocity, Noise& noise) {
    std::vector<float> out = buffer(0.25);
    Biquad rattle(Biquad::Shape::HighPass, 1200, 0.7, kRate);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = at(i);
        double drum = 0.5 * std::sin(kTau * 185 * t) * std::exp(-t / 0.04);
        double wires = rattle.process(noise.next()) * std::exp(-t / 0.07);
        out[i] = static_cast<float>(drum + 0.8 * wires) * velocity;
    }
    return out;
}

std::vector<float> hat(float velocity, Noise& noise) {
    // By the end of these 0.08 seconds the envelope is down to exp(-4), about 0.018, so little is
    // cut off.
    std::vector<float> out = buffer(0.08);
    Biquad sizzle(Biquad::Shape::HighPass, 7000, 0.7, kRate);
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] =
            sizzle.process(noise.next()) * static_cast<float>(std::exp(-at(i) / 0.02)) * velocity;
    }
    return out;
}

}  // namespace audio::instruments
