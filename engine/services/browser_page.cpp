/*
 * Connects the engine to the page's script in an Emscripten build and gives fixed answers in any
 * other. Questions about memory, tilt and level data make the calling thread wait for the page's
 * main thread, while the fetch and data-written notices are queued without waiting. Each inline
 * script copes with an absent phone object.
 */
#include "engine/services/browser_page.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cmath>
#endif

namespace engine::browser_page {

#ifdef __EMSCRIPTEN__

std::optional<int> memoryMB() {
    double gigabytes = MAIN_THREAD_EM_ASM_DOUBLE({
        var phone = Module['phone'];
        return phone ? phone.memoryGB() : 0;
    });
    // Negated so that NaN counts as unknown along with zero and negatives.
    if (!(gigabytes > 0)) {
        return std::nullopt;
    }
    // Scaled before rounding, so 0.5 gives 512 rather than 0.
    return static_cast<int>(std::lround(gigabytes * 1024));
}

std::optional<float> tilt() {
    double value = MAIN_THREAD_EM_ASM_DOUBLE({
        var phone = Module['phone'];
        return phone ? phone.tilt() : NaN;
    });
    // NaN stands for no reading because 0 is a real tilt.
    if (std::isnan(value)) {
        return std::nullopt;
    }
    return static_cast<float>(value);
}

void fetchLevelData() {
    MAIN_THREAD_ASYNC_EM_ASM({
        var phone = Module['phone'];
        if (phone)
            phone.fetchLevels();
    });
}

float levelDataShare() {
    double share = MAIN_THREAD_EM_ASM_DOUBLE({
        var phone = Module['phone'];
        return phone ? phone.levelShare() : 1;
    });
    // Anything from 1 up becomes exactly 1, so 1.2 still compares equal to complete.
    return share >= 1 ? 1.0f : static_cast<float>(share);
}

extern "C" int wildcargo_echo_log_line(const char* text, int isError);

bool echoLogLine(const std::string& text, bool isError) {
    return wildcargo_echo_log_line(text.c_str(), isError ? 1 : 0) != 0;
}

void dataWritten() {
    // Asynchronous: a save thread must not wait for the page's thread.
    MAIN_THREAD_ASYNC_EM_ASM({
        var phone = Module['phone'];
        if (phone)
            phone.dataWritten();
    });
}

#else

std::optional<int> memoryMB() {
    return std::nullopt;
}

std::optional<float> tilt() {
    return std::nullopt;
}

void fetchLevelData() {}

float levelDataShare() {
    return 1;
}

bool echoLogLine(const std::string&, bool) {
    return false;
}

void dataWritten() {}

#endif

}  // namespace engine::browser_page
