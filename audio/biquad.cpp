/*
 * Turns a shape, a frequency and a Q into five coefficients, then filters a signal one sample at a
 * time, each output built from the last two inputs and outputs. An instance therefore serves a
 * single signal, fed in order.
 */
#include "audio/biquad.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace audio {

void Biquad::set(Shape shape, double hz, double q, int sampleRate) {
    // Kept below Nyquist so a high formant on a low-rate clip stays stable.
    double w = 2 * std::numbers::pi * std::clamp(hz, 1.0, 0.45 * sampleRate) / sampleRate;
    // The floor on q keeps alpha finite when q is zero or negative.
    double alpha = std::sin(w) / (2 * std::max(q, 0.05));
    double c = std::cos(w);
    double a0 = 1 + alpha;
    switch (shape) {
        case Shape::LowPass:
            m_b0 = (1 - c) / 2;
            m_b1 = 1 - c;
            m_b2 = (1 - c) / 2;
            break;
        case Shape::HighPass:
            m_b0 = (1 + c) / 2;
            m_b1 = -(1 + c);
            m_b2 = (1 + c) / 2;
            break;
        case Shape::BandPass:  // 0 dB at the centre
            m_b0 = alpha;
            m_b1 = 0;
            m_b2 = -alpha;
            break;
    }
    // Scaling by a0 makes the leading feedback coefficient 1, so process needs no division.
    m_b0 /= a0;
    m_b1 /= a0;
    m_b2 /= a0;
    m_a1 = -2 * c / a0;
    m_a2 = (1 - alpha) / a0;
}

float Biquad::process(float x) {
    double y = m_b0 * x + m_b1 * m_x1 + m_b2 * m_x2 - m_a1 * m_y1 - m_a2 * m_y2;
    m_x2 = m_x1;
    m_x1 = x;
    m_y2 = m_y1;
    m_y1 = y;
    return static_cast<float>(y);
}

}  // namespace audio
