#include "engine/device.hpp"

#include <fstream>
#include <optional>
#include <string>

#include "engine/browser_page.hpp"
#include "engine/trace.hpp"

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
    while (meminfo >> key >> kilobytes) {
        if (key == "MemTotal:") {
            return static_cast<int>(kilobytes / 1024);
        }
        meminfo.ignore(256, '\n');
    }
    return 4096;
}

}  // namespace engine
