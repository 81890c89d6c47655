#pragma once
// Turns the window's SDL events into the player's input: keys (arrows or WASD, space for the
// handbrake, Esc for pause; F11 for full screen is the window's own), the mouse and fingers on
// the UI and the on-screen controls, a gamepad through SDL's game-controller API, an
// accelerometer (or in a browser the page's motion events) for tilt, typing into the focused field,
// and minimise or focus loss as going to the background.

#include <cstdint>

#include "render/input/player_input.hpp"
#include "render/platform/window.hpp"

union SDL_Event;
struct _SDL_GameController;
struct _SDL_Sensor;

namespace render {

class EventPump {
  public:
    explicit EventPump(PlayerInput& input);
    ~EventPump();
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;

    // Handles every pending event; false once the window was closed.
    bool pump(Window& window, runtime::World& rt);
    bool minimised() const { return m_minimised; }

  private:
    void windowEvent(uint8_t event, runtime::World& rt);
    void keyDown(const SDL_Event& e, Window& window);
    void gamepadEvent(const SDL_Event& e);
    void readGamepad();
    void openGamepad(int index);

    PlayerInput& m_input;
    _SDL_GameController* m_pad = nullptr;
    _SDL_Sensor* m_accelerometer = nullptr;
    bool m_minimised = false;
    bool m_textInput = false;
};

}  // namespace render
