#pragma once
// The consent form as a modal dialog: the game dimmed behind a card with a title, a short
// text and Accept and Decline buttons. The presses go through AdOverlayInput.

#include <imgui.h>

#include <optional>

#include "render/ui/ad_overlay_layout.hpp"
#include "render/ui/ui_fonts.hpp"

namespace render {

class ConsentDialog {
  public:
    static constexpr const char* kTitle = "Your privacy";
    static constexpr const char* kText =
        "We and our ad partners would like to use data from this device to choose the ads you "
        "see. Accept to allow it, or decline to see ads that do not use your data.";

    explicit ConsentDialog(const UiFonts& fonts) : m_fonts(fonts) {}

    // `held` is the button under a pointer that is still down, drawn pressed.
    void paint(ImDrawList& dl, const ConsentDialogBoxes& boxes,
               const std::optional<AdButtonKind>& held) const;

  private:
    const UiFonts& m_fonts;
};

}  // namespace render
