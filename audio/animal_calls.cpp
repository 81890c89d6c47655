#include "audio/animal_calls.hpp"

#include "audio/call_voice.hpp"

namespace audio {

namespace {

using synth::Point;

// The same call a little higher or lower and shorter or longer, so repeats are not copies.
CallShape varied(CallShape shape, double pitch, double length) {
    shape.seconds *= length;
    for (auto* points : {&shape.pitchHz, &shape.loudness, &shape.openness}) {
        for (Point& p : *points) {
            p.t *= length;
        }
    }
    for (Point& p : shape.pitchHz) {
        p.v *= pitch;
    }
    return shape;
}

void place(Clip& clip, const CallShape& shape, double at, uint32_t seed) {
    synth::addWrapped(clip, renderCall(shape, seed), static_cast<size_t>(at * clip.sampleRate), 1,
                      0);
}

// A bleat: a bright "eh" with the fast warble of a goat's voice.
CallShape goatBleat() {
    CallShape s;
    s.seconds = 0.85;
    s.pitchHz = {{0, 360}, {0.12, 440}, {0.5, 430}, {0.85, 380}};
    s.loudness = {{0, 0}, {0.05, 1}, {0.6, 0.85}, {0.85, 0}};
    s.openness = {{0, 0}, {0.08, 1}};
    s.closed = {{{300, 4, 1}, {1200, 6, 0.2f}, {2500, 8, 0.1f}}};
    s.open = {{{620, 5, 1}, {1750, 8, 0.6f}, {2600, 10, 0.35f}}};
    s.vibratoHz = 10;
    s.vibratoDepth = 0.06;
    s.tremoloDepth = 0.6;
    s.breath = 0.25f;
    s.roughness = 0.02;
    return s;
}

// "Baa": lower and more open than the goat, with a slower waver.
CallShape sheepBaa() {
    CallShape s;
    s.seconds = 1.1;
    s.pitchHz = {{0, 210}, {0.1, 250}, {0.7, 240}, {1.1, 200}};
    s.loudness = {{0, 0}, {0.04, 1}, {0.8, 0.8}, {1.1, 0}};
    s.openness = {{0, 0}, {0.06, 1}};
    s.closed = {{{280, 4, 1}, {900, 6, 0.2f}, {2300, 8, 0.1f}}};
    s.open = {{{800, 5, 1}, {1250, 7, 0.7f}, {2500, 9, 0.3f}}};
    s.vibratoHz = 7;
    s.vibratoDepth = 0.045;
    s.tremoloDepth = 0.45;
    s.breath = 0.2f;
    s.roughness = 0.015;
    return s;
}

// "Mmoo": a low hum through closed lips that opens into a round vowel and sinks at the end.
CallShape cowMoo() {
    CallShape s;
    s.seconds = 1.9;
    s.pitchHz = {{0, 105}, {0.3, 135}, {1.2, 128}, {1.9, 95}};
    s.loudness = {{0, 0}, {0.2, 0.7}, {0.5, 1}, {1.4, 0.9}, {1.9, 0}};
    s.openness = {{0, 0}, {0.35, 0.2}, {0.8, 1}, {1.6, 0.8}, {1.9, 0.3}};
    s.closed = {{{250, 3, 1}, {800, 5, 0.1f}, {2200, 6, 0.05f}}};
    s.open = {{{480, 4, 1}, {900, 5, 0.6f}, {2400, 6, 0.2f}}};
    s.vibratoHz = 4.5;
    s.vibratoDepth = 0.015;
    s.tremoloDepth = 0.1;
    s.breath = 0.12f;
    s.roughness = 0.03;
    return s;
}

// "Caw": short, harsh and falling; wide formants and a rough, breathy source.
CallShape crowCaw() {
    CallShape s;
    s.seconds = 0.32;
    s.pitchHz = {{0, 620}, {0.08, 700}, {0.32, 520}};
    s.loudness = {{0, 0}, {0.02, 1}, {0.22, 0.8}, {0.32, 0}};
    s.openness = {{0, 0.4}, {0.05, 1}};
    s.closed = {{{700, 3, 1}, {1300, 4, 0.6f}, {2600, 5, 0.4f}}};
    s.open = {{{1150, 2.5, 1}, {1750, 3, 0.8f}, {3000, 4, 0.5f}}};
    s.vibratoHz = 35;
    s.vibratoDepth = 0.04;
    s.tremoloDepth = 0.3;
    s.breath = 0.45f;
    s.roughness = 0.12;
    return s;
}

Clip finished(Clip clip, float peak) {
    synth::scaleToPeak(clip, peak);
    return clip;
}

}  // namespace

Clip goatCall() {
    Clip clip = synth::silence(2.6, 1);
    place(clip, goatBleat(), 0.05, 11);
    place(clip, varied(goatBleat(), 1.07, 0.8), 1.25, 12);
    return finished(std::move(clip), 0.8f);
}

Clip cowCall() {
    Clip clip = synth::silence(3.2, 1);
    place(clip, cowMoo(), 0.05, 21);
    return finished(std::move(clip), 0.8f);
}

Clip crowCall() {
    Clip clip = synth::silence(2.6, 1);
    place(clip, crowCaw(), 0.05, 31);
    place(clip, varied(crowCaw(), 0.97, 1.05), 0.55, 32);
    place(clip, varied(crowCaw(), 1.03, 0.95), 1.05, 33);
    return finished(std::move(clip), 0.8f);
}

Clip sheepCall() {
    Clip clip = synth::silence(3.0, 1);
    place(clip, sheepBaa(), 0.05, 41);
    place(clip, varied(sheepBaa(), 0.94, 0.8), 1.6, 42);
    return finished(std::move(clip), 0.8f);
}

}  // namespace audio
