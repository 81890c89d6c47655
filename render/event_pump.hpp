#pragma once
// Turns the window's SDL events into game input: keys (arrows or WASD, space for the
// handbrake, Esc for pause, F11 for full screen), the mouse and fingers on the UI and the
// on-screen controls, a gamepad through SDL's game-controller API, an accelerometer for tilt,
// typing into the focused field, and minimise or focus loss as going to the background.

#include <cstdint>

#include "render/game_view.hpp"
#include "render/window.hpp"

union SDL_Event;
struct _SDL_GameController;
struct _SDL_Sensor;

namespace render {

class EventPump {
  public:
    EventPump();
    ~EventPump();
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;

    // Handles every pending event; false once the window was closed.
    bool pump(Window& window, GameView& view, runtime::World& rt);
    bool minimised() const { return m_minimised; }

  private:
    void windowEvent(uint8_t event, GameView& view, runtime::World& rt);
    void keyDown(const SDL_Event& e, Window& window, GameView& view);
    void mouseEvent(const SDL_Event& e, GameView& view);
    void fingerEvent(const SDL_Event& e, Window& window, GameView& view);
    void gamepadEvent(const SDL_Event& e, GameView& view);
    void readKeys(GameView& view);
    void readGamepad(GameView& view);
    void openGamepad(int index);

    _SDL_GameController* m_pad = nullptr;
    _SDL_Sensor* m_accelerometer = nullptr;
    bool m_minimised = false;
    bool m_textInput = false;
};

}  // namespace render
