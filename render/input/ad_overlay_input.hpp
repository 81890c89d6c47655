#pragma once
// Presses on the full-screen ad's close button and the consent form's buttons. Like the UI's
// buttons, a press counts when the pointer lifts over the button it went down on, and runs in
// the next frame's input phase through the ad display's answer hooks.

#include <optional>
#include <vector>

#include "engine/sdk/ad_display.hpp"
#include "render/ui/ad_overlay_layout.hpp"

namespace render {

class AdOverlayInput {
  public:
    // Returns whether the press landed on one of `buttons`.
    bool pointerDown(int id, float x, float y, const std::vector<AdButton>& buttons);
    void pointerUp(int id, float x, float y, const std::vector<AdButton>& buttons);
    // A press made another way (the back key), run like a tap's.
    void press(const AdButton& button) { m_presses.push_back(button); }
    // Runs the presses queued since the last call. A press whose ad or form has gone since,
    // or that nothing listens to, does nothing.
    void runPresses(engine::AdDisplay& display) { run(display, takePresses()); }
    std::vector<AdButton> takePresses();
    static void run(engine::AdDisplay& display, const std::vector<AdButton>& presses);

    const std::optional<AdButton>& held() const { return m_held; }

  private:
    static const AdButton* hit(const std::vector<AdButton>& buttons, float x, float y);

    std::optional<AdButton> m_held;
    int m_heldPointer = -1;
    std::vector<AdButton> m_presses;
};

}  // namespace render
