#include "audio/music.hpp"

#include <cmath>

#include "audio/biquad.hpp"
#include "audio/noise.hpp"
#include "audio/song.hpp"
#include "audio/synth.hpp"

namespace audio {

namespace {

using I = Instrument;

// A chord held for `beats`: its root as a pitch class (0 = C) and whether it is minor.
struct Chord {
    int root;
    bool minor;
    double beats;
};

constexpr int C = 0, D = 2, E = 4, F = 5, G = 7, A = 9;

// The chord's root placed in the octave from `low` up.
int inOctave(int root, int low) {
    return low + ((root - low) % 12 + 12) % 12;
}

struct Melody {
    double beat;
    double length;
    int midi;
};

void melody(Song& song, I instrument, const std::vector<Melody>& notes, double offset,
            int transpose, float velocity, float pan) {
    for (const Melody& n : notes) {
        song.note(instrument, offset + n.beat, n.length, n.midi + transpose, velocity, pan);
    }
}

// Driving music: a bright country two-step in G, bass on one and three, a picked roll of
// eighths, strums on the off beats and a reed tune on top.
void twoStepBar(Song& song, const Chord& c, double beat) {
    int third = c.minor ? 3 : 4;
    int bassRoot = inOctave(c.root, 36);
    int arp = inOctave(c.root, 55);
    const int roll[] = {0, third, 7, 12, 12 + third, 12, 7, third};
    for (int e = 0; e < static_cast<int>(c.beats * 2); ++e) {
        song.note(I::Pluck, beat + e * 0.5, 0.45, arp + roll[e % 8], 0.33f, 0.35f);
        song.note(I::Hat, beat + e * 0.5, 0.1, 0, e % 2 == 1 ? 0.28f : 0.18f, 0.15f);
    }
    for (int b = 0; b < static_cast<int>(c.beats); ++b) {
        if (b % 2 == 0) {
            song.note(I::Bass, beat + b, 0.8, bassRoot + (b == 2 ? 7 : 0), 0.6f);
            song.note(I::Kick, beat + b, 0.5, 0, 0.75f);
        } else {
            song.chord(I::Pluck, beat + b, 0.4, arp, {0, third, 7}, 0.2f, -0.4f);
            song.note(I::Snare, beat + b, 0.5, 0, 0.3f);
        }
    }
}

const std::vector<Melody> kTwoStepTune = {
    {0, 1, 74},     {1, 0.5, 71},  {1.5, 0.5, 74},  {2, 1, 76},      {3, 1, 74},    {4, 1.5, 76},
    {5.5, 0.5, 74}, {6, 2, 71},    {8, 1, 67},      {9, 1, 69},      {10, 1, 71},   {11, 1, 74},
    {12, 3, 69},    {16, 1, 71},   {17, 0.5, 74},   {17.5, 0.5, 76}, {18, 1, 79},   {19, 1, 76},
    {20, 1, 76},    {21, 1, 74},   {22, 2, 71},     {24, 1, 69},     {25, 0.5, 71}, {25.5, 0.5, 69},
    {26, 1, 67},    {27, 1, 64},   {28, 3, 67},     {32, 1, 76},     {33, 1, 79},   {34, 1, 76},
    {35, 1, 74},    {36, 1.5, 74}, {37.5, 0.5, 71}, {38, 2, 67},     {40, 1, 69},   {41, 1, 71},
    {42, 1, 74},    {43, 1, 76},   {44, 2, 74},     {46, 2, 69},     {48, 1, 71},   {49, 1, 74},
    {50, 1, 79},    {51, 0.5, 76}, {51.5, 0.5, 74}, {52, 2, 76},     {54, 2, 71},   {56, 1, 76},
    {57, 1, 72},    {58, 1, 74},   {59, 1, 69},     {60, 3, 67},
};

// Menu music: slow and warm in C, pad chords under a picked arpeggio and a flute line.
void menuBar(Song& song, const Chord& c, double beat) {
    int third = c.minor ? 3 : 4;
    int padRoot = inOctave(c.root, 53);
    song.note(I::Pad, beat, c.beats, padRoot, 0.3f, -0.4f);
    song.note(I::Pad, beat, c.beats, padRoot + third, 0.26f, 0.4f);
    song.note(I::Pad, beat, c.beats, padRoot + 7, 0.26f, 0);
    song.note(I::Bass, beat, c.beats * 0.9, inOctave(c.root, 36), 0.4f);
    int arp = inOctave(c.root, 55);
    const int roll[] = {0, 7, 12, 12 + third, 19, 12 + third, 12, 7};
    for (int e = 0; e < static_cast<int>(c.beats * 2); ++e) {
        song.note(I::Pluck, beat + e * 0.5, 0.9, arp + roll[e % 8], 0.22f, 0.3f);
    }
}

const std::vector<Melody> kMenuTune = {
    {0, 2, 76},  {2, 2, 79},  {4, 4, 76},  {8, 2, 77},  {10, 1, 81},
    {11, 1, 79}, {12, 4, 79}, {16, 2, 76}, {18, 1, 74}, {19, 1, 72},
    {20, 2, 72}, {22, 2, 76}, {24, 2, 77}, {26, 2, 74}, {28, 4, 72},
};

// The radio: a twelve-bar boogie in A with a walking bass, a shuffle guitar, organ stabs and a
// reed answering the changes. Off beats are swung to two thirds of the beat.
constexpr double kSwing = 2.0 / 3.0;

void boogieBar(Song& song, const Chord& c, double beat, bool walkingUp) {
    const int walk[2][4] = {{10, 9, 7, 4}, {0, 4, 7, 9}};
    int bassRoot = inOctave(c.root, 38);
    int guitar = inOctave(c.root, 50);
    for (int b = 0; b < 4; ++b) {
        song.note(I::Bass, beat + b, 0.9, bassRoot + walk[walkingUp ? 1 : 0][b], 0.55f);
        int interval = b % 2 == 0 ? 7 : 9;
        song.chord(I::Pluck, beat + b, 0.6, guitar, {0, interval}, 0.3f, -0.35f);
        song.chord(I::Pluck, beat + b + kSwing, 0.3, guitar, {0, interval}, 0.24f, -0.35f);
        song.note(I::Hat, beat + b, 0.1, 0, 0.18f, 0.2f);
        song.note(I::Hat, beat + b + kSwing, 0.1, 0, 0.25f, 0.2f);
        if (b % 2 == 0) {
            song.note(I::Kick, beat + b, 0.5, 0, 0.7f);
        } else {
            song.note(I::Snare, beat + b, 0.5, 0, 0.4f);
            song.chord(I::Organ, beat + b, 0.3, inOctave(c.root, 57), {0, 4, 7, 10}, 0.12f, 0.35f);
        }
    }
}

const std::vector<Melody> kBoogieLick = {
    {0, 0.5, 76},
    {kSwing, 1 - kSwing, 79},
    {1, 1, 81},
    {2, 0.5, 79},
    {2 + kSwing, 1 - kSwing, 76},
    {3, 1, 74},
    {4, 1, 72},
    {5, kSwing, 69},
    {5 + kSwing, 1 - kSwing, 72},
    {6, 2, 69},
};

// A small speaker: no deep bass, no sparkle, a little drive and a faint hiss.
Clip throughRadioSpeaker(const Clip& stereo) {
    Clip mono;
    mono.sampleRate = stereo.sampleRate;
    mono.channels = 1;
    mono.samples.resize(stereo.frames());
    Biquad low(Biquad::Shape::HighPass, 380, 0.7, stereo.sampleRate);
    Biquad high(Biquad::Shape::LowPass, 3000, 0.7, stereo.sampleRate);
    Noise hiss(5);
    // The first pass only warms the filters, so the loop point carries the state of a loop
    // that has already gone round once.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t f = 0; f < stereo.frames(); ++f) {
            float s = high.process(low.process(0.5f * (stereo.at(f, 0) + stereo.at(f, 1))));
            mono.samples[f] = std::tanh(1.6f * s) / std::tanh(1.6f) + 0.004f * hiss.next();
        }
    }
    return mono;
}

}  // namespace

Clip gameMusic() {
    const std::vector<Chord> chords = {
        {G, false, 4}, {C, false, 4}, {G, false, 4}, {D, false, 4}, {E, true, 4},  {C, false, 4},
        {D, false, 4}, {G, false, 4}, {C, false, 4}, {G, false, 4}, {A, true, 4},  {D, false, 4},
        {G, false, 4}, {E, true, 4},  {C, false, 2}, {D, false, 2}, {G, false, 4},
    };
    Song song(128, 64);
    double beat = 0;
    for (const Chord& c : chords) {
        twoStepBar(song, c, beat);
        beat += c.beats;
    }
    melody(song, I::Reed, kTwoStepTune, 0, 0, 0.3f, 0.05f);
    Clip clip = song.render(101);
    synth::scaleToPeak(clip, 0.65f);
    return clip;
}

Clip menuMusic() {
    const std::vector<Chord> chords = {
        {C, false, 4}, {A, true, 4},  {F, false, 4}, {G, false, 4}, {C, false, 4},
        {A, true, 4},  {F, false, 2}, {G, false, 2}, {C, false, 4},
    };
    Song song(84, 32);
    double beat = 0;
    for (const Chord& c : chords) {
        menuBar(song, c, beat);
        beat += c.beats;
    }
    melody(song, I::Flute, kMenuTune, 0, 0, 0.28f, -0.1f);
    Clip clip = song.render(202);
    synth::scaleToPeak(clip, 0.6f);
    return clip;
}

Clip radioMusic() {
    const int changes[] = {A, A, A, A, D, D, A, A, E, D, A, E};
    Song song(112, 48);
    for (int bar = 0; bar < 12; ++bar) {
        boogieBar(song, {changes[bar], false, 4}, bar * 4.0, bar % 2 == 0);
    }
    melody(song, I::Reed, kBoogieLick, 0, 0, 0.3f, 0.2f);
    melody(song, I::Reed, kBoogieLick, 16, 5, 0.3f, 0.2f);
    melody(song, I::Reed, kBoogieLick, 32, 7, 0.3f, 0.2f);
    Clip clip = throughRadioSpeaker(song.render(303));
    synth::scaleToPeak(clip, 0.6f);
    return clip;
}

}  // namespace audio
