#pragma once
// The runtime settings every bench starts from: the given content and data folders, a quiet
// log, and the game's player tag.

#include <filesystem>

#include "runtime/runtime.hpp"

namespace bench {

inline std::filesystem::path gameContent() {
    return std::filesystem::path(WILDCARGO_SOURCE_DIR) / "content";
}

inline runtime::RuntimeConfig runtimeConfig(const std::filesystem::path& content,
                                            const std::filesystem::path& data) {
    runtime::RuntimeConfig config;
    config.contentDir = content;
    config.dataDir = data;
    config.playerTag = "Player";
    config.echoLog = false;
    return config;
}

}  // namespace bench
