#include "render/platform/screen_sleep.hpp"

#include <SDL.h>

#include "engine/services/device.hpp"

namespace render {

namespace {

void sdlScreenSaver(bool mayDim) {
    if (mayDim) {
        SDL_EnableScreenSaver();
    } else {
        SDL_DisableScreenSaver();
    }
}

}  // namespace

ScreenSleep::ScreenSleep(Switch toggle)
    : m_toggle(toggle ? std::move(toggle) : Switch(sdlScreenSaver)) {}

void ScreenSleep::follow(int sleepTimeoutSeconds) {
    bool mayDim = sleepTimeoutSeconds != engine::Device::kNeverSleep;
    if (m_mayDim == mayDim) {
        return;
    }
    m_mayDim = mayDim;
    m_toggle(mayDim);
}

}  // namespace render
