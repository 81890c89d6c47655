/*
 * Drains the SDL event queue for one pass of a replay. The fast and minimised flags outlive the
 * call, so pace() and minimised() answer from the latest events.
 */
#include "render/input/replay_controls.hpp"

#include <SDL.h>

namespace render {

bool ReplayControls::pump(Window& window) {
    SDL_Event e;
    // Closing does not end the loop: the events queued behind it are still handled.
    bool open = true;
    while (SDL_PollEvent(&e) != 0) {
        if (e.type == SDL_QUIT) {
            open = false;
        } else if (e.type == SDL_KEYDOWN && e.key.repeat == 0) {
            // Auto-repeats are filtered out above, or a held F would keep flipping the pace.
            SDL_Keycode key = e.key.keysym.sym;
            if (key == SDLK_f || key == SDLK_TAB) {
                m_fast = !m_fast;
            } else if (key == SDLK_F11) {
                window.toggleFullscreen();
            }
        } else if (e.type == SDL_WINDOWEVENT) {
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                window.keepLandscape();
            } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                m_minimised = true;
            } else if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
                m_minimised = false;
            }
        }
    }
    return open;
}

}  // namespace render
