/*
 * Writes a clip as a 16-bit PCM WAV: a 44-byte header whose sizes are worked out beforehand, then
 * the samples in their interleaved order.
 */
#include "audio/wav_file.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace audio {

namespace {

// Lowest byte first, as WAV requires, whatever the machine's own order: 44100 in four bytes is 44
// AC 00 00 in hex.
void put(std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>((value >> (8 * i)) & 0xff));
    }
}

}  // namespace

bool writeWav(const std::filesystem::path& path, const Clip& clip) {
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        return false;
    }
    const auto channels = static_cast<uint32_t>(clip.channels);
    const auto dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
    out.write("RIFF", 4);
    // This size leaves out the 8 bytes of the tag and itself, hence 36 and not 44.
    put(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    put(out, 16, 4);
    put(out, 1, 2);  // PCM
    put(out, channels, 2);
    put(out, static_cast<uint32_t>(clip.sampleRate), 4);
    put(out, static_cast<uint32_t>(clip.sampleRate) * channels * 2, 4);
    put(out, channels * 2, 2);
    put(out, 16, 2);
    out.write("data", 4);
    put(out, dataBytes, 4);
    for (float s : clip.samples) {
        auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767));
        put(out, static_cast<uint16_t>(v), 2);
    }
    return static_cast<bool>(out);
}

}  // namespace audio
