#pragma once
// A second-order filter section (the usual cookbook shapes) used to shape synthesised voices:
// formants of animal calls, the tone of instruments, the narrow band of the radio.

namespace audio {

class Biquad {
  public:
    enum class Shape { LowPass, HighPass, BandPass };

    Biquad() = default;
    Biquad(Shape shape, double hz, double q, int sampleRate) { set(shape, hz, q, sampleRate); }
    // Changes the response and keeps the filter's memory, so a sweep does not click.
    void set(Shape shape, double hz, double q, int sampleRate);
    float process(float x);

  private:
    double m_b0 = 1, m_b1 = 0, m_b2 = 0, m_a1 = 0, m_a2 = 0;
    double m_x1 = 0, m_x2 = 0, m_y1 = 0, m_y2 = 0;
};

}  // namespace audio
