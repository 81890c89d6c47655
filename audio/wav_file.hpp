#pragma once
// Writes a clip or a mixed buffer as a 16-bit PCM WAV file, for listening to what the game
// synthesises and mixes.

#include <filesystem>

#include "audio/clip.hpp"

namespace audio {

// False when the file cannot be written.
bool writeWav(const std::filesystem::path& path, const Clip& clip);

}  // namespace audio
