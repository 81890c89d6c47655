#pragma once
// The window's events while it shows a replay: closing the window ends it, and F or Tab toggles
// four times the recorded pace. The record is the player's input, so no other event reaches
// the game.

#include "render/platform/window.hpp"

namespace render {

class ReplayControls {
  public:
    static constexpr double kFastPace = 4.0;

    // Handles every pending event; false once the window was closed.
    bool pump(Window& window);
    // How many seconds of the record play in one real second.
    double pace() const { return m_fast ? kFastPace : 1.0; }
    bool minimised() const { return m_minimised; }

  private:
    bool m_fast = false;
    bool m_minimised = false;
};

}  // namespace render
