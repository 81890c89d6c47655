#pragma once
// Lets the display dim and sleep, or keeps it awake, as the device's sleep time-out says: a
// level sets "never sleep", menus leave the system's own time-out. The window is told only
// when the setting changes (and once at the start, since SDL keeps the screen awake by default).

#include <functional>
#include <optional>

namespace render {

class ScreenSleep {
  public:
    // Receives true to let the screen sleep, false to keep it awake.
    using Switch = std::function<void(bool mayDim)>;

    // Without a switch, SDL's screen saver is enabled and disabled.
    explicit ScreenSleep(Switch toggle = {});

    void follow(int sleepTimeoutSeconds);

  private:
    Switch m_toggle;
    std::optional<bool> m_mayDim;
};

}  // namespace render
