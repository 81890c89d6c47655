/*
 * Records display settings, tracing each call that changes one, and finds the machine's memory
 * size. The setters store what they get without a range check.
 */
#include "engine/services/device.hpp"

#include <fstream>
#include <optional>
#include <string>

#include "engine/core/trace.hpp"
#include "engine/services/browser_page.hpp"

namespace engine {

void Device::setQualityLevel(int level) {
    m_quality = level;
    if (tracing()) {
        trace("time", {{"quality", true}, {"level", level}});
    }
}

void Device::setTargetFrameRate(int framesPerSecond) {
    m_frameRate = framesPerSecond;
    if (tracing()) {
        trace("time", {{"framerate", true}, {"value", framesPerSecond}});
    }
}

void Device::setSleepTimeout(int seconds) {
    m_sleepTimeout = seconds;
    if (tracing()) {
        trace("time", {{"sleep", true}, {"value", seconds}});
    }
}

int Device::systemMemoryMB() {
    if (std::optional<int> page = browser_page::memoryMB()) {
        return *page;  // a browser shows no /proc; it may say what the phone has
    }
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    long kilobytes = 0;
    // Each turn reads a name and a number, then skips the rest of the line, such as its unit. A
    // failed open, a non-numeric second word or the end of the file ends the loop and leads to the
    // fallback.
    while (meminfo >> key >> kilobytes) {
        if (key == "MemTotal:") {
            // Rounds down: 4000000 kB gives 3906 MB.
            return static_cast<int>(kilobytes / 1024);
        }
        meminfo.ignore(256, '\n');
    }
    return 4096;
}

}  // namespace engine
