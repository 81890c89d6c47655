/*
 * A press is copied when the pointer goes down, queued when it lifts over the same button, and
 * carried out when run gets the queue. One button at most is held at a time.
 */
#include "render/input/ad_overlay_input.hpp"

namespace render {

// Where buttons overlap the first in the list wins. The result points into the caller's list.
const AdButton* AdOverlayInput::hit(const std::vector<AdButton>& buttons, float x, float y) {
    for (const AdButton& b : buttons) {
        if (b.box.contains(x, y)) {
            return &b;
        }
    }
    return nullptr;
}

bool AdOverlayInput::pointerDown(int id, float x, float y, const std::vector<AdButton>& buttons) {
    const AdButton* b = hit(buttons, x, y);
    if (b == nullptr) {
        return false;
    }
    // A second pointer going down on a button takes over the hold, and the first one's lift is
    // then ignored.
    m_held = *b;
    m_heldPointer = id;
    return true;
}

void AdOverlayInput::pointerUp(int id, float x, float y, const std::vector<AdButton>& buttons) {
    if (id != m_heldPointer || !m_held) {
        return;
    }
    const AdButton* up = hit(buttons, x, y);
    // Compared by kind and handle, so a button that moved meanwhile still counts but the same
    // button of another ad does not.
    if (up != nullptr && up->kind == m_held->kind && up->handle == m_held->handle) {
        m_presses.push_back(*up);
    }
    m_held.reset();
    m_heldPointer = -1;
}

std::vector<AdButton> AdOverlayInput::takePresses() {
    std::vector<AdButton> presses;
    presses.swap(m_presses);
    return presses;
}

void AdOverlayInput::run(engine::AdDisplay& display, const std::vector<AdButton>& presses) {
    // Two quick presses in one frame answer once: the services clear the display later.
    bool closed = false, answered = false;
    for (const AdButton& press : presses) {
        if (press.kind == AdButtonKind::CloseFullScreen) {
            bool same = display.fullScreen && display.fullScreen->handle == press.handle &&
                        display.fullScreen->closable;
            if (same && display.closeFullScreen && !closed) {
                closed = true;
                display.closeFullScreen(press.handle);
            }
        } else if (display.consentFormShown && display.answerConsent && !answered) {
            answered = true;
            display.answerConsent(press.kind == AdButtonKind::AcceptConsent);
        }
    }
}

}  // namespace render
